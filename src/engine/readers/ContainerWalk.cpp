#include "ContainerWalk.h"

#include "Archive.h"
#include "BomText.h"
#include "DocumentText.h"
#include "FileSource.h"
#include "MemberSource.h"
#include "PdfText.h"
#include "ReadBudget.h"
#include "SpoolFile.h"
#include "StringSource.h"
#include "ZipDocument.h"

#include <unistd.h>

namespace engine::readers {
namespace {

// The label of a member: the container's label, "/", the member's stored path
// without a leading "/" or "./" (a label only; nothing is ever written there).
std::string Join(const std::string& label, std::string path) {
    while (path.rfind("./", 0) == 0 || path.rfind('/', 0) == 0) path.erase(0, path[0] == '/' ? 1 : 2);
    return label.empty() ? path : label + "/" + path;
}

std::string Labelled(const std::string& label, const std::string& reason) {
    return reason.empty() || label.empty() ? reason : label + ": " + reason;
}

} // namespace

std::string ContainerWalk::visit(const std::string& label, TextSource& text) {
    if (stopped_) return "";
    stopped_ = !visit_(label, text);
    return Labelled(label, text.failure());
}

std::string ContainerWalk::readAs(Format format, int fd, const std::string& label, int depth) {
    if (format == Format::Pdf) {
        PdfText pdf(fd, budget_);
        return pdf.failure().empty() ? visit(label, pdf) : Labelled(label, pdf.failure());
    }
    if (format == Format::Zip) {
        ZipDocument doc(fd, budget_);
        if (!doc.failure().empty()) return Labelled(label, doc.failure());
        if (doc.kind() != ZipDocument::Kind::None) {
            DocumentText text(fd, doc, budget_);
            return visit(label, text);
        }
    }
    return readArchive(fd, label, depth);
}

std::string ContainerWalk::readArchive(int fd, const std::string& label, int depth) {
    Archive archive(fd);
    while (!stopped_ && archive.next()) {
        if (!archive.isRegularFile()) continue;
        const std::string memberLabel = archive.isSingleFile() ? label : Join(label, archive.path());
        if (archive.isEncrypted()) return Labelled(memberLabel, "encrypted");
        MemberSource member(archive, budget_);
        if (std::string why = readMember(member, memberLabel, depth); !why.empty()) return why;
    }
    return Labelled(label, archive.error());
}

std::string ContainerWalk::readMember(TextSource& member, const std::string& label, int depth) {
    std::string head(kSniffBytes, '\0');
    size_t have = 0;
    while (have < head.size())
        if (const size_t got = member.read(head.data() + have, head.size() - have))
            have += got;
        else
            break;
    head.resize(have);
    if (!member.failure().empty()) return Labelled(label, member.failure());
    const Format format = SniffFormat(reinterpret_cast<const uint8_t*>(head.data()), head.size());
    if (format == Format::Text || depth + 1 > budget_.limits().maxDepth) {
        StringSource whole(std::move(head), &member);
        BomText text(whole);
        return visit(label, text);
    }
    SpoolFile spool;
    spool.write(head.data(), head.size());
    char buf[64 * 1024];
    while (spool.failure().empty())
        if (const size_t got = member.read(buf, sizeof buf))
            spool.write(buf, got);
        else
            break;
    if (!member.failure().empty()) return Labelled(label, member.failure());
    if (!spool.failure().empty()) return Labelled(label, spool.failure());
    std::string why = readAs(format, spool.fd(), label, depth + 1);
    if (why.empty() || !budget_.stopped().empty() || stopped_) return why;
    // A member that only looked like a document or archive is searched as it is.
    if (::lseek(spool.fd(), 0, SEEK_SET) != 0) return why;
    FileSource raw(spool.fd());
    BomText text(raw);
    return visit(label, text);
}

} // namespace engine::readers
