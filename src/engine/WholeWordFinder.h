#pragma once
#include "TermFinder.h"

#include <string>

namespace engine {

class ScanStreams;

// What literal terms a text holds as whole words, judged at each match the matcher
// reports: where a literal occurs never depends on its line, so the characters just
// before and after it decide, wherever the buffers cut the text. A term once held is
// passed over, and the scan ends as soon as every term is held. The characters are
// judged in the text the matcher scans: a keyed character is a word character exactly
// when the one it stands for is (upper case keeps letters, marks, digits and connectors
// what they are, and an escaped byte, like the byte, is none), and so is a folded one.
class WholeWordFinder final : public TermFinder {
public:
    // Whether it can decide for `terms`: whole words of literal terms, none of them found
    // by a prefix only; the rest are decided on lines.
    static bool Serves(const TermSet& terms);

    // `buffer` and `keyed` are the scanner's read buffer and converted text; `readSize` is
    // what one read fills at most.
    WholeWordFinder(const TermSet& terms, ScanStreams& streams, std::vector<uint8_t>& buffer, size_t readSize,
                    std::string& keyed);

    Status holds(ScanInput& input, size_t prefilled, std::vector<uint32_t>& found, const FileScanner::AbortCheck& abort,
                 const ScanProgress& progress) override;

    // An occurrence whose bytes after it were still to come when it was reported.
    struct Pending {
        uint64_t start;
        uint64_t end;
        uint32_t id;
    };

private:
    // `fold`: the text with the characters that upper-case to ASCII letters folded into them.
    Status scan(ScanInput& input, size_t prefilled, bool fold, std::vector<uint32_t>& found, bool& rescue,
                const FileScanner::AbortCheck& abort, const ScanProgress& progress);

    const TermSet& terms_;
    ScanSpace space_;
    ScanStreams& streams_;
    std::vector<uint8_t>& buffer_;
    size_t readSize_;
    std::string& keyed_;
    // The text's last bytes before the buffer being scanned: enough for the characters
    // before an occurrence that starts in an earlier buffer, and after one that ends
    // near a buffer's end.
    size_t edgeBytes_ = 0;
    std::vector<uint8_t> edge_;
    std::vector<uint8_t> window_; // an occurrence and its neighbours, copied across a buffer edge
    std::vector<Pending> pending_;
    // Marks per unique id, kept from file to file and cleared by what was found.
    std::vector<uint8_t> held_;
    std::vector<uint32_t> lengths_; // of a match, per unique id
};

} // namespace engine
