#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The game's one random source. Seeded with 1 until InitState is called (the app seeds it from
// --seed or the time), so headless runs repeat exactly.
class Random {
public:
    static void InitState(uint64_t seed);
    static uint64_t Seed();
    // a .. b-1; a when b <= a.
    static int Range(int a, int b);
    // a .. b, both ends included (either order).
    static float Range(float a, float b);
    // 0 .. 1, both ends included.
    static float value();

    static std::mt19937_64& Engine();
};

}  // namespace engine
