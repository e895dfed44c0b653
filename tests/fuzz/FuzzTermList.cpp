// The term list and its compiled form: any terms box becomes terms without line
// ends or blank lines, and compiles.
#include "engine/CaseKey.h"
#include "engine/TermList.h"
#include "engine/TermSet.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> terms = engine::BuildTermList(text);
    for (const std::string& term : terms) {
        if (term.find_first_of("\r\n") != std::string::npos) std::abort();
        if (term.find_first_not_of(' ') == std::string::npos) std::abort();
        // Upper-casing keeps characters one to one.
        if (engine::KeyChars(engine::UpperCaseText(term), false).size() != engine::KeyChars(term, true).size())
            std::abort();
    }
    if (terms.empty() || terms.size() >= 200) return 0;
    const engine::TermSet set(std::move(terms), data[0] & 1);
    // Every database a search may ask for compiles.
    for (const engine::ScanSpace space : {set.preferredSpace(), engine::ScanSpace::Keyed}) {
        set.presenceDatabases(space);
        set.linesDatabases(space);
    }
    return 0;
}
