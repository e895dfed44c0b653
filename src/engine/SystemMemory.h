#pragma once
#include <cstdint>

namespace engine {

// Bytes of memory the system can give this process without swapping, as the kernel
// estimates them; 0 when unknown.
uint64_t AvailableMemory();

} // namespace engine
