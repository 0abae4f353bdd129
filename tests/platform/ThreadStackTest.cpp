#include "ThreadStack.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#if !defined(_WIN32)
#include <sys/resource.h>
#endif

namespace {

constexpr std::size_t Block = std::size_t{64} * 1024;

// The stack left under a frame that holds Block bytes of its own, on the
// stack itself (AddressSanitizer would move them elsewhere).
__attribute__((noinline, no_sanitize("address"))) std::size_t LeftUnderBlock() {
    volatile unsigned char Bytes[Block];
    Bytes[0] = 1;
    const std::size_t Left = StackLeft();
    Bytes[Block - 1] = Bytes[0];
    return Left;
}

// What is left is known here, shrinks by what the frames below take, and
// is no more than the stack's limit allows.
TEST(StackLeft, ShrinksWithFramesWithinTheLimit) {
    const std::size_t Left = StackLeft();
    ASSERT_NE(Left, SIZE_MAX);
    ASSERT_GT(Left, Block);
    EXPECT_LE(LeftUnderBlock(), Left - Block);
    EXPECT_GT(LeftUnderBlock(), Left - 2 * Block);
#if !defined(_WIN32)
    rlimit Limit{};
    ASSERT_EQ(getrlimit(RLIMIT_STACK, &Limit), 0);
    if (Limit.rlim_cur != RLIM_INFINITY) {
        EXPECT_LT(Left, Limit.rlim_cur);
    }
#endif
}

} // namespace
