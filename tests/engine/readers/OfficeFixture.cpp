/*
 * Builds office files and books in memory by wrapping the caller's markup in fixed XML and packing
 * the parts into a zip. Each function fills a list of members in the order they are to be stored
 * and passes it to MakeArchive, whose bytes it returns. The caller's strings go in unescaped, so
 * they must be well-formed XML with known prefixes unless a test wants a damaged document.
 */
#include "OfficeFixture.h"

#include "ArchiveFixture.h"

namespace {

// Shared by the three Office Open XML formats. It gives only a default type for the xml extension,
// so it does not tell which part is the main document.
const char* kContentTypes = R"(<?xml version="1.0" encoding="UTF-8"?>)"
                            R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
                            R"(<Default Extension="xml" ContentType="application/xml"/></Types>)";

} // namespace

// Since the body is not checked, an unclosed element such as "<w:p><w:t>open" yields a sound zip
// with a damaged word/document.xml.
std::string MakeDocx(const std::string& body, const std::vector<std::pair<std::string, std::string>>& more) {
    const std::string document =
        R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
        R"(<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>)" +
        body + "</w:body></w:document>";
    std::vector<Member> members{{"[Content_Types].xml", kContentTypes}};
    // The extra parts are stored before the main document, so a reader that simply follows the zip
    // order meets footnotes or headers first.
    for (const auto& [path, xml] : more) members.push_back({path, xml});
    members.push_back({"word/document.xml", document});
    return MakeArchive(Container::Zip, members);
}

std::string MakeXlsx(const std::vector<std::string>& shared, const std::vector<std::string>& sheets) {
    const std::string ns = R"(xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main")";
    // The workbook is an empty element that lists no sheets, so they can be found only by their
    // paths.
    std::vector<Member> members{{"[Content_Types].xml", kContentTypes}, {"xl/workbook.xml", "<workbook " + ns + "/>"}};
    // File names count from 1 while the vector counts from 0: sheets[0] becomes sheet1.xml.
    for (size_t i = 0; i < sheets.size(); ++i)
        members.push_back({"xl/worksheets/sheet" + std::to_string(i + 1) + ".xml",
                           "<worksheet " + ns + "><sheetData>" + sheets[i] + "</sheetData></worksheet>"});
    // The string table is stored after the sheets that refer to it. A cell names a shared string
    // by its zero-based place here, so changing the order of the entries changes what the cells
    // say.
    std::string strings = "<sst " + ns + ">";
    for (const std::string& si : shared) strings += "<si>" + si + "</si>";
    members.push_back({"xl/sharedStrings.xml", strings + "</sst>"});
    return MakeArchive(Container::Zip, members);
}

std::string MakePptx(const std::vector<std::pair<int, std::string>>& slides) {
    std::vector<Member> members{{"[Content_Types].xml", kContentTypes},
                                {"ppt/presentation.xml", "<p:presentation xmlns:p=\"urn:p\"/>"}};
    // The number only forms the file name and nothing is sorted: slides 10 and 2 given in that
    // order are stored as slide10.xml, then slide2.xml.
    for (const auto& [number, paragraphs] : slides)
        members.push_back({"ppt/slides/slide" + std::to_string(number) + ".xml",
                           R"(<p:sld xmlns:p="http://schemas.openxmlformats.org/presentationml/2006/main" )"
                           R"(xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main">)"
                           "<p:cSld><p:spTree><p:sp><p:txBody>" +
                               paragraphs + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>"});
    return MakeArchive(Container::Zip, members);
}

// The mimetype member comes first and uncompressed, as the OpenDocument format asks. Only the
// office, text, table and draw prefixes are declared; a body that uses others must declare them
// itself.
std::string MakeOpenDocument(const std::string& mimetype, const std::string& body) {
    const std::string content =
        R"(<?xml version="1.0" encoding="UTF-8"?>)"
        R"(<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" )"
        R"(xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" )"
        R"(xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" )"
        R"(xmlns:draw="urn:oasis:names:tc:opendocument:xmlns:drawing:1.0"><office:body>)" +
        body + "</office:body></office:document-content>";
    return MakeArchive(Container::StoredZip, {{"mimetype", mimetype}, {"content.xml", content}});
}

std::string MakeEpub(const std::vector<std::pair<std::string, std::string>>& chapters) {
    std::string manifest, spine;
    std::vector<Member> members{
        {"mimetype", "application/epub+zip"},
        {"META-INF/container.xml",
         R"(<?xml version="1.0"?><container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">)"
         R"(<rootfiles><rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>)"
         R"(</rootfiles></container>)"}};
    for (size_t i = 0; i < chapters.size(); ++i) {
        // The id ties a spine entry to its manifest item, and the item to a file. A first chapter
        // a.xhtml gets id c0 and href a.xhtml, which is relative to the package's folder and so
        // means OEBPS/a.xhtml.
        const std::string id = "c" + std::to_string(i);
        manifest += "<item id=\"" + id + "\" href=\"" + chapters[i].first + "\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
    }
    members.push_back({"OEBPS/content.opf", R"(<?xml version="1.0"?><package xmlns="http://www.idpf.org/2007/opf">)"
                                            "<manifest>" +
                                                manifest + "</manifest><spine>" + spine + "</spine></package>"});
    // The title in each head is there to show up in the result if a reader takes text from outside
    // the body.
    for (auto it = chapters.rbegin(); it != chapters.rend(); ++it)
        members.push_back(
            {"OEBPS/" + it->first, R"(<?xml version="1.0"?><html xmlns="http://www.w3.org/1999/xhtml"><head><title>)"
                                   "Not text</title></head><body>" +
                                       it->second + "</body></html>"});
    return MakeArchive(Container::StoredZip, members);
}
