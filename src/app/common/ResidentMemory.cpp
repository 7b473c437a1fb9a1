/*
 * Takes two separate readings of the process's memory: one from the kernel's status text, the
 * other from whichever allocator the build uses.
 */
#include "app/common/ResidentMemory.h"

#include <malloc.h>

#include <fstream>
#include <sstream>
#include <string>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang answers through __has_feature, GCC through a macro of its own; both end in this one flag.
#define SOLDIER_ZONES_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SOLDIER_ZONES_ASAN 1
#endif
#ifdef SOLDIER_ZONES_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace App {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // "VmRSS:     123456 kB"
        if (line.rfind("VmRSS:", 0) != 0) continue;
        // Skips the 6 characters of "VmRSS:"; the extraction passes over the padding and stops
        // before the unit.
        std::istringstream fields(line.substr(6));
        long kilobytes = -1;
        if (fields >> kilobytes) return kilobytes;
        return -1;
    }
    return -1;
}

long HeapInUseKilobytes() {
#ifdef SOLDIER_ZONES_ASAN
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#elif defined(__GLIBC__)
    return static_cast<long>(mallinfo2().uordblks / 1024);
#else
    return -1;
#endif
}

}  // namespace App
