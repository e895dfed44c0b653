/*
 * Walks the zip's member names once to decide the document kind, then reads small index parts to
 * put the text parts in reading order. Word needs names alone, workbooks and slides consult their
 * relationships, and a book is planned from its package document. The walk must finish before a
 * kind is chosen, because members may come in any order. Each index part is fetched by a walk of
 * its own, so the results rest on the names in parts_, not on a position in the zip.
 */
#include "ZipDocument.h"

#include "Archive.h"
#include "MemberSource.h"
#include "ReadBudget.h"
#include "StringSource.h"
#include "XmlReader.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>

namespace engine::readers {
namespace {

// The number N of a part named prefix + N + ".xml" (sheet3.xml, slide12.xml).
std::optional<unsigned long> PartNumber(const std::string& name, std::string_view prefix) {
    // The four extra characters are ".xml", and at least one must remain for the number:
    // "sheet.xml" after the prefix "sheet" is refused.
    if (name.size() <= prefix.size() + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".xml") != 0)
        return std::nullopt;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    // Nine digits at most keep std::stoul from throwing, since 999999999 fits even a 32-bit
    // unsigned long.
    if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), ::isdigit))
        return std::nullopt;
    return std::stoul(digits);
}

// A chapter's href is relative to the package document and may be percent-encoded.
std::string ResolveHref(const std::string& base, const std::string& href) {
    std::string decoded;
    for (size_t i = 0; i < href.size(); ++i) {
        // "%20" becomes a space, while an incomplete or non-hex escape such as "%2" at the end is
        // kept as written. A plain '#' starts a fragment and ends the path, but "%23" decodes to a
        // '#' that belongs to the name.
        if (href[i] == '%' && i + 2 < href.size() && std::isxdigit(static_cast<unsigned char>(href[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(href[i + 2]))) {
            decoded += static_cast<char>(std::stoi(href.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (href[i] == '#') {
            break;
        } else {
            decoded += href[i];
        }
    }
    std::vector<std::string> segments;
    const std::string joined = base + decoded;
    size_t start = 0;
    while (start <= joined.size()) {
        // Without a further slash the segment runs to the end, and `start` then passes the size,
        // which ends the loop.
        const size_t slash = std::min(joined.find('/', start), joined.size());
        const std::string segment = joined.substr(start, slash - start);
        // "OEBPS/text/../ch1.xhtml" becomes "OEBPS/ch1.xhtml", the form in which member names are
        // compared. A ".." with nothing left to remove is dropped, so the path stays within the
        // zip's root.
        if (segment == "..") {
            if (!segments.empty()) segments.pop_back();
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = slash + 1;
    }
    std::string path;
    for (const std::string& s : segments) path += (path.empty() ? "" : "/") + s;
    return path;
}

} // namespace

ZipDocument::ZipDocument(int fd, ReadBudget& budget) : fd_(fd), budget_(budget) {
    list();
    if (kind_ == Kind::Book) planBook();
}

void ZipDocument::list() {
    Archive archive(fd_);
    bool manifest = false, mimetype = false;
    // Keyed by number, so that sheet2 comes before sheet10, which sorting by name would reverse.
    // If two names give the same number, as sheet1.xml and sheet01.xml do, emplace keeps the first
    // one met.
    std::map<unsigned long, std::string> sheets, slides, headers, footers;
    std::vector<std::string> notes;
    std::string main;
    while (archive.next()) {
        const std::string name = archive.path();
        if (name == "[Content_Types].xml") manifest = true;
        if (name == "mimetype") mimetype = true;
        if (name == "word/document.xml" || name == "xl/workbook.xml" || name == "ppt/presentation.xml") main = name;
        if (name == "xl/sharedStrings.xml") sharedStrings_ = name;
        if (auto n = PartNumber(name, "xl/worksheets/sheet")) sheets.emplace(*n, name);
        if (auto n = PartNumber(name, "ppt/slides/slide")) slides.emplace(*n, name);
        if (auto n = PartNumber(name, "word/header")) headers.emplace(*n, name);
        if (auto n = PartNumber(name, "word/footer")) footers.emplace(*n, name);
        if (name == "word/footnotes.xml" || name == "word/endnotes.xml") notes.push_back(name);
        // Returning here leaves kind_ at None, so a cancelled walk never passes for a document.
        if (std::string stop = budget_.cancelled(); !stop.empty()) {
            failure_ = stop;
            return;
        }
    }
    // A zip cut short or without its directory is still the document its parts say:
    // what was found is read, and the damage is told.
    failure_ = archive.error();
    if (manifest && main == "word/document.xml") {
        kind_ = Kind::Word;
        // The body first, then what a reader of the page sees around it.
        parts_ = {main};
        // Descending order puts "word/footnotes.xml" before "word/endnotes.xml".
        std::sort(notes.begin(), notes.end(), std::greater<>());
        parts_.insert(parts_.end(), notes.begin(), notes.end());
        for (auto& [n, name] : headers) parts_.push_back(name);
        for (auto& [n, name] : footers) parts_.push_back(name);
    } else if (manifest && main == "xl/workbook.xml") {
        kind_ = Kind::Workbook;
        for (auto& [n, name] : sheets) parts_.push_back(name);
        orderAsDeclared(main, "sheet");
    } else if (manifest && main == "ppt/presentation.xml") {
        kind_ = Kind::Slides;
        for (auto& [n, name] : slides) parts_.push_back(name);
        orderAsDeclared(main, "sldId");
    } else if (mimetype) {
        const std::string type = readSmall("mimetype", 256);
        // OpenDocument types share this prefix and differ in what follows, while the EPUB type
        // must match exactly.
        if (type.rfind("application/vnd.oasis.opendocument.", 0) == 0) {
            kind_ = Kind::OpenDocument;
            parts_ = {"content.xml"};
        } else if (type == "application/epub+zip") {
            kind_ = Kind::Book;
        }
    }
}

// Makes a new Archive on the descriptor for each call and stops at the first member with this
// name, even if that one turns out too large or damaged.
std::string ZipDocument::readSmall(const std::string& name, uint64_t max) {
    Archive archive(fd_);
    while (archive.next()) {
        if (archive.path() != name) continue;
        MemberSource member(archive, budget_);
        std::string bytes;
        char buf[4096];
        while (size_t got = member.read(buf, sizeof buf)) {
            bytes.append(buf, got);
            // Checked after each append, so the buffer passes `max` by at most one 4096-byte
            // chunk. Nothing partial is returned: a truncated index would give a wrong order
            // instead of none.
            if (bytes.size() > max) return "";
        }
        return member.failure().empty() ? bytes : "";
    }
    return "";
}

// Joins two lists: the main part gives relationship ids in display order, and its .rels part says
// which file each id means. Failing to read either is no error, because parts_ already has a
// usable order.
void ZipDocument::orderAsDeclared(const std::string& main, std::string_view listed) {
    static constexpr std::string_view kRelationships =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const uint64_t max = budget_.limits().maxIndexBytes;
    const size_t slash = main.rfind('/');
    // "xl/workbook.xml" gives the base "xl/" and the relationships part
    // "xl/_rels/workbook.xml.rels".
    const std::string base = main.substr(0, slash + 1);
    std::vector<std::string> ids;
    StringSource mainPart(readSmall(main, max));
    for (XmlReader xml(mainPart);;) {
        const auto event = xml.next();
        if (event == XmlReader::Event::Done || event == XmlReader::Event::Error) break;
        if (event == XmlReader::Event::Start && xml.name() == listed)
            ids.push_back(xml.attribute("id", kRelationships));
    }
    std::map<std::string, std::string> targets;
    StringSource rels(readSmall(base + "_rels/" + main.substr(slash + 1) + ".rels", max));
    for (XmlReader xml(rels);;) {
        const auto event = xml.next();
        if (event == XmlReader::Event::Done || event == XmlReader::Event::Error) break;
        if (event != XmlReader::Event::Start || xml.name() != "Relationship") continue;
        const std::string target = xml.attribute("Target");
        // A target is relative to the main part's folder, or absolute from the zip's root.
        targets[xml.attribute("Id")] =
            target.rfind('/', 0) == 0 ? ResolveHref("", target.substr(1)) : ResolveHref(base, target);
    }
    // An id without a target is left out, which makes the lists differ below.
    std::vector<std::string> declared;
    for (const std::string& id : ids)
        if (auto it = targets.find(id); it != targets.end()) declared.push_back(it->second);
    // Accepts a pure reordering only: sheets 1, 2 declared as 2, 1 are swapped, while a missing,
    // extra or repeated target leaves the number order. No part found in the walk can be lost this
    // way.
    if (std::is_permutation(declared.begin(), declared.end(), parts_.begin(), parts_.end())) parts_ = declared;
}

// Follows the book's chain: the container names the package document, whose items map ids to files
// and whose spine lists ids in reading order. A failure on the way leaves parts_ empty but kind_
// at Book.
void ZipDocument::planBook() {
    const uint64_t max = budget_.limits().maxIndexBytes;
    StringSource container(readSmall("META-INF/container.xml", max));
    std::string packagePath;
    // Stops at the first rootfile that has a path; later ones are ignored.
    for (XmlReader xml(container); packagePath.empty();) {
        const auto event = xml.next();
        if (event == XmlReader::Event::Done || event == XmlReader::Event::Error) break;
        if (event == XmlReader::Event::Start && xml.name() == "rootfile") packagePath = xml.attribute("full-path");
    }
    if (packagePath.empty()) {
        failure_ = "book without a package document";
        return;
    }
    // "OEBPS/content.opf" gives "OEBPS/". Without a slash, npos + 1 wraps to 0 and the base is
    // empty, which is right for a package at the root.
    const std::string base = packagePath.substr(0, packagePath.rfind('/') + 1);
    StringSource package(readSmall(packagePath, max));
    std::map<std::string, std::string> hrefs;
    std::vector<std::string> spine;
    XmlReader xml(package);
    for (auto event = xml.next(); event != XmlReader::Event::Done; event = xml.next()) {
        // Unlike in orderAsDeclared, there is no other order to fall back on, so a damaged package
        // is reported.
        if (event == XmlReader::Event::Error) {
            failure_ = "package document: " + xml.error();
            return;
        }
        if (event != XmlReader::Event::Start) continue;
        if (xml.name() == "item") hrefs[xml.attribute("id")] = xml.attribute("href");
        if (xml.name() == "itemref") spine.push_back(xml.attribute("idref"));
    }
    // Resolved only after the whole package is read, so items and spine may come in either order.
    // An idref that matches no item is skipped.
    for (const std::string& id : spine)
        if (auto it = hrefs.find(id); it != hrefs.end()) parts_.push_back(ResolveHref(base, it->second));
}

} // namespace engine::readers
