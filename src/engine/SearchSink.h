#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Where a search reports what it finds, in the order of the results. Without found
// text each term a file holds comes as fileFound then termFound; with it, fileFound
// comes once before a text's lines, and textHolds follows for each unique term the
// text holds. Terms are named by their line in the list (`term`) or their unique id,
// so that what is counted can follow what is kept. Nothing is reported after failed()
// turns true: the search stops there.
class SearchSink {
public:
    // Where an entry ends among everything reported, as fileFound tells it.
    using Mark = uint64_t;

    virtual ~SearchSink() = default;

    virtual Mark fileFound(std::string_view path) = 0;
    virtual void termFound(std::string_view text, size_t term) = 0;
    virtual void lineFound(int64_t lineNumber, std::string_view snippet, size_t term) = 0;
    // The text whose entry ends at `entry` holds unique term `id`, with lines or without
    // (a term under an earlier hit's snippet has none there). Told once per text and term.
    virtual void textHolds(uint32_t id, Mark entry) = 0;
    // Nothing more can be taken: what was found since could not be kept. Any thread.
    virtual bool failed() const = 0;
};

} // namespace engine
