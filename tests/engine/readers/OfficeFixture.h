#pragma once
#include <string>
#include <utility>
#include <vector>

// Office documents, OpenDocument files and books made for the tests: a zip with the
// manifest and the parts a reader looks for, XML written by hand.

// A .docx whose body is `body` (w: elements), with more parts (footnotes, headers)
// given whole.
std::string MakeDocx(const std::string& body, const std::vector<std::pair<std::string, std::string>>& more = {});
// A .xlsx with shared strings `shared` (one <si> each) and sheets of <row> elements,
// named sheet1.xml, sheet2.xml … in the zip in the order given.
std::string MakeXlsx(const std::vector<std::string>& shared, const std::vector<std::string>& sheets);
// A .pptx with slides (number, a: paragraphs of its one text box), stored in the zip
// in the order given.
std::string MakePptx(const std::vector<std::pair<int, std::string>>& slides);
// An OpenDocument file of `mimetype` whose office:body holds `body`.
std::string MakeOpenDocument(const std::string& mimetype, const std::string& body);
// An EPUB whose spine lists `chapters` (file name, XHTML body) in order; the zip stores
// them in reverse, so that only the spine can give the order.
std::string MakeEpub(const std::vector<std::pair<std::string, std::string>>& chapters);
