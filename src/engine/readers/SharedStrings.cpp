/*
 * Loads the string table in document order, so that a cell's index picks its entry. load pulls XML
 * events from the part, gathers the text of t elements and closes an entry at the end of each si,
 * while a running total is held against the byte limit.
 */
#include "SharedStrings.h"

#include "XmlReader.h"

namespace engine::readers {
namespace {

bool OverBudget(uint64_t maxBytes, Trouble& why) {
    why = {"", Cause::OverSizeBudget, "shared strings larger than " + std::to_string(maxBytes) + " bytes"};
    return false;
}

} // namespace

// After a failure the entries finished so far stay and can still be looked up.
bool SharedStrings::load(TextSource& part, uint64_t maxBytes, Trouble& why) {
    XmlReader xml(part);
    std::string current;
    uint64_t total = 0;
    int phonetic = 0;
    bool inText = false;
    for (;;) {
        switch (xml.next()) {
        case XmlReader::Event::Start:
            // Phonetic readings (rPh) repeat a string's sound, not its text.
            if (xml.name() == "rPh") ++phonetic;
            if (xml.name() == "t") inText = phonetic == 0;
            break;
        case XmlReader::Event::End:
            if (xml.name() == "rPh" && phonetic > 0) --phonetic;
            if (xml.name() == "t") inText = false;
            if (xml.name() == "si") {
                // Millions of empty strings cost memory too, not only their text.
                total += sizeof(std::string);
                if (total > maxBytes) return OverBudget(maxBytes, why);
                // Pushed even when empty, since leaving one out would shift the index of each
                // string after it.
                strings_.push_back(std::move(current));
                current.clear();
            }
            break;
        case XmlReader::Event::Text:
            if (!inText) break;
            total += xml.text().size();
            if (total > maxBytes) return OverBudget(maxBytes, why);
            // A string with mixed formatting comes as several t elements; they join here into one
            // entry.
            current += xml.text();
            break;
        case XmlReader::Event::Done: return true;
        case XmlReader::Event::Error: why = {"", xml.errorCause(), xml.error()}; return false;
        }
    }
}

const std::string& SharedStrings::at(size_t index) const {
    static const std::string none;
    return index < strings_.size() ? strings_[index] : none;
}

} // namespace engine::readers
