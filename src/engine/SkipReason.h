#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace engine {

// Why a search left a file or folder out, or read less of it than it holds.
enum class SkipReason {
    PermissionDenied, // the file could not be opened for reading
    Vanished,         // gone between the listing and the reading
    ChangedType,      // no longer a regular file (a folder, FIFO, device) when opened
    ReadError,        // the system failed a read part-way through
    FolderNotListed,  // a folder whose files could not be listed
    KernelFileSystem, // proc, sys and the like: left out on purpose
    BytesOnly,        // a document that gave no text: read as plain bytes instead
    // A document, compressed file or archive, or a text inside one, that ended early;
    // what came out before and after it was searched, and a file none of whose text
    // came out was searched as plain bytes.
    Encrypted,      // needs a password
    Damaged,        // damaged or cut short
    OverSizeBudget, // would expand past the limits of one file
    OverDiskBudget, // its temporary copy would pass the search's disk budget
    NestedTooDeep,  // a container too deep inside others: searched as plain bytes
    RefusedXml,     // an XML part refused on purpose (an entity loop)
};
constexpr size_t kSkipReasonCount = 13;

// The reason as the skipped list writes it. Short, and never changed: scripts read it.
std::string_view SkipReasonText(SkipReason reason);

// Why a file could not be opened, from the system's error number.
SkipReason FileSkipReason(int errorNumber);
// Why a folder could not be opened, from the system's error number.
SkipReason FolderSkipReason(int errorNumber);

// How many entries were left out, by reason.
struct SkipCounts {
    std::array<int64_t, kSkipReasonCount> byReason{};

    void add(SkipReason reason) { ++byReason[size_t(reason)]; }
    int64_t of(SkipReason reason) const { return byReason[size_t(reason)]; }
    int64_t total() const;
};

} // namespace engine
