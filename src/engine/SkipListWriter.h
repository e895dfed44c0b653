#pragma once
#include "SkipSink.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Writes what a search left out as UTF-8 text, a line "path<TAB>reason" per entry,
// ending in LF; a path's bytes are written as they are. Buffered: `write` gets whole
// lines only, and returns false (errno set) when they could not be written, after
// which nothing more is written and error() says why. Never throws.
class SkipListWriter : public SkipSink {
public:
    using Write = std::function<bool(std::string_view bytes)>;

    explicit SkipListWriter(Write write);

    void skipped(std::string_view path, SkipReason reason) override;
    // Writes what is buffered; false when anything could not be written.
    bool flush();
    // The system's error number of the first failed write; 0 when none failed.
    int error() const { return error_; }
    const SkipCounts& counts() const { return counts_; }

private:
    Write write_;
    std::string buffer_;
    SkipCounts counts_;
    int error_ = 0;
};

// Writes all of `bytes` to `fd`, retrying interrupted and partial writes; false with
// errno set when the system refused.
bool WriteAllTo(int fd, std::string_view bytes);

} // namespace engine
