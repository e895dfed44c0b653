#pragma once
#include "Trouble.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace engine::readers {

class ReadBudget;

// A stream of text the scanner pulls in chunks: a plain file, a decoded UTF-16 file,
// the lines of a document, a member of an archive. Chunk boundaries fall anywhere,
// also inside a UTF-8 sequence or a line.
class TextSource {
public:
    virtual ~TextSource() = default;

    // Fills up to `n` bytes of `buf`; 0 means the text has ended, either at its true
    // end or because it could not be read further (then failure() says why).
    virtual size_t read(char* buf, size_t n) = 0;

    // Why the text ended early; empty while it reads and after a clean end.
    const std::string& failure() const { return failure_; }
    // What kind of end failure() is; meaningful only once there is one.
    Cause failureCause() const { return cause_; }

protected:
    // Records the first reason only: later ones are consequences of it.
    void fail(std::string reason, Cause cause) {
        if (!failure_.empty()) return;
        failure_ = std::move(reason);
        cause_ = cause;
    }
    // Counts `n` more bytes of text against `budget`; false, failing with its reason, once
    // the file's reading must stop (a limit passed, the search cancelled).
    bool charge(ReadBudget& budget, uint64_t n);

private:
    std::string failure_;
    Cause cause_ = Cause::Damaged;
};

} // namespace engine::readers
