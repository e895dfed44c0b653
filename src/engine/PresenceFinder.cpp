/*
 * Lists which terms a text holds by passing it, buffer by buffer, through the Hyperscan streams of
 * the presence databases. The scan loop and the match callback share one PresenceContext: the loop
 * sets the current buffer and its stream offset, the callback marks terms and can stop the scan. A
 * long term counts only when RestConfirmer has matched its remainder, either in the callback or at
 * the start of a later buffer. ScanWithRescue runs the scan, a second time with folding where
 * needed, and clears the marks afterwards.
 */
#include "PresenceFinder.h"

#include "BufferReader.h"
#include "RescueScan.h"
#include "RestConfirmer.h"
#include "ScanInput.h"
#include "ScanStreams.h"
#include "SearchError.h"

#include <hs/hs.h>

namespace engine {
namespace {

struct PresenceContext {
    const TermSet* terms;
    ScanSpace space;
    std::vector<uint8_t>* present; // per unique id
    std::vector<uint32_t>* found;  // the ids set in present, in the order found
    size_t remaining;
    RestConfirmer* confirmer;
    const uint8_t* text = nullptr; // the buffer being scanned
    size_t size = 0;
    uint64_t base = 0; // stream offset of text[0]
    // The text has its rescue characters folded: what a rescue pattern still reports is
    // a byte its cut prefix begins with.
    bool folded = false;
    bool rescue = false;

    // True once every term is known to be present.
    bool markPresent(uint32_t id) {
        // A repeated id must not lower `remaining` again, which starts at the number of unique
        // terms: with three terms, only the third distinct id returns true.
        if ((*present)[id]) return false;
        (*present)[id] = 1;
        found->push_back(id);
        return --remaining == 0;
    }
};

int OnPresence(unsigned id, unsigned long long, unsigned long long to, unsigned, void* ctx) {
    auto* c = static_cast<PresenceContext*>(ctx);
    if (c->terms->isRescueId(id)) {
        if (c->folded) return 0;
        c->rescue = true;
        return 1;
    }
    if ((*c->present)[id]) return 0;
    if (c->terms->confirmsRest(c->space, id)) {
        // `to` counts from the start of the stream: with base 1000 and a prefix ending at 1010,
        // the rest of the term is looked for from text[10]. A term that runs past the buffer stays
        // unmarked here and is marked from scan() once complete.
        const size_t after = size_t(to - c->base);
        if (!c->confirmer->start(id, c->text + after, c->size - after)) return 0;
    }
    return c->markPresent(id) ? 1 : 0;
}

} // namespace

PresenceFinder::PresenceFinder(const TermSet& terms, ScanStreams& streams, std::vector<uint8_t>& buffer,
                               size_t readSize, std::string& keyed)
    : terms_(terms),
      streams_(streams),
      buffer_(buffer),
      readSize_(readSize),
      keyed_(keyed),
      present_(terms.uniqueCount(), 0) {}

PresenceFinder::Status PresenceFinder::holds(ScanInput& input, size_t prefilled, std::vector<uint32_t>& found,
                                             const FileScanner::AbortCheck& abort, const ScanProgress& progress) {
    const ScanSpace space = terms_.preferredSpace();
    return ScanWithRescue(terms_, input, prefilled, present_, found, [&](size_t head, bool fold, bool& rescue) {
        return scan(input, head, space, fold, found, rescue, abort, progress);
    });
}

PresenceFinder::Status PresenceFinder::scan(ScanInput& input, size_t prefilled, ScanSpace space, bool fold,
                                            std::vector<uint32_t>& found, bool& rescue,
                                            const FileScanner::AbortCheck& abort, const ScanProgress& progress) {
    const std::vector<const hs_database_t*>* dbs = terms_.presenceDatabases(space, abort);
    if (!dbs) return Status::Aborted;
    const std::vector<hs_stream_t*>& streams = streams_.fresh(*dbs);
    RestConfirmer confirmer(terms_, space);
    PresenceContext ctx{&terms_, space, &present_, &found, terms_.uniqueCount(), &confirmer};
    ctx.folded = fold;

    BufferReader reader(input, prefilled, buffer_, readSize_, keyed_, terms_, space, fold);
    for (;;) {
        reader.next();
        if (reader.size == 0) break;
        const uint8_t* text = reader.text;
        const size_t textSize = reader.textSize;
        // Long terms whose prefix an earlier buffer ended with go on here.
        bool allFound = false;
        // Must run before the streams see this buffer: a term the callback opens in it has already
        // been followed to the buffer's end, and feeding it the same bytes again would corrupt its
        // match.
        confirmer.advance(text, textSize, [&](uint32_t id) { allFound = ctx.markPresent(id) || allFound; });
        if (allFound) break;
        ctx.text = text;
        ctx.size = textSize;
        bool terminated = false;
        for (hs_stream_t* stream : streams) {
            const hs_error_t rc = hs_scan_stream(stream, reinterpret_cast<const char*>(text), unsigned(textSize), 0,
                                                 streams_.scratch(), OnPresence, &ctx);
            // Only a rescue character or the last term found ends a scan early.
            terminated = rc == HS_SCAN_TERMINATED;
            if (terminated) break;
            if (rc != HS_SUCCESS) throw SearchError("scan failed: " + std::to_string(rc));
        }
        if (terminated) break;
        // Moves on only after each stream has had the buffer, since they all report offsets
        // against this one base.
        ctx.base += textSize;
        if (reader.finished()) break;
        if (progress.read) progress.read(input.fileBytesRead());
        if (abort && abort()) return Status::Aborted;
    }
    // Stays false when the last term was found before any rescue character, which spares the
    // second pass.
    rescue = ctx.rescue;
    return Status::Done;
}

} // namespace engine
