// The fast engine against the plain reference on arbitrary bytes: input = two bytes
// of mode flags, the terms box, a NUL, then the file's content (searched as the text
// after its byte order mark, when it has one). With terms as patterns, the terms box
// and the content are recipes instead: arbitrary patterns would meet where the two
// matchers' syntax and case folding differ, and arbitrary bytes where the matcher's
// results on text that is not UTF-8 are not defined.
#include "PatternTerms.h"
#include "ReferenceSearch.h"

#include "engine/SearchEngine.h"
#include "engine/TermList.h"
#include "engine/readers/BomText.h"
#include "engine/readers/StringSource.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

std::string Folder() {
    static const std::string folder = [] {
        std::string tmpl = "/tmp/trawlix-fuzz-XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        return tmpl;
    }();
    return folder;
}

// The text the engine searches in a file: after a byte order mark, and UTF-16 decoded.
// The decoding has a fuzzer of its own; this one compares the matching and the lines.
std::string SearchedText(const std::string& content) {
    engine::readers::StringSource bytes(content);
    engine::readers::BomText text(bytes);
    std::string all(4096, '\0');
    size_t have = 0;
    while (const size_t got = text.read(all.data() + have, all.size() - have)) {
        have += got;
        if (have == all.size()) all.resize(all.size() * 2);
    }
    all.resize(have);
    return all;
}

// Text of the pieces both matchers read alike: each byte picks a piece. In a file's text a
// high byte repeats it, which makes long lines and repeated hits; in a pattern's piece
// there are no line ends, and no repeats: a long pattern only makes the matcher's
// compiler take seconds.
std::string PiecesText(std::string_view recipe, bool forPattern) {
    const std::vector<std::string>& pieces = pattern_terms::Pieces();
    std::string text;
    for (const char c : recipe) {
        const uint8_t b = uint8_t(c);
        const std::string& piece = pieces[b % pieces.size()];
        if (forPattern && piece.find_first_of("\r\n") != std::string::npos) continue;
        const size_t repeat = b >= 0xE0 && !forPattern ? 1 + (b & 0x1F) * 4 : 1;
        for (size_t r = 0; r < repeat; ++r) text += piece;
    }
    return text;
}

// One pattern per line of the recipe: its first byte picks the way it is made and how
// many of the following bytes make its piece; the rest make the other alternative.
std::string PatternsText(std::string_view recipe) {
    std::string text;
    for (size_t from = 0; from < recipe.size();) {
        size_t end = recipe.find('\n', from);
        if (end == std::string_view::npos) end = recipe.size();
        const std::string_view line = recipe.substr(from, end - from);
        from = end + 1;
        if (line.size() < 2) continue;
        const uint8_t way = uint8_t(line[0]);
        const size_t pieceBytes = std::min<size_t>(1 + (way >> 4), line.size() - 1);
        std::string piece = PiecesText(line.substr(1, pieceBytes), true);
        std::string other = PiecesText(line.substr(1 + pieceBytes), true);
        // A list keeps no line of spaces alone, and an empty alternative matches nothing.
        if (piece.find_first_not_of(' ') == std::string::npos) piece = "a";
        if (other.empty()) other = "b";
        text += pattern_terms::Made(way, piece, other) + (way & 8 ? "\r\n" : "\n");
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint8_t flags = data[0];
    const bool patterns = data[1] & 1;
    const char* rest = reinterpret_cast<const char*>(data + 2);
    const char* nul = static_cast<const char*>(std::memchr(rest, 0, size - 2));
    if (!nul) return 0;
    const std::string_view termsPart(rest, size_t(nul - rest));
    const std::string_view contentPart(nul + 1, size_t(reinterpret_cast<const char*>(data + size) - nul - 1));
    const std::string termsText = patterns ? PatternsText(termsPart) : std::string(termsPart);
    const std::string content = patterns ? PiecesText(contentPart, false) : std::string(contentPart);
    const std::vector<std::string> terms = engine::BuildTermList(termsText);
    if (terms.empty() || terms.size() > 50) return 0;

    const std::string file = Folder() + "/input.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;

    engine::SearchOptions options;
    options.folder = Folder();
    options.termsText = termsText;
    options.caseSensitive = flags & 1;
    options.showFoundText = flags & 2;
    // Shares its bit with the buffer size and the matcher prefix: every pairing still comes up.
    options.wholeWord = flags & 0x20;
    options.patterns = patterns;
    options.resultsFile = Folder() + ".found";
    options.threads = 1 + (flags >> 2 & 1);
    options.limits.readBuffer = 16 + (flags >> 3) * 8;
    // Patterns are matched on a line too long to hold only as far as it is held.
    options.limits.maxLineInMemory = flags & 0x80 && !patterns ? 32 : 1 << 20;
    options.limits.recordBuffer = flags & 0x40 ? 64 : 1 << 20;
    // A matcher prefix of a few bytes makes long terms of most, confirmed after the
    // prefix; a database per few terms makes several databases scan each buffer.
    if (flags & 0x10) {
        options.limits.matcher.prefix = 1 + (flags >> 5 & 3);
        options.limits.matcher.patternsPerDatabase = 1 + (flags >> 3 & 3);
    }
    engine::ProgressCounters progress;
    engine::CancelGate gate;
    engine::SearchEngine(progress, gate).run(options);

    std::ifstream in(options.resultsFile, std::ios::binary);
    std::ostringstream actual;
    actual << in.rdbuf();
    const std::string expected = reference::Search({{file, SearchedText(content)}}, terms, options.caseSensitive,
                                                   options.showFoundText, options.wholeWord, options.patterns);
    if (actual.str() != expected) std::abort();
    return 0;
}
