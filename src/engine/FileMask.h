#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

// True when a file name matches a file mask with the rules users know from Windows:
// without regard to case, "*" any run of characters, "?" exactly one, ";" between
// several patterns, "*.*" every name (dotless ones too) and a trailing "." only
// names without a dot. An empty mask matches every name.
bool MaskMatches(std::string_view name, std::string_view mask);

// A mask parsed once, for matching many names.
class FileMask {
public:
    explicit FileMask(std::string_view mask);
    bool matches(std::string_view name) const;

private:
    std::vector<std::vector<uint32_t>> patterns_;
    bool all_ = false;
};

} // namespace engine
