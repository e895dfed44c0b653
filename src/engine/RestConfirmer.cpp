#include "RestConfirmer.h"

#include <algorithm>

namespace engine {

RestConfirmer::RestConfirmer(const TermSet& terms, ScanSpace space)
    : terms_(terms),
      space_(space),
      asciiCaseless_(space == ScanSpace::Raw && !terms.caseSensitive()) {}

bool RestConfirmer::start(uint32_t id, const uint8_t* after, size_t available) {
    Candidate c{id, terms_.matcherPrefix()};
    switch (compare(c, after, available)) {
    case Outcome::Complete: return true;
    case Outcome::Differs: return false;
    case Outcome::NeedsMore: pending_.push_back(c); return false;
    }
    return false;
}

RestConfirmer::Outcome RestConfirmer::compare(Candidate& c, const uint8_t* text, size_t size) const {
    const std::string& term = terms_.pattern(space_, c.id);
    const size_t n = std::min(size, term.size() - c.matched);
    const uint8_t* want = reinterpret_cast<const uint8_t*>(term.data()) + c.matched;
    for (size_t i = 0; i < n; ++i) {
        uint8_t b = text[i];
        // The raw space of a caseless search holds only ASCII terms, kept upper-cased.
        if (asciiCaseless_ && b >= 'a' && b <= 'z') b = uint8_t(b - 32);
        if (b != want[i]) return Outcome::Differs;
    }
    c.matched += n;
    return c.matched == term.size() ? Outcome::Complete : Outcome::NeedsMore;
}

} // namespace engine
