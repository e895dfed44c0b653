/*
 * Runs one search under a chosen mode and gives back the bytes it wrote, so that tests can compare
 * modes. The overload taking a mode turns it into options and hands them to the other, which runs
 * the engine and removes the results file.
 */
#include "SearchModes.h"

#include "TestFolder.h"

#include <cstdio>

std::vector<SearchMode> EverySearchMode(size_t smallBuffer) {
    std::vector<SearchMode> modes;
    for (const size_t buffer : {size_t(1) << 20, smallBuffer})
        for (const bool showFoundText : {false, true})
            for (const bool caseSensitive : {false, true}) modes.push_back({caseSensitive, showFoundText, buffer});
    return modes;
}

std::string SearchModeName(const SearchMode& mode) {
    // The suffix depends on the buffer size alone: a smallBuffer of 4096 or more would give two
    // modes the same name.
    return std::string(mode.caseSensitive ? "CaseSensitive" : "Caseless") +
           (mode.showFoundText ? "FoundText" : "FoundTerms") + (mode.readBuffer < 4096 ? "SmallBuffers" : "");
}

std::string SearchedText(const std::string& folder, const std::string& termsText, const SearchMode& mode,
                         engine::SearchResult* result) {
    engine::SearchOptions options;
    options.folder = folder;
    options.termsText = termsText;
    options.caseSensitive = mode.caseSensitive;
    options.showFoundText = mode.showFoundText;
    options.limits.readBuffer = mode.readBuffer;
    return SearchedText(std::move(options), result);
}

std::string SearchedText(engine::SearchOptions options, engine::SearchResult* result) {
    // Replaces any resultsFile the caller set. A folder ending in a slash would put the file
    // inside it, not beside it.
    options.resultsFile = options.folder + ".found";
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    const engine::SearchResult ended = engine::SearchEngine(progress, gate).run(options);
    if (result) *result = ended;
    std::string text = ReadFile(options.resultsFile);
    std::remove(options.resultsFile.c_str());
    return text;
}
