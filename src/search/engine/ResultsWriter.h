#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Writes the results file: entries of a separator line " " and a path line, then a
// found line or line records, every line ending in CR LF. Buffered; a failed write is
// remembered (the search goes on and reports it at the end) and never throws.
class ResultsWriter {
public:
    explicit ResultsWriter(std::string groupSeparator);
    ~ResultsWriter();
    ResultsWriter(const ResultsWriter&) = delete;
    ResultsWriter& operator=(const ResultsWriter&) = delete;

    // Deletes any file at path and creates it anew, empty.
    bool create(const std::string& path);
    // Like create, but only once something is written or the writer is closed, so
    // that abandon() can leave an old file untouched.
    void createOnFirstWrite(const std::string& path);
    // Drops everything: nothing is created, nothing written.
    void abandon();
    // Writes to an already open descriptor (standard output); it is not closed.
    void attach(int fd);

    void entryHead(std::string_view path);
    void foundLine(std::string_view term);
    void lineRecord(int64_t lineNumber, std::string_view snippet);

    // Flushes and closes; false when anything could not be written.
    bool close();
    bool failed() const { return !error_.empty(); }
    // Why writing failed, empty when it did not.
    const std::string& error() const { return error_; }

private:
    void put(std::string_view bytes);
    void flush();
    void fail(const std::string& what);

    std::string separator_;
    std::string buffer_;
    std::string path_;
    int fd_ = -1;
    bool owned_ = false;
    bool deferred_ = false;
    std::string error_;
};

// The line record as written: "  Line: 1,234", padded to the next 14-character print
// zone, then the snippet.
std::string FormatLineRecord(int64_t lineNumber, std::string_view snippet, std::string_view separator);

} // namespace engine
