/*
 * Builds the closing message of a search that found nothing; the doubled CR leaves an empty line
 * before the counts.
 */
#include "SearchMessages.h"

#include "GroupedNumbers.h"

namespace engine::messages {

std::string NoTermsFoundSummary(int64_t filesSearched, int64_t bytesSearched, std::string_view sep) {
    return std::string(kNoTermsWereFound) + "\r\rFiles Searched: " + FormatGrouped(filesSearched, sep) +
           "\rBytes Searched: " + FormatGrouped(bytesSearched, sep);
}

} // namespace engine::messages
