#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// The words a search says to the user, shared by the window program and the command
// line so both say exactly the same. Line breaks inside a message are single CRs.
namespace engine::messages {

inline constexpr std::string_view kNoSearchTermsFound = "No Search Terms Found";
inline constexpr std::string_view kNoFilesFound = "No files found";
inline constexpr std::string_view kNoTermsFoundTitle = "No Terms Found";
inline constexpr std::string_view kNoTermsWereFound = "No search terms were found.";
inline constexpr std::string_view kSearchAborted = "Search process aborted";
inline constexpr std::string_view kSearchAbortedTitle = "Process Aborted";
inline constexpr std::string_view kCancelQuestion = "This will cancel all progress.  Are you sure?";
inline constexpr std::string_view kCancelTitle = "Cancel";
inline constexpr std::string_view kViewResultsQuestion = "Terms were found.  View/Edit results now?";
inline constexpr std::string_view kViewResultsTitle = "View Results";

// "No search terms were found.", two breaks, then the files and bytes searched.
std::string NoTermsFoundSummary(int64_t filesSearched, int64_t bytesSearched, std::string_view sep);

} // namespace engine::messages
