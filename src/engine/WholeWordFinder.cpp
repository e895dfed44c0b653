#include "WholeWordFinder.h"

#include "BufferReader.h"
#include "LineText.h"
#include "RescueScan.h"
#include "ScanInput.h"
#include "ScanStreams.h"
#include "SearchError.h"

#include <hs/hs.h>

#include <algorithm>

namespace engine {
namespace {

// The most bytes the word test reads on either side of an occurrence: one character.
constexpr uint64_t kNeighbour = 4;

enum class Verdict { Counts, DoesNot, NotYet };

struct WordContext {
    const TermSet* terms;
    const std::vector<uint32_t>* lengths; // of a match, per unique id
    std::vector<uint8_t>* held;           // per unique id
    std::vector<uint32_t>* found;         // the ids set in held, in the order found
    size_t remaining;
    std::vector<WholeWordFinder::Pending>* pending;
    std::vector<uint8_t>* edge; // the text's bytes just before `text`
    std::vector<uint8_t>* window;
    const uint8_t* text = nullptr; // the buffer being scanned
    size_t size = 0;
    uint64_t base = 0; // text offset of text[0]
    // The text has its rescue characters folded: what a rescue pattern still reports is
    // a byte its cut prefix begins with.
    bool folded = false;
    bool rescue = false;

    // True once every term is held.
    bool hold(uint32_t id) {
        if ((*held)[id]) return false;
        (*held)[id] = 1;
        found->push_back(id);
        return --remaining == 0;
    }

    // Judges the occurrence at text bytes [start, end) on what is known of the text: the
    // edge, then the buffer. `atEnd`: nothing follows them.
    Verdict judge(uint64_t start, uint64_t end, bool atEnd) {
        const uint64_t known = base + size;
        const uint64_t edgeBase = base - edge->size();
        // The edge reaches back far enough for every occurrence still to judge, or to
        // the text's start.
        const uint64_t from = start >= edgeBase + kNeighbour ? start - kNeighbour : edgeBase;
        const uint64_t to = std::min(end + kNeighbour, known);
        if (to < end + kNeighbour && !atEnd) return Verdict::NotYet;
        const uint8_t* bytes = from >= base ? text + (from - base) : nullptr;
        if (!bytes) {
            window->assign(edge->begin() + ptrdiff_t(from - edgeBase),
                           edge->begin() + ptrdiff_t(std::min(to, base) - edgeBase));
            if (to > base) window->insert(window->end(), text, text + (to - base));
            bytes = window->data();
        }
        return terms->rule().counts(SpanText(bytes, size_t(to - from)), start - from, end - from) ? Verdict::Counts
                                                                                                  : Verdict::DoesNot;
    }

    // Judges the occurrences that waited for more of the text; true once every term is held.
    bool judgePending(bool atEnd) {
        size_t kept = 0;
        bool allHeld = false;
        for (const WholeWordFinder::Pending& p : *pending) {
            if ((*held)[p.id]) continue;
            const Verdict v = judge(p.start, p.end, atEnd);
            if (v == Verdict::NotYet) (*pending)[kept++] = p;
            if (v == Verdict::Counts) allHeld = hold(p.id) || allHeld;
        }
        pending->resize(kept);
        return allHeld;
    }

    // The buffer was scanned: its last bytes join the edge.
    void passBuffer(size_t edgeBytes) {
        if (size >= edgeBytes) {
            edge->assign(text + size - edgeBytes, text + size);
        } else {
            edge->insert(edge->end(), text, text + size);
            if (edge->size() > edgeBytes) edge->erase(edge->begin(), edge->end() - ptrdiff_t(edgeBytes));
        }
        base += size;
        text = nullptr;
        size = 0;
    }
};

int OnWordMatch(unsigned id, unsigned long long, unsigned long long to, unsigned, void* ctx) {
    auto* c = static_cast<WordContext*>(ctx);
    if (c->terms->isRescueId(id)) {
        if (c->folded) return 0;
        c->rescue = true;
        return 1;
    }
    if ((*c->held)[id]) return 0;
    const uint64_t start = to - (*c->lengths)[id];
    switch (c->judge(start, to, false)) {
    case Verdict::Counts: return c->hold(id) ? 1 : 0;
    case Verdict::NotYet: c->pending->push_back({start, uint64_t(to), id}); break;
    case Verdict::DoesNot: break;
    }
    return 0;
}

} // namespace

bool WholeWordFinder::Serves(const TermSet& terms) {
    const MatchRule& rule = terms.rule();
    if (!rule.wholeWord() || rule.patterns()) return false;
    for (uint32_t id = 0; id < terms.uniqueCount(); ++id)
        if (terms.confirmsRest(terms.preferredSpace(), id)) return false;
    return true;
}

WholeWordFinder::WholeWordFinder(const TermSet& terms, ScanStreams& streams, std::vector<uint8_t>& buffer,
                                 size_t readSize, std::string& keyed)
    : terms_(terms),
      space_(terms.preferredSpace()),
      streams_(streams),
      buffer_(buffer),
      readSize_(readSize),
      keyed_(keyed),
      held_(terms.uniqueCount(), 0) {
    // An occurrence reported in a buffer starts at most its length before it, and one
    // left to judge ends at most a neighbour before it.
    lengths_.resize(terms.uniqueCount());
    for (uint32_t id = 0; id < terms.uniqueCount(); ++id) lengths_[id] = uint32_t(terms.matchLength(space_, id));
    edgeBytes_ = (lengths_.empty() ? 0 : *std::max_element(lengths_.begin(), lengths_.end())) + 2 * kNeighbour;
}

WholeWordFinder::Status WholeWordFinder::holds(ScanInput& input, size_t prefilled, std::vector<uint32_t>& found,
                                               const FileScanner::AbortCheck& abort, const ScanProgress& progress) {
    return ScanWithRescue(terms_, input, prefilled, held_, found, [&](size_t head, bool fold, bool& rescue) {
        return scan(input, head, fold, found, rescue, abort, progress);
    });
}

WholeWordFinder::Status WholeWordFinder::scan(ScanInput& input, size_t prefilled, bool fold,
                                              std::vector<uint32_t>& found, bool& rescue,
                                              const FileScanner::AbortCheck& abort, const ScanProgress& progress) {
    const std::vector<const hs_database_t*>* dbs = terms_.linesDatabases(space_, abort);
    if (!dbs) return Status::Aborted;
    const std::vector<hs_stream_t*>& streams = streams_.fresh(*dbs);
    edge_.clear();
    pending_.clear();
    WordContext ctx{&terms_, &lengths_, &held_, &found, terms_.uniqueCount(), &pending_, &edge_, &window_};
    ctx.folded = fold;

    BufferReader reader(input, prefilled, buffer_, readSize_, keyed_, terms_, space_, fold);
    bool ended = false; // every term held, or a rescue character met
    for (;;) {
        reader.next();
        if (reader.size == 0) break;
        ctx.text = reader.text;
        ctx.size = reader.textSize;
        // Occurrences whose next character begins this buffer.
        ended = ctx.judgePending(false);
        for (size_t d = 0; d < streams.size() && !ended; ++d) {
            const hs_error_t rc = hs_scan_stream(streams[d], reinterpret_cast<const char*>(ctx.text),
                                                 unsigned(ctx.size), 0, streams_.scratch(), OnWordMatch, &ctx);
            ended = rc == HS_SCAN_TERMINATED;
            if (!ended && rc != HS_SUCCESS) throw SearchError("scan failed: " + std::to_string(rc));
        }
        if (ended) break;
        ctx.passBuffer(edgeBytes_);
        if (reader.finished()) break;
        if (progress.read) progress.read(input.fileBytesRead());
        if (abort && abort()) return Status::Aborted;
    }
    if (!ended) ctx.judgePending(true);
    rescue = ctx.rescue;
    return Status::Done;
}

} // namespace engine
