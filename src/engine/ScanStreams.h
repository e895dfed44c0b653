#pragma once
#include <utility>
#include <vector>

struct hs_database;
struct hs_scratch;
struct hs_stream;

namespace engine {

// One thread's scan space and streams, shared by every scan of its scanner: one stream
// per database for the scanner's life, reset for each file, since opening and closing
// one per file costs more than scanning a small file.
class ScanStreams {
public:
    ScanStreams() = default;
    ~ScanStreams();
    ScanStreams(const ScanStreams&) = delete;
    ScanStreams& operator=(const ScanStreams&) = delete;

    // A fresh stream for each of `dbs`, valid until the next call.
    const std::vector<hs_stream*>& fresh(const std::vector<const hs_database*>& dbs);
    // Scan space that fits every database a stream was asked for.
    hs_scratch* scratch() const { return scratch_; }

private:
    // A stream of `db` at its start.
    hs_stream* freshStream(const hs_database* db);

    hs_scratch* scratch_ = nullptr;
    std::vector<std::pair<const hs_database*, hs_stream*>> streams_;
    std::vector<hs_stream*> active_;
};

} // namespace engine
