/*
 * Builds the progress strings from the counters passed in and keeps no state between calls. The
 * caption and the total line take a finished percent, so PercentDone has to run before them.
 * Counters are grouped with the caller's separator, while percents are printed plain.
 */
#include "ProgressTexts.h"

#include "GroupedNumbers.h"

namespace engine {

std::string CountingText(int64_t files, int64_t bytes, std::string_view sep) {
    return "Total Files: " + FormatGrouped(files, sep) + " (" + FormatGrouped(bytes, sep) + " bytes)";
}

std::string ReadingFileText(int64_t filesRead, int64_t totalFiles, std::string_view sep) {
    return "Reading File: " + FormatGrouped(filesRead, sep) + " of " + FormatGrouped(totalFiles, sep);
}

std::string KBytesText(int64_t bytesSearched, int64_t totalBytes, std::string_view sep) {
    return "Total KBytes Searched: " + FormatGrouped(double(bytesSearched) / 1000.0, sep) + " of " +
           FormatGrouped(double(totalBytes) / 1000.0, sep);
}

int PercentDone(int64_t bytesSearched, int64_t totalBytes, int previous) {
    // Dividing by a zero total would give NaN or infinity, whose conversion to int is undefined.
    if (totalBytes == 0) return previous;
    // The fraction is cut off, not rounded: 999 of 1,000 bytes gives 99, and 5 of 1,000 gives 0,
    // which PercentText words as "< 1%".
    return int(double(bytesSearched) / double(totalBytes) * 100.0);
}

std::string PercentText(int percent) {
    return percent == 0 ? std::string("< 1% Complete") : std::to_string(percent) + "% Complete";
}

std::string SearchCaption(int percent) {
    return "Search " + PercentText(percent);
}

std::string TotalCompleteText(int64_t bytesSearched, int64_t totalBytes, int percent, std::string_view sep) {
    return KBytesText(bytesSearched, totalBytes, sep) + " (" + PercentText(percent) + ")";
}

std::string ExaminingLineText(int64_t lineNumber, int64_t lineCount, std::string_view sep) {
    return "Examining Line: " + FormatGrouped(lineNumber, sep) + " of " + FormatGrouped(lineCount, sep);
}

} // namespace engine
