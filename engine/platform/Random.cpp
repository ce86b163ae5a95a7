#include "engine/platform/Random.h"

namespace engine {

namespace {

struct RandomState {
    uint64_t seed = 1;
    std::mt19937_64 engine{1};
};

RandomState& TheRandom() {
    static RandomState state;
    return state;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    TheRandom().seed = seed;
    TheRandom().engine.seed(seed);
}

uint64_t Random::Seed() { return TheRandom().seed; }

std::mt19937_64& Random::Engine() { return TheRandom().engine; }

int Random::Range(int a, int b) {
    if (b <= a) return a;
    // Width computed in 64 bits: b - a may not fit an int.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Rejection sampling keeps every value equally likely and the sequence the same on every
    // standard library (std::uniform_int_distribution's algorithm is not fixed).
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t x;
    do {
        x = TheRandom().engine();
    } while (x >= limit);
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(x % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 steps reach both 0 and 1 exactly.
    const uint64_t bits = TheRandom().engine() >> 40;
    return static_cast<float>(static_cast<double>(bits) / static_cast<double>((UINT64_C(1) << 24) - 1));
}

float Random::Range(float a, float b) {
    const double u = value();
    const double r = static_cast<double>(a) + (static_cast<double>(b) - static_cast<double>(a)) * u;
    // Rounding to float must not step past either end.
    const float lo = a < b ? a : b;
    const float hi = a < b ? b : a;
    float f = static_cast<float>(r);
    if (f < lo) f = lo;
    if (f > hi) f = hi;
    return f;
}

}  // namespace engine
