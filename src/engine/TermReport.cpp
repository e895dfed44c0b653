/*
 * Writes a term report as tab-separated text and reads it back. The header line decides in both
 * directions whether a row carries one count or two. Parse takes the counts from the right end of
 * a row, so a term that holds tabs survives the round trip; one that held an LF would not, because
 * rows are split there.
 */
#include "TermReport.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

constexpr std::string_view kFilesHeader = "term\tfiles";
constexpr std::string_view kLinesHeader = "term\tfiles\tlines";

// Takes the last tab-separated field of `line` as a count, leaving the rest in `line`.
bool TakeCount(std::string_view& line, int64_t& count) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string_view::npos) return false;
    const std::string_view field = line.substr(tab + 1);
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), count);
    // The number must fill the whole field, so "12x", an empty field and a value too big for 64
    // bits are refused. from_chars accepts a minus sign, hence the test for negative counts.
    if (ec != std::errc() || end != field.data() + field.size() || count < 0) return false;
    line = line.substr(0, tab);
    return true;
}

} // namespace

TermReport::TermReport(std::vector<Row> rows, bool withLines) : rows_(std::move(rows)), withLines_(withLines) {}

size_t TermReport::notFound() const {
    return size_t(std::count_if(rows_.begin(), rows_.end(), [](const Row& row) { return row.files == 0; }));
}

std::string TermReport::text() const {
    std::string out(withLines_ ? kLinesHeader : kFilesHeader);
    out += '\n';
    return out + rowsText();
}

std::string TermReport::rowsText() const {
    std::string out;
    for (const Row& row : rows_) {
        out += row.term;
        out += '\t';
        out += std::to_string(row.files);
        if (withLines_) {
            out += '\t';
            out += std::to_string(row.lines);
        }
        out += '\n';
    }
    return out;
}

std::optional<TermReport> TermReport::Parse(std::string_view text) {
    const size_t headerEnd = text.find('\n');
    if (headerEnd == std::string_view::npos) return std::nullopt;
    const std::string_view header = text.substr(0, headerEnd);
    if (header != kFilesHeader && header != kLinesHeader) return std::nullopt;
    const bool withLines = header == kLinesHeader;
    std::vector<Row> rows;
    size_t start = headerEnd + 1;
    // A header with nothing after it is a valid report without rows.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        if (end == std::string_view::npos) return std::nullopt; // cut off
        std::string_view line = text.substr(start, end - start);
        Row row;
        if (withLines && !TakeCount(line, row.lines)) return std::nullopt;
        if (!TakeCount(line, row.files)) return std::nullopt;
        row.term = std::string(line);
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return TermReport(std::move(rows), withLines);
}

} // namespace engine
