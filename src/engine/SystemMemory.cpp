/*
 * Finds the kernel's MemAvailable line and turns its KiB into bytes; without the file or that line
 * the result is 0.
 */
#include "SystemMemory.h"

#include <cstdio>
#include <cstring>

namespace engine {

uint64_t AvailableMemory() {
    FILE* info = std::fopen("/proc/meminfo", "re");
    if (!info) return 0;
    char line[256];
    unsigned long long kib = 0;
    while (std::fgets(line, sizeof line, info))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kib) == 1) break;
    std::fclose(info);
    return uint64_t(kib) * 1024;
}

} // namespace engine
