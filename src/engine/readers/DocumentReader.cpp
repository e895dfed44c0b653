#include "DocumentReader.h"

#include "ContainerWalk.h"
#include "Sniff.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::readers {

DocumentReader::Result DocumentReader::read(int fd, const TextVisitor& visit) const {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {Status::Failed, "cannot be read"};
    uint8_t head[kSniffBytes];
    ssize_t have;
    do have = ::pread(fd, head, sizeof head, 0);
    while (have < 0 && errno == EINTR);
    if (have < 0) return {Status::Failed, "cannot be read"};
    const Format format = SniffFormat(head, static_cast<size_t>(have));
    if (format == Format::Text) return {Status::NotDocument, ""};

    ReadBudget budget(limits_, static_cast<uint64_t>(st.st_size), cancel_);
    ContainerWalk walk(budget, visit);
    std::string why = walk.readAs(format, fd, "", 0);
    if (why.empty() || walk.stoppedByVisitor()) return {Status::Read, ""};
    if (budget.stopped() == "cancelled") return {Status::Cancelled, std::move(why)};
    return {Status::Failed, std::move(why)};
}

} // namespace engine::readers
