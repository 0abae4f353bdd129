/*
 * Runs GrowTree on fixed bases and checks how many elements its handler receives, in which order,
 * and when the recursion stops. Most tests record the elements in a vector; the size tests then
 * replay that record with an explicit stack, which recovers the calls and depths that the handler
 * never sees. The remaining tests cover what a handler may do in mid-growth: throw, or start
 * another growth. Expected values rest on BuildElement and RoundedLength, so an error in those
 * shows up here too.
 */
#include "Growth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Element {
    TPoint A, B, C, D, E;
    friend bool operator==(const Element&, const Element&) = default;
};

std::vector<Element> Grow(TPoint A, TPoint B) {
    std::vector<Element> Out;
    GrowTree(A, B, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        Out.push_back({A, B, C, D, E});
    });
    return Out;
}

// What a recorded growth says about its recursion, found by replaying the
// calls it must have made: each element answers the next pending call, and
// pushes its two children, the E-C child to be answered first.
struct Shape {
    // Counts calls whose base was too short as well, so it exceeds the number of elements. Depth 1
    // is the call on the base itself; DeepestElement stays 0 when nothing grew.
    std::size_t Calls = 0;
    int DeepestElement = 0;
    int DeepestCall = 0;
};

Shape Replay(TPoint A, TPoint B, const std::vector<Element>& Elements) {
    struct Call {
        TPoint A, B;
        int Depth;
    };
    Shape Result;
    std::vector<Call> Pending{{A, B, 1}};
    auto Next = Elements.begin();
    while (!Pending.empty()) {
        const Call Top = Pending.back();
        Pending.pop_back();
        ++Result.Calls;
        Result.DeepestCall = std::max(Result.DeepestCall, Top.Depth);
        // A base this short is a leaf of the recursion: it takes no element from the record and
        // pushes no children.
        if (RoundedLength(Top.A, Top.B) < MinBaseLength)
            continue;
        EXPECT_NE(Next, Elements.end()) << "a call that should grow an element did not";
        // The expectation above does not stop the function, and an ASSERT needs a void one, so
        // this return keeps the end iterator from being dereferenced.
        if (Next == Elements.end())
            return Result;
        EXPECT_EQ(Next->A, Top.A);
        EXPECT_EQ(Next->B, Top.B);
        Result.DeepestElement = std::max(Result.DeepestElement, Top.Depth);
        // The stack is last in, first out: D-E goes in first so that E-C and its whole subtree are
        // answered before it.
        Pending.push_back({Next->D, Next->E, Top.Depth + 1});
        Pending.push_back({Next->E, Next->C, Top.Depth + 1});
        ++Next;
    }
    EXPECT_EQ(Next, Elements.end()) << "elements handed out beyond the tree";
    return Result;
}

struct SizeCase {
    std::string Name;
    TPoint A, B;
    std::size_t Elements;
    int DeepestElement;
    int DeepestCall;
    friend void PrintTo(const SizeCase& Case, std::ostream* Os) { *Os << Case.Name; }
};

class GrowthSizeTest : public testing::TestWithParam<SizeCase> {};

TEST_P(GrowthSizeTest, ElementsDepthsAndCalls) {
    const SizeCase& Case = GetParam();
    const std::vector<Element> Elements = Grow(Case.A, Case.B);
    // Replay compares only A and B, so the other three corners are checked here.
    for (const Element& El : Elements) {
        const auto [C, D, E] = BuildElement(El.A, El.B);
        ASSERT_EQ((Element{El.A, El.B, C, D, E}), El);
    }
    const Shape S = Replay(Case.A, Case.B, Elements);
    EXPECT_EQ(Elements.size(), Case.Elements);
    EXPECT_EQ(S.DeepestElement, Case.DeepestElement);
    EXPECT_EQ(S.DeepestCall, Case.DeepestCall);
    // The first call plus two for each element: 1254 elements make 2509 calls.
    EXPECT_EQ(S.Calls, 2 * Case.Elements + 1);
}

// The deepest call lies one below the deepest element, whose children are called but too short.
// Equal vectors can give different counts, 1254 and 1393, because halving the apex sums truncates
// toward zero and so depends on where the tree stands.
INSTANTIATE_TEST_SUITE_P(
    Bases, GrowthSizeTest,
    testing::Values(SizeCase{"ZeroLength", {10, 10}, {10, 10}, 0, 0, 1},
                    SizeCase{"SquaredTenSteep", {0, 0}, {1, 3}, 0, 0, 1},
                    SizeCase{"SquaredTenFlat", {0, 0}, {3, 1}, 0, 0, 1},
                    SizeCase{"SquaredThirteen", {0, 0}, {2, 3}, 1, 1, 2},
                    SizeCase{"Hundred", {100, 500}, {200, 500}, 1254, 12, 13},
                    // Same vector; this one stays clear of negative coordinates.
                    SizeCase{"HundredShifted", {350, 580}, {450, 580}, 1393, 12, 13},
                    SizeCase{"HundredReversed", {200, 500}, {100, 500}, 1120, 12, 13},
                    SizeCase{"TwoHundred", {300, 550}, {500, 550}, 4440, 14, 15},
                    SizeCase{"BottomEdge", {0, 599}, {799, 599}, 76690, 18, 19},
                    SizeCase{"Diagonal", {0, 0}, {799, 599}, 132262, 18, 19}),
    [](const testing::TestParamInfo<SizeCase>& Info) { return Info.param.Name; });

TEST(GrowTree, OrderStartsAlongTheBSide) {
    const std::vector<Element> Elements = Grow({100, 500}, {200, 500});
    ASSERT_GE(Elements.size(), 3u);
    EXPECT_EQ(Elements[0], (Element{{100, 500}, {200, 500}, {200, 400}, {100, 400}, {150, 350}}));
    EXPECT_EQ(Elements[1], (Element{{150, 350}, {200, 400}, {250, 350}, {200, 300}, {250, 300}}));
    EXPECT_EQ(Elements[2], (Element{{250, 300}, {250, 350}, {300, 350}, {300, 300}, {325, 325}}));
}

// Both children fall short: E-C has squared length 4 and D-E has 5.
TEST(GrowTree, SingleElementOfSquaredThirteen) {
    EXPECT_EQ(Grow({0, 0}, {2, 3}),
              (std::vector<Element>{{{0, 0}, {2, 3}, {5, 1}, {3, -2}, {5, -1}}}));
}

// A child can be as long, rounded, as its parent and is still drawn; its
// squared length is smaller, which is what ends every growth.
TEST(GrowTree, ChildAsLongAsItsParentIsDrawn) {
    // The base has squared length 17 and its E-C child 13, both rounding to 4; the D-E child has
    // 10, rounds to 3 and ends there.
    const std::vector<Element> Elements = Grow({100, 100}, {104, 99});
    ASSERT_EQ(Elements.size(), 2u);
    EXPECT_EQ(Elements[1].A, (TPoint{100, 93}));
    EXPECT_EQ(Elements[1].B, (TPoint{103, 95}));
    EXPECT_EQ(RoundedLength(Elements[1].A, Elements[1].B), 4);
    EXPECT_EQ(RoundedLength({100, 100}, {104, 99}), 4);
    EXPECT_LT(SquaredLength(Elements[1].A, Elements[1].B), SquaredLength({100, 100}, {104, 99}));
}

TEST(GrowTree, ExceptionFromHandlerEndsTheGrowth) {
    int Handled = 0;
    auto Throwing = [&](TPoint, TPoint, TPoint, TPoint, TPoint) {
        if (++Handled == 3)
            throw std::runtime_error("stop");
    };
    EXPECT_THROW(GrowTree({100, 500}, {200, 500}, Throwing), std::runtime_error);
    // A count above 3 would mean that the growth went on calling the handler after the throw.
    EXPECT_EQ(Handled, 3);
}

// A growth started from inside the handler runs to its end, and the outer
// one then goes on exactly as it would have alone.
TEST(GrowTree, NestedGrowthLeavesOuterUnaffected) {
    std::vector<Element> Outer;
    std::size_t Inner = 0;
    GrowTree({100, 500}, {200, 500}, [&](TPoint A, TPoint B, TPoint C, TPoint D, TPoint E) {
        Outer.push_back({A, B, C, D, E});
        // The size is 5 at one call only, so the inner growth runs once, in the middle of the
        // outer one.
        if (Outer.size() == 5)
            GrowTree({300, 550}, {500, 550},
                     [&](TPoint, TPoint, TPoint, TPoint, TPoint) { ++Inner; });
    });
    EXPECT_EQ(Inner, 4440u);
    EXPECT_EQ(Outer, Grow({100, 500}, {200, 500}));
}

// The growth's squared-length test and the rounded length agree everywhere
// near the threshold.
TEST(GrowTree, StopsExactlyBelowRoundedLengthFour) {
    // The square holds vectors on both sides of the limit in all directions: (1, 3) with squared
    // length 10 rounds to 3, (2, 3) with 13 to 4.
    for (std::int32_t X = -5; X <= 5; ++X)
        for (std::int32_t Y = -5; Y <= 5; ++Y) {
            std::size_t Count = 0;
            GrowTree({0, 0}, {X, Y}, [&](TPoint, TPoint, TPoint, TPoint, TPoint) { ++Count; });
            EXPECT_EQ(Count > 0, RoundedLength({0, 0}, {X, Y}) >= MinBaseLength) << X << "," << Y;
        }
}

} // namespace
