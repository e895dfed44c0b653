#pragma once
#include "TermSet.h"

#include <cstdint>
#include <vector>

namespace engine {

// Confirms the matches of long terms, of which the matcher knows only a prefix: each
// prefix match becomes a candidate that must be followed by the rest of its term. The
// rest may lie in later buffers of the stream, so a candidate is carried from buffer
// to buffer until its term is complete or a byte differs. One per stream.
class RestConfirmer {
public:
    RestConfirmer(const TermSet& terms, ScanSpace space);

    // A prefix of unique term `id` ended right before `after`, the `available` bytes
    // of the buffer that follow it. True when they complete the term; a candidate
    // that needs more bytes is kept for the next buffers.
    bool start(uint32_t id, const uint8_t* after, size_t available);

    // Feeds the next buffer of the stream to the kept candidates; `found(id)` is told
    // of each term completed (a term may be told more than once).
    template <typename Found>
    void advance(const uint8_t* text, size_t size, Found&& found) {
        size_t kept = 0;
        for (Candidate c : pending_) {
            switch (compare(c, text, size)) {
            case Outcome::Complete: found(c.id); break;
            case Outcome::Differs: break;
            case Outcome::NeedsMore: pending_[kept++] = c; break;
            }
        }
        pending_.resize(kept);
    }

private:
    struct Candidate {
        uint32_t id;
        size_t matched; // bytes of the term seen so far
    };
    enum class Outcome { Complete, Differs, NeedsMore };
    Outcome compare(Candidate& c, const uint8_t* text, size_t size) const;

    const TermSet& terms_;
    ScanSpace space_;
    bool asciiCaseless_;
    std::vector<Candidate> pending_;
};

} // namespace engine
