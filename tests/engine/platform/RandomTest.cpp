/*
 * Checks the seeded random generator by drawing many values and testing their bounds, coverage and
 * repeatability. Its state is shared and static, so a test that depends on the values drawn calls
 * InitState first.
 */
#include "engine/platform/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

using engine::Random;

TEST(Random, IntegerRangeExcludesUpperBound) {
    Random::InitState(7);
    struct Case { int a, b; };
    const Case cases[] = {{0, 1}, {0, 3}, {-5, 5}, {10, 12}, {INT_MIN, INT_MAX}, {-3, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = Random::Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        // Widened to long long because INT_MAX - INT_MIN overflows int. Only narrow ranges must
        // show each value: {-5, 5} has to yield all ten from -5 to 4 within 2000 draws.
        if (static_cast<long long>(c.b) - c.a <= 10) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a));
        }
    }
}

TEST(Random, IntegerRangeGivesLowerBoundWhenEmpty) {
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
    // The difference of these bounds does not fit in an int.
    EXPECT_EQ(Random::Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatRangeIncludesBothEnds) {
    Random::InitState(3);
    struct Case { float a, b; };
    const Case cases[] = {{0.f, 1.f}, {-2.5f, 2.5f}, {3.f, 3.f}, {1.f, -1.f}};
    for (const Case& c : cases) {
        // Float bounds may come reversed: {1, -1} must stay within -1 to 1, where the integer
        // overload would return 1.
        const float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b);
        for (int i = 0; i < 2000; ++i) {
            const float v = Random::Range(c.a, c.b);
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
        }
    }
    for (int i = 0; i < 2000; ++i) {
        const float v = Random::value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST(Random, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random::Range(0, 1000));
        // Ending on a float draw makes both overloads follow the seed.
        v.push_back(static_cast<int>(Random::Range(0.f, 1000.f)));
        return v;
    };
    Random::InitState(42);
    const auto first = draw();
    Random::InitState(42);
    EXPECT_EQ(draw(), first);
    Random::InitState(43);
    EXPECT_NE(draw(), first);
}
