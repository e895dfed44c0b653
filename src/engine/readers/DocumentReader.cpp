/*
 * Sniffs the first bytes of the file, returns at once for plain text, and otherwise lets a
 * ContainerWalk under a budget of its own hand the texts to the visitor. The troubles the walk
 * gathered then decide the status and the reason.
 */
#include "DocumentReader.h"

#include "ContainerWalk.h"
#include "Sniff.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::readers {

DocumentReader::Result DocumentReader::read(int fd, const TextVisitor& visit) const {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {Status::Failed, "cannot be read", {}};
    uint8_t head[kSniffBytes];
    ssize_t have;
    do have = ::pread(fd, head, sizeof head, 0);
    while (have < 0 && errno == EINTR);
    if (have < 0) return {Status::Failed, "cannot be read", {}};
    const Format format = SniffFormat(head, static_cast<size_t>(have));
    if (format == Format::Text) return {Status::NotDocument, "", {}};

    ReadBudget budget(limits_, static_cast<uint64_t>(st.st_size), cancel_);
    ContainerWalk walk(budget, visit);
    walk.readAs(format, fd, "", 0);
    Result result{Status::Read, "", walk.troubles(), walk.textBytes()};
    // Tested before the troubles, because the walk notes none for a cancel: a cancelled read would
    // otherwise end as Read.
    if (budget.stopCause() == Cause::Cancelled && !budget.stopped().empty()) {
        result.status = Status::Cancelled;
        result.reason = budget.stopped();
        return result;
    }
    // A visitor's stop keeps the status Read, even when troubles were noted before it.
    if (walk.stoppedByVisitor()) return result;
    for (const Trouble& t : result.troubles) {
        if (result.reason.empty()) result.reason = t.label.empty() ? t.detail : t.label + ": " + t.detail;
        // Too deep to open is read as bytes: nothing lost, only told.
        if (t.cause != Cause::NestedTooDeep) result.status = Status::Failed;
    }
    return result;
}

} // namespace engine::readers
