/*
 * Carries a prefix match on through the bytes behind it. start() follows the term to the end of
 * the current buffer and, if it is still undecided, parks it in open_; advance() resumes the
 * parked terms on the next buffer. Both note in settled_ where they stopped. Those are pointers
 * into one buffer, so advance() has to run on a new buffer before start() is called for it.
 */
#include "RestConfirmer.h"

namespace engine {

RestConfirmer::RestConfirmer(const TermSet& terms, ScanSpace space)
    : terms_(terms),
      space_(space),
      asciiCaseless_(space == ScanSpace::Raw && !terms.caseSensitive()) {}

bool RestConfirmer::start(uint32_t id, const uint8_t* after, size_t available) {
    // Following the term from an earlier match went through this one's end already.
    if (const auto settled = settled_.find(id); settled != settled_.end() && after <= settled->second) return false;
    Open open{id, terms_.matcherPrefix()};
    // follow() leaves this alone when the term stays open, so it has to begin as the buffer's end.
    const uint8_t* stoppedAt = after + available;
    const Outcome outcome = follow(open, after, available, &stoppedAt);
    settled_[id] = stoppedAt;
    switch (outcome) {
    case Outcome::Complete: return true;
    case Outcome::Differs: return false;
    case Outcome::NeedsMore: open_.push_back(open); return false;
    }
    return false;
}

const std::vector<uint32_t>& RestConfirmer::borders(uint32_t id, size_t length) {
    const std::string& term = terms_.pattern(space_, id);
    // Map elements do not move, so the pointer follow() keeps stays valid while this vector grows.
    std::vector<uint32_t>& border = borders_[id];
    for (size_t i = border.size(); i < length; ++i) {
        if (i == 0) {
            border.push_back(0);
            continue;
        }
        uint32_t k = border[i - 1];
        while (k > 0 && term[i] != term[k]) k = border[k - 1];
        if (term[i] == term[k]) ++k;
        border.push_back(k);
    }
    return border;
}

RestConfirmer::Outcome RestConfirmer::follow(Open& open, const uint8_t* text, size_t size, const uint8_t** stoppedAt) {
    const std::string& term = terms_.pattern(space_, open.id);
    const auto* want = reinterpret_cast<const uint8_t*>(term.data());
    const size_t prefix = terms_.matcherPrefix();
    const std::vector<uint32_t>* border = nullptr;
    size_t q = open.matched;
    for (size_t i = 0; i < size; ++i) {
        uint8_t b = text[i];
        // The raw space of a caseless search holds only ASCII terms, kept upper-cased.
        if (asciiCaseless_ && b >= 'a' && b <= 'z') b = uint8_t(b - 32);
        // With the term "ABABAC" (borders 0, 0, 1, 2, 3, 0) and a prefix of 2, a B after ABABA
        // falls back from 5 to border 3, matches there and goes on with q = 4.
        if (b != want[q]) {
            // The borders are only needed once a byte differs, and only as far as matched.
            if (border == nullptr || border->size() < q) border = &borders(open.id, q);
            while (q > 0 && b != want[q]) q = (*border)[q - 1];
            if (b == want[q]) ++q;
            if (q < prefix) {
                *stoppedAt = text + i + 1;
                return Outcome::Differs;
            }
            continue;
        }
        if (++q == term.size()) {
            *stoppedAt = text + i + 1;
            return Outcome::Complete;
        }
    }
    open.matched = q;
    return Outcome::NeedsMore;
}

} // namespace engine
