#pragma once
#include "engine/SearchEngine.h"

#include <cstddef>
#include <string>
#include <vector>

// One way of running a search whose results the matcher must not change: case, found
// text, and the read buffer (small ones cut terms and lines at buffer ends).
struct SearchMode {
    bool caseSensitive;
    bool showFoundText;
    size_t readBuffer;
};

// Every mode, with the usual read buffer and with `smallBuffer`.
std::vector<SearchMode> EverySearchMode(size_t smallBuffer);

// The name of a mode in a test's name: "CaselessFoundTextSmallBuffers".
std::string SearchModeName(const SearchMode& mode);

// Searches `folder` (no subfolders) for `termsText` in `mode`: the bytes of the results
// file, which is kept beside the folder and removed again. Throws what the search throws.
std::string SearchedText(const std::string& folder, const std::string& termsText, const SearchMode& mode,
                         engine::SearchResult* result = nullptr);
// Runs the search `options` ask for into a results file kept beside `options.folder` and
// removed again: the bytes it held. Throws what the search throws.
std::string SearchedText(engine::SearchOptions options, engine::SearchResult* result = nullptr);
