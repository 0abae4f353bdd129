#include "ThreadStack.h"

#include <windows.h>

#include <cstdint>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

std::size_t StackLeft() {
    // The whole range reserved for the thread's stack; the pages it has not
    // taken yet are committed as it grows.
    ULONG_PTR Lowest = 0;
    ULONG_PTR Highest = 0;
    GetCurrentThreadStackLimits(&Lowest, &Highest);
    if (Lowest == 0)
        return SIZE_MAX;
#if defined(_MSC_VER)
    const auto Here = reinterpret_cast<std::uintptr_t>(_AddressOfReturnAddress());
#else
    const auto Here = reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
#endif
    return Here > Lowest ? Here - Lowest : 0;
}
