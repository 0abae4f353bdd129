#include "Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

namespace {

constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

struct ElementCase {
    std::string Name;
    TPoint A, B, C, D, E;
    friend void PrintTo(const ElementCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

class BuildElementTest : public testing::TestWithParam<ElementCase> {};

TEST_P(BuildElementTest, GivesCornersAndApex) {
    const ElementCase& Case = GetParam();
    const auto [C, D, E] = BuildElement(Case.A, Case.B);
    EXPECT_EQ(C, Case.C);
    EXPECT_EQ(D, Case.D);
    EXPECT_EQ(E, Case.E);
}

INSTANTIATE_TEST_SUITE_P(
    Bases, BuildElementTest,
    testing::Values(
        ElementCase{
            "LeftToRightStandsAbove", {100, 500}, {200, 500}, {200, 400}, {100, 400}, {150, 350}},
        ElementCase{
            "RightToLeftHangsBelow", {200, 500}, {100, 500}, {100, 600}, {200, 600}, {150, 650}},
        // Apex sums (-11, -7): truncation gives (-5, -3), rounding down (-6, -4).
        ElementCase{
            "NegativeOddSumsTruncateTowardZero", {0, 0}, {1, -4}, {-3, -5}, {-4, -1}, {-5, -3}},
        ElementCase{"NegativeSumNineHalvesToFour", {0, 0}, {3, 0}, {3, -3}, {0, -3}, {1, -4}},
        ElementCase{"OddPositiveSums", {0, 0}, {2, 3}, {5, 1}, {3, -2}, {5, -1}},
        ElementCase{"ZeroLengthBase", {7, -9}, {7, -9}, {7, -9}, {7, -9}, {7, -9}},
        // Far beyond any screen the arithmetic wraps like 32-bit machine
        // integers instead of being undefined.
        ElementCase{
            "WrapsAtThe32BitLimit", {Max32, 0}, {Max32, 1}, {Min32, 1}, {Min32, 0}, {0, 0}}),
    [](const testing::TestParamInfo<ElementCase>& Info) { return Info.param.Name; });

TEST(VectorBetween, IsEndMinusStart) {
    EXPECT_EQ(VectorBetween({3, 4}, {1, 10}), (TPoint{-2, 6}));
    EXPECT_EQ(VectorBetween({Min32, 0}, {Max32, 0}), (TPoint{-1, 0})); // wraps
}

struct LengthCase {
    std::string Name;
    TPoint A, B;
    std::int64_t Length;
    friend void PrintTo(const LengthCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

class RoundedLengthTest : public testing::TestWithParam<LengthCase> {};

TEST_P(RoundedLengthTest, IsNearestInteger) {
    const LengthCase& Case = GetParam();
    EXPECT_EQ(RoundedLength(Case.A, Case.B), Case.Length);
    EXPECT_EQ(RoundedLength(Case.B, Case.A), Case.Length);
}

INSTANTIATE_TEST_SUITE_P(
    Segments, RoundedLengthTest,
    testing::Values(LengthCase{"Zero", {5, 5}, {5, 5}, 0}, LengthCase{"Three", {0, 0}, {0, 3}, 3},
                    LengthCase{"SquaredEightIsThree", {0, 0}, {2, 2}, 3},
                    LengthCase{"SquaredTenIsThree", {0, 0}, {1, 3}, 3},
                    LengthCase{"SquaredThirteenIsFour", {0, 0}, {2, 3}, 4},
                    LengthCase{"Pythagorean", {0, 0}, {3, 4}, 5},
                    // Squared length 2147488281, over the 32-bit limit.
                    LengthCase{"Beyond32BitSquares", {0, 0}, {46341, 0}, 46341},
                    // Squared length 2^63, the largest a 32-bit vector has.
                    LengthCase{"DiagonalOf32BitRange", {0, 0}, {Min32, Min32}, 3037000500}),
    [](const testing::TestParamInfo<LengthCase>& Info) { return Info.param.Name; });

// Against an independent root over every vector of a small square, which
// holds the threshold between squared lengths 12 (length 3) and 13 (length 4).
TEST(RoundedLength, MatchesLongDoubleRootOnSmallVectors) {
    for (std::int32_t X = -300; X <= 300; ++X)
        for (std::int32_t Y = -300; Y <= 300; ++Y) {
            const long double Exact = std::sqrt(static_cast<long double>(X * X + Y * Y));
            ASSERT_EQ(RoundedLength({0, 0}, {X, Y}), std::llround(Exact)) << X << "," << Y;
            ASSERT_EQ(RoundedLength({0, 0}, {X, Y}) < 4, X * X + Y * Y <= 12);
        }
}

// sqrt(R^2 + K^2) rounds to R exactly when K^2 <= R. Far beyond 2^53 the
// double root alone cannot tell the two apart.
TEST(RoundedLength, ExactAtTheRoundingBoundOfLargeLengths) {
    struct Bound {
        std::int32_t R, KBelow, KAbove; // KBelow^2 <= R < KAbove^2
    };
    for (const Bound& B :
         {Bound{55109, 234, 235}, Bound{1000000, 1000, 1001}, Bound{2147483647, 46340, 46341}}) {
        SCOPED_TRACE(B.R);
        EXPECT_EQ(RoundedLength({0, 0}, {B.R, 0}), B.R);
        EXPECT_EQ(RoundedLength({0, 0}, {B.R, B.KBelow}), B.R);
        EXPECT_EQ(RoundedLength({0, 0}, {B.R, B.KAbove}), std::int64_t{B.R} + 1);
    }
}

} // namespace
