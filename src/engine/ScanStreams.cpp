/*
 * Keeps Hyperscan streams open between files: the first request for a database opens one, later
 * requests rewind it, and destruction closes them all.
 */
#include "ScanStreams.h"

#include "SearchError.h"

#include <hs/hs.h>

namespace engine {

ScanStreams::~ScanStreams() {
    // With no scratch and no callback, closing drops pending end-of-data matches instead of
    // reporting them.
    for (const auto& [db, stream] : streams_) hs_close_stream(stream, nullptr, nullptr, nullptr);
    hs_free_scratch(scratch_);
}

const std::vector<hs_stream_t*>& ScanStreams::fresh(const std::vector<const hs_database_t*>& dbs) {
    active_.clear();
    for (const hs_database_t* db : dbs) active_.push_back(freshStream(db));
    return active_;
}

hs_stream_t* ScanStreams::freshStream(const hs_database_t* db) {
    for (const auto& [known, stream] : streams_) {
        if (known != db) continue;
        if (hs_reset_stream(stream, 0, nullptr, nullptr, nullptr) != HS_SUCCESS)
            throw SearchError("cannot reset a scan stream");
        return stream;
    }
    // Grows the one shared scratch where this database needs more, so a pointer taken from
    // scratch() earlier may be stale.
    if (hs_alloc_scratch(db, &scratch_) != HS_SUCCESS) throw SearchError("cannot allocate scan space");
    hs_stream_t* stream = nullptr;
    if (hs_open_stream(db, 0, &stream) != HS_SUCCESS) throw SearchError("cannot open a scan stream");
    streams_.emplace_back(db, stream);
    return stream;
}

} // namespace engine
