#pragma once

// How much of its stack a thread has left.

#include <cstddef>

// The bytes of the calling thread's stack left below the caller, down to
// where the system lets the stack grow: the resource limit of the main
// thread's stack, or the size of a thread's stack, on POSIX systems; the
// stack reserved for the thread on Windows. SIZE_MAX where the system does
// not tell.
std::size_t StackLeft();
