// The fast engine against the plain reference on arbitrary bytes: input = one byte
// of mode flags, the terms box, a NUL, then the file's content (searched as the text
// after its byte order mark, when it has one).
#include "ReferenceSearch.h"

#include "engine/SearchEngine.h"
#include "engine/TermList.h"
#include "engine/readers/BomText.h"
#include "engine/readers/StringSource.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t flags = data[0];
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const char* nul = static_cast<const char*>(std::memchr(rest, 0, size - 1));
    if (!nul) return 0;
    const std::string termsText(rest, nul);
    const std::string content(nul + 1, reinterpret_cast<const char*>(data + size));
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
    options.resultsFile = Folder() + ".found";
    options.threads = 1 + (flags >> 2 & 1);
    options.limits.readBuffer = 16 + (flags >> 3) * 8;
    options.limits.maxLineInMemory = flags & 0x80 ? 32 : 1 << 20;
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
                                                   options.showFoundText, options.wholeWord);
    if (actual.str() != expected) std::abort();
    return 0;
}
