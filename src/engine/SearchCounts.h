#pragma once
#include <cstdint>

namespace engine {

// What a search counts as it goes: the files and bytes it has to search, the files it
// has read and the bytes of them searched, and the entries found. The progress a
// display samples and the result a search ends with both carry them.
struct SearchCounts {
    int64_t totalFiles = 0;
    int64_t totalBytes = 0;
    int64_t filesRead = 0;
    int64_t bytesSearched = 0;
    int64_t totalFound = 0;

    // Adds what another search counted, for searches made in turn as one.
    void addCounts(const SearchCounts& other) {
        totalFiles += other.totalFiles;
        totalBytes += other.totalBytes;
        filesRead += other.filesRead;
        bytesSearched += other.bytesSearched;
        totalFound += other.totalFound;
    }
};

} // namespace engine
