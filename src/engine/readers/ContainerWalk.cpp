#include "ContainerWalk.h"

#include "Archive.h"
#include "BomText.h"
#include "DiskBudget.h"
#include "DocumentText.h"
#include "FileSource.h"
#include "HtmlText.h"
#include "MailFile.h"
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

// A text as the visitor takes it, counting what came out: a document that gave no
// text at all is searched as its bytes instead.
class CountedText : public TextSource {
public:
    CountedText(TextSource& text, uint64_t& count) : text_(text), count_(count) {}
    size_t read(char* buf, size_t n) override {
        const size_t got = text_.read(buf, n);
        count_ += got;
        if (got == 0 && !text_.failure().empty()) fail(text_.failure(), text_.failureCause());
        return got;
    }

private:
    TextSource& text_;
    uint64_t& count_;
};

} // namespace

bool ContainerWalk::goOn() const {
    return !stopped_ && budget_.stopped().empty();
}

void ContainerWalk::note(const std::string& label, Cause cause, const std::string& detail) {
    // A budget's stop is noted once, where it happened, and so is the damage one place
    // meets again and again; a cancel is no trouble of the file.
    if (cause == Cause::Cancelled) return;
    for (const Trouble& t : troubles_)
        if (t.cause == cause && (cause == Cause::OverSizeBudget || t.label == label)) return;
    troubles_.push_back({label, cause, detail});
}

void ContainerWalk::noteFailure(const std::string& label, const TextSource& text) {
    if (!text.failure().empty()) note(label, text.failureCause(), text.failure());
}

void ContainerWalk::visit(const std::string& label, TextSource& text) {
    if (stopped_) return;
    CountedText counted(text, textBytes_);
    stopped_ = !visit_(label, counted);
    noteFailure(label, counted);
}

void ContainerWalk::readAs(Format format, int fd, const std::string& label, int depth) {
    if (format == Format::Pdf) {
        PdfText pdf(fd, budget_);
        if (pdf.failure().empty())
            visit(label, pdf);
        else
            noteFailure(label, pdf);
        return;
    }
    if (IsCompressed(format)) return readCompressed(fd, label, depth);
    if (format == Format::Mail || format == Format::Mbox) return readMail(fd, format == Format::Mbox, label, depth);
    if (format == Format::Html) {
        if (::lseek(fd, 0, SEEK_SET) != 0) return note(label, Cause::ReaderError, "cannot be read");
        HtmlText page(std::make_unique<FileSource>(fd), XmlReader::Dialect::Html);
        return visit(label, page);
    }
    if (format == Format::Zip) {
        ZipDocument doc(fd, budget_);
        if (!goOn()) return;
        if (doc.kind() != ZipDocument::Kind::None) {
            if (!doc.failure().empty()) note(label, Cause::Damaged, doc.failure());
            DocumentText text(fd, doc, budget_);
            visit(label, text);
            return;
        }
    }
    Archive archive(fd);
    readMembers(archive, label, depth);
}

void ContainerWalk::readMembers(Archive& archive, const std::string& label, int depth) {
    bool lastFailed = false;
    while (goOn() && archive.next()) {
        lastFailed = false;
        if (!archive.isRegularFile()) continue;
        const std::string memberLabel = archive.isSingleFile() ? label : Join(label, archive.path());
        if (archive.isEncrypted()) {
            note(memberLabel, Cause::Encrypted, "encrypted");
            continue;
        }
        MemberSource member(archive, budget_);
        const size_t before = troubles_.size();
        readMember(member, memberLabel, depth);
        lastFailed = troubles_.size() > before;
    }
    // The damage a member's read ran into is the archive's own: it is told once.
    if (!archive.error().empty() && !lastFailed && goOn()) note(label, archive.errorCause(), archive.error());
}

void ContainerWalk::readMail(int fd, bool mbox, const std::string& label, int depth) {
    MailFile mail(fd, mbox, budget_);
    while (goOn() && mail.next()) {
        // In an mbox each message is a text of its own, by its number.
        const std::string message = mbox ? Join(label, std::to_string(mail.number())) : label;
        for (const Trouble& t : mail.troubles())
            note(t.label.empty() ? message : Join(message, t.label), t.cause, t.detail);
        if (const std::unique_ptr<TextSource> text = mail.text()) visit(message, *text);
        for (const MailFile::Attachment& attachment : mail.attachments()) {
            if (!goOn()) break;
            readMember(*mail.open(attachment), Join(message, attachment.name), depth);
        }
    }
    if (!mail.error().empty() && goOn()) note(label, Cause::Damaged, mail.error());
}

void ContainerWalk::readCompressed(int fd, const std::string& label, int depth) {
    {
        Archive single(fd, Archive::Shape::Compressed);
        if (!single.next()) {
            if (!single.error().empty()) note(label, single.errorCause(), single.error());
            return;
        }
        MemberSource text(single, budget_);
        std::string head(kSniffBytes, '\0');
        head.resize(text.read(head.data(), head.size()));
        while (head.size() < kSniffBytes && text.failure().empty()) {
            char more[kSniffBytes];
            const size_t got = text.read(more, kSniffBytes - head.size());
            if (got == 0) break;
            head.append(more, got);
        }
        // Only a tar is walked as members; any other text, whatever its first bytes
        // (a disk image starts with zeros), is what it decompresses to.
        if (SniffFormat(reinterpret_cast<const uint8_t*>(head.data()), head.size()) != Format::Tar)
            return readMemberAfter(std::move(head), text, label, depth);
    }
    Archive tar(fd, Archive::Shape::CompressedTar);
    readMembers(tar, label, depth);
}

void ContainerWalk::readMember(TextSource& member, const std::string& label, int depth) {
    std::string head(kSniffBytes, '\0');
    size_t have = 0;
    while (have < head.size())
        if (const size_t got = member.read(head.data() + have, head.size() - have))
            have += got;
        else
            break;
    head.resize(have);
    readMemberAfter(std::move(head), member, label, depth);
}

void ContainerWalk::readMemberAfter(std::string head, TextSource& member, const std::string& label, int depth) {
    const Format format = SniffFormat(reinterpret_cast<const uint8_t*>(head.data()), head.size());
    const bool tooDeep = format != Format::Text && depth + 1 > budget_.limits().maxDepth;
    if (format == Format::Text || tooDeep) {
        if (tooDeep)
            note(label, Cause::NestedTooDeep,
                 "nested more than " + std::to_string(budget_.limits().maxDepth) + " deep: searched as it is");
        StringSource whole(std::move(head), &member);
        BomText text(whole);
        return visit(label, text);
    }
    SpoolFile spool(budget_.limits().disk.get());
    spool.write(head.data(), head.size());
    char buf[64 * 1024];
    while (spool.failure().empty())
        if (const size_t got = member.read(buf, sizeof buf))
            spool.write(buf, got);
        else
            break;
    if (!member.failure().empty()) return noteFailure(label, member);
    if (!spool.failure().empty())
        return note(label, spool.overDiskBudget() ? Cause::OverDiskBudget : Cause::ReaderError, spool.failure());
    const size_t troublesBefore = troubles_.size();
    const uint64_t textBefore = textBytes_;
    readAs(format, spool.fd(), label, depth + 1);
    if (troubles_.size() == troublesBefore || textBytes_ != textBefore || !goOn()) return;
    // A member that only looked like a document or archive, and gave nothing as one,
    // is searched as it is.
    if (::lseek(spool.fd(), 0, SEEK_SET) != 0) return;
    FileSource raw(spool.fd());
    BomText text(raw);
    visit(label, text);
}

} // namespace engine::readers
