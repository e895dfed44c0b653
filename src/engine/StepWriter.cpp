#include "StepWriter.h"

#include "Paths.h"
#include "ReportSink.h"
#include "RunStops.h"
#include "ScanPool.h"
#include "SearchEngine.h"
#include "TermSet.h"
#include "TreeCount.h"
#include "WriteQueue.h"

#include <algorithm>
#include <span>

namespace engine {

StepWriter::StepWriter(const SearchOptions& options, const TermSet& terms, ScanPool& pool, WriteQueue& queue,
                       ReportSink& report, RunStops& stops, CancelGate& cancel, TreeCount& count)
    : options_(options),
      terms_(terms),
      pool_(pool),
      queue_(queue),
      report_(report),
      stops_(stops),
      cancel_(cancel),
      count_(count) {}

void StepWriter::writeNext() {
    const WriteQueue::Step step = queue_.take();
    switch (step.kind) {
    case WriteQueue::Step::Kind::Skip:
        // Nothing the user sees, nor a cancel point: the last step stays the one before.
        report_.skipped(*step.folder, step.reason);
        return;
    case WriteQueue::Step::Kind::Folder: reachFolder(*step.folder); break;
    case WriteQueue::Step::Kind::File: writeFile(step.seq, *step.folder, step.name); break;
    }
    stops_.stepDone();
}

void StepWriter::writeWhileHolding(size_t files) {
    while (!stops_.stopped() && !queue_.empty() && queue_.holds(files)) writeNext();
}

void StepWriter::writeReady() {
    while (!stops_.stopped() && !queue_.empty() &&
           (queue_.front().kind != WriteQueue::Step::Kind::File || pool_.nextReady()))
        writeNext();
}

void StepWriter::writeAll() {
    while (!stops_.stopped() && !queue_.empty()) writeNext();
}

void StepWriter::reachFolder(const std::string& folder) {
    if (options_.hooks.folderReached) options_.hooks.folderReached(folder);
    if (cancel_.stopRequested() || count_.cutByCancel()) {
        stops_.halt();
        return;
    }
    // A click that was already pending when the writer finished its last step met no
    // cancel point on the way here: the walk ends without a question. A click made
    // since then came while the walk listed folders ahead, which the user does not
    // see; it is asked about at this folder's first cancel point.
    if (stops_.pendingSinceLastStep() && cancel_.pending()) {
        stops_.abort();
        return;
    }
    report_.folderReached(folder);
}

void StepWriter::writeFile(size_t seq, const std::string& folder, const std::string& name) {
    report_.fileBegun(folder, name);
    const std::string path = JoinPath(folder, name);
    writingPath_ = path;
    entries_.clear();
    std::unique_ptr<FileResult> result = pool_.next([this] { return !stops_.cancelled(); });
    if (result && result->error) {
        stops_.halt();
        throw *result->error;
    }
    if (!result || result->aborted) {
        // Only a confirmed cancel abandons a file.
        stops_.halt();
        return;
    }
    report_.fileLines(result->lineCount);
    const bool goOn = options_.showFoundText ? reportFoundLines(seq, *result) : reportFoundTerms(path, *result);
    if (options_.showFoundText) reportHeldTerms(*result);
    report_.fileEnded(result->size);
    if (!goOn) {
        stops_.halt();
        return;
    }
    if (result->skipped) report_.skipped(path, *result->skipped);
    for (const DocumentSkip& skip : result->documentSkips) report_.skipped(MemberPath(path, skip.member), skip.reason);
}

bool StepWriter::reportFoundTerms(const std::string& path, const FileResult& result) {
    if (!reportTextTerms(path, result.found)) return false;
    for (const MemberTerms& member : result.members)
        if (!reportTextTerms(MemberPath(path, member.member), member.found)) return false;
    return true;
}

bool StepWriter::reportTextTerms(const std::string& path, const std::vector<uint32_t>& ids) {
    // The terms the text holds, in list order: a text costs what it holds, not a look
    // at every term of a long list.
    std::vector<uint32_t> found;
    for (uint32_t id : ids) {
        const std::span<const uint32_t> same = terms_.termsOfUnique(id);
        found.insert(found.end(), same.begin(), same.end());
    }
    std::sort(found.begin(), found.end());
    // A cancel point follows every term's test. Between two finds it is asked once for
    // all the tests in between: nothing is written there, so once is the same as each.
    size_t tested = 0;
    for (const uint32_t t : found) {
        if (t > tested && stops_.cancelled()) return false;
        report_.entryFound(path);
        report_.termFound(terms_.foundForm(t), t);
        if (stops_.cancelled()) return false;
        tested = t + 1;
    }
    return tested == terms_.size() || !stops_.cancelled();
}

void StepWriter::reportLine(size_t seq, const LineRecord& record) {
    if (headWritten_ != seq || headMember_ != record.member) {
        // The entry head goes out with the first occurrence: a file (or a text inside
        // it) holds a term exactly when its line scan reports at least one.
        headWritten_ = seq;
        headMember_ = record.member;
        entries_.emplace_back(record.member, report_.entryFound(MemberPath(writingPath_, record.member)));
        report_.entryTerm(terms_.foundForm(record.termIndex));
    }
    report_.lineFound(record.lineNumber, record.snippet, record.termIndex);
}

void StepWriter::reportHeldTerms(const FileResult& result) {
    // Nothing is reported after a failed write.
    if (report_.failed()) return;
    // Each text inside a document has an entry of its own, and so counts as a file: the
    // texts whose entries went out, however far their lines went.
    for (const MemberTerms& text : result.held) {
        const auto entry =
            std::find_if(entries_.begin(), entries_.end(), [&text](const auto& e) { return e.first == text.member; });
        if (entry == entries_.end()) continue;
        for (const uint32_t id : text.found) report_.textHolds(id, entry->second);
    }
}

bool StepWriter::reportFoundLines(size_t seq, const FileResult& result) {
    // A file without occurrences was tested for every term: a cancel point too.
    if (result.records.empty()) return !stops_.cancelled();
    for (const LineRecord& record : result.records) {
        if (stops_.cancelled()) return false;
        reportLine(seq, record);
        if (stops_.cancelled()) return false;
    }
    return true;
}

} // namespace engine
