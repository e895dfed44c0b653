#pragma once
#include <string>

namespace engine::readers {

// Why a reader ended a text, a member or a whole file early, in the few kinds a user
// can act on; the detail says more.
enum class Cause {
    Damaged,        // damaged or cut short: what the format says is not there
    Encrypted,      // needs a password
    OverSizeBudget, // would expand past the file's budget (total or ratio)
    OverDiskBudget, // its temporary copy would pass the search's disk budget
    NestedTooDeep,  // a container inside too many others: its bytes were searched as they are
    RefusedXml,     // an XML part refused on purpose (an entity loop)
    ReaderError,    // the reader itself failed (no temporary file, no memory)
    Cancelled,      // the search was cancelled
};

// One early end inside a file: where (the text's path inside the file, "" for the
// file itself), what kind, and the reader's own words.
struct Trouble {
    std::string label;
    Cause cause;
    std::string detail;
};

} // namespace engine::readers
