#include "app/common/ResidentMemory.h"

#include <fstream>
#include <sstream>
#include <string>

namespace App {

long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // "VmRSS:     123456 kB"
        if (line.rfind("VmRSS:", 0) != 0) continue;
        std::istringstream fields(line.substr(6));
        long kilobytes = -1;
        if (fields >> kilobytes) return kilobytes;
        return -1;
    }
    return -1;
}

}  // namespace App
