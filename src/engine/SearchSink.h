#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Where a search reports what it finds, in the order of the results. Without found
// text each term a file holds comes as fileFound then termFound; with it, fileFound
// comes once before the file's lines. Nothing is reported after failed() turns true:
// the search stops there.
class SearchSink {
public:
    virtual ~SearchSink() = default;

    virtual void fileFound(std::string_view path) = 0;
    virtual void termFound(std::string_view term) = 0;
    virtual void lineFound(int64_t lineNumber, std::string_view snippet) = 0;
    // Nothing more can be taken: what was found since could not be kept.
    virtual bool failed() const = 0;
};

} // namespace engine
