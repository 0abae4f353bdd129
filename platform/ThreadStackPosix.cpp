#include "ThreadStack.h"

#include <pthread.h>

#include <cstdint>

namespace {

// The lowest address the calling thread's stack may grow down to; 0 where
// the system does not tell. For the main thread the C library works it out
// from the top of the stack and the stack's resource limit.
std::uintptr_t StackEnd() {
#if defined(__APPLE__)
    const pthread_t Self = pthread_self();
    return reinterpret_cast<std::uintptr_t>(pthread_get_stackaddr_np(Self)) -
           pthread_get_stacksize_np(Self);
#else
    pthread_attr_t Attributes;
    if (pthread_getattr_np(pthread_self(), &Attributes) != 0)
        return 0;
    void* Lowest = nullptr;
    std::size_t Size = 0;
    const int Error = pthread_attr_getstack(&Attributes, &Lowest, &Size);
    pthread_attr_destroy(&Attributes);
    return Error == 0 ? reinterpret_cast<std::uintptr_t>(Lowest) : 0;
#endif
}

} // namespace

std::size_t StackLeft() {
    // Asked once per thread: the C library reads the process's memory map
    // for it. (The limit holds from the start: a stack is not moved.)
    thread_local const std::uintptr_t End = StackEnd();
    if (End == 0)
        return SIZE_MAX;
    // The frame, not a local's address: under AddressSanitizer locals may
    // live on a stack of its own, elsewhere.
    const auto Here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
    return Here > End ? Here - End : 0;
}
