#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What a search found of each line of its term list, in list order and with repeats
// kept: how many files hold the term and, when found text was recorded, how many line
// records it has. It answers the question a long list is usually about: which of
// these terms occur, how often, and which occur nowhere.
class TermReport {
public:
    struct Row {
        std::string term; // as the list holds it, byte for byte
        int64_t files = 0;
        int64_t lines = 0; // with found text only
    };

    TermReport() = default;
    TermReport(std::vector<Row> rows, bool withLines);

    const std::vector<Row>& rows() const { return rows_; }
    bool withLines() const { return withLines_; }
    // The lines of the list that no file holds.
    size_t notFound() const;

    // The report as tab-separated text: "term<TAB>files" (and "<TAB>lines" with found
    // text), then a row per line of the list, each line ending in LF. A term goes out
    // as it is; one that holds a tab still has its counts in the last fields.
    std::string text() const;
    // The rows of text() without its header line.
    std::string rowsText() const;
    // Reads text() back; nothing when `text` is not such a report.
    static std::optional<TermReport> Parse(std::string_view text);

private:
    std::vector<Row> rows_;
    bool withLines_ = false;
};

} // namespace engine
