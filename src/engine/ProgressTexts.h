#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The texts of the progress window, as functions of the counters, so the window and
// the command line show the same words.
namespace engine {

// "Total Files: 2,000 (1,234,567 bytes)" while the tree is counted.
std::string CountingText(int64_t files, int64_t bytes, std::string_view sep);
// "Reading File: 12 of 2,500".
std::string ReadingFileText(int64_t filesRead, int64_t totalFiles, std::string_view sep);
// "Total KBytes Searched: 12 of 2,500" (a KByte is 1000 bytes).
std::string KBytesText(int64_t bytesSearched, int64_t totalBytes, std::string_view sep);
// Whole percent searched; keeps `previous` when there is nothing to divide by.
int PercentDone(int64_t bytesSearched, int64_t totalBytes, int previous);
// "< 1% Complete" or "45% Complete".
std::string PercentText(int percent);
// The caption of the progress window: "Search 45% Complete".
std::string SearchCaption(int percent);
// The total line: KBytes text, " (", percent text, ")".
std::string TotalCompleteText(int64_t bytesSearched, int64_t totalBytes, int percent, std::string_view sep);
// "Examining Line: 5,000 of 10,001" of a long file scanned line by line.
std::string ExaminingLineText(int64_t lineNumber, int64_t lineCount, std::string_view sep);

} // namespace engine
