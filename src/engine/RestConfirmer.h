#pragma once
#include "TermSet.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

// Confirms the matches of long terms, of which the matcher knows only a prefix: each
// prefix match must be followed by the rest of its term, which may lie in later buffers
// of the stream. Each term is followed from its first open match on as a string search
// does (Knuth-Morris-Pratt), so that a later prefix match of the same term costs nothing
// and no byte is compared twice: a 10 MB term on 10 MB of one letter, whose prefix
// matches at every byte, takes time in proportion to the file, not to its square. One
// per stream.
class RestConfirmer {
public:
    RestConfirmer(const TermSet& terms, ScanSpace space);

    // A prefix of unique term `id` ended right before `after`, the `available` bytes
    // of the buffer that follow it. True when they complete the term; a term still open
    // at the buffer's end is followed into the next buffers.
    bool start(uint32_t id, const uint8_t* after, size_t available);

    // Feeds the next buffer of the stream to the terms still open; `found(id)` is told
    // of each term completed.
    template <typename Found>
    void advance(const uint8_t* text, size_t size, Found&& found) {
        settled_.clear();
        size_t kept = 0;
        for (Open open : open_) {
            const uint8_t* stoppedAt = text + size;
            switch (follow(open, text, size, &stoppedAt)) {
            case Outcome::Complete: found(open.id); break;
            case Outcome::Differs: break;
            case Outcome::NeedsMore: open_[kept++] = open; break;
            }
            settled_[open.id] = stoppedAt;
        }
        open_.resize(kept);
    }

private:
    struct Open {
        uint32_t id;
        size_t matched; // bytes of the term that end the text seen so far
    };
    enum class Outcome { Complete, Differs, NeedsMore };
    // Follows `open` through `size` bytes; Differs once no match of at least the prefix
    // is open any more (the matcher reports the next one), stopping right there.
    // `stoppedAt` is where it stopped.
    Outcome follow(Open& open, const uint8_t* text, size_t size, const uint8_t** stoppedAt);
    // The longest proper border of each first i + 1 bytes of term `id`, up to `length`
    // bytes, grown as the matches grow.
    const std::vector<uint32_t>& borders(uint32_t id, size_t length);

    const TermSet& terms_;
    ScanSpace space_;
    bool asciiCaseless_;
    std::vector<Open> open_;
    // Per term followed in this buffer: where following it stopped (the buffer's end
    // while it is open). A prefix match that ends there or before was looked at.
    std::unordered_map<uint32_t, const uint8_t*> settled_;
    std::unordered_map<uint32_t, std::vector<uint32_t>> borders_;
};

} // namespace engine
