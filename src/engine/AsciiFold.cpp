#include "AsciiFold.h"

#include "CaseKey.h"
#include "Utf8.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace engine {
namespace {

struct FoldChar {
    std::string bytes; // its UTF-8 form
    char letter;
};

struct FoldTable {
    std::vector<FoldChar> chars;
    std::string leads;  // the first bytes of chars, each once
    size_t longest = 0; // bytes of the longest of chars
};

const FoldTable& Table() {
    static const FoldTable table = [] {
        FoldTable t;
        for (uint32_t letter = 'A'; letter <= 'Z'; ++letter) {
            for (uint32_t cp : CodePointsWithUpperKey(letter)) {
                if (cp < 0x80) continue;
                FoldChar c{{}, char(letter)};
                utf8::AppendCodePoint(c.bytes, cp);
                if (t.leads.find(c.bytes[0]) == std::string::npos) t.leads += c.bytes[0];
                t.longest = std::max(t.longest, c.bytes.size());
                t.chars.push_back(std::move(c));
            }
        }
        return t;
    }();
    return table;
}

// The first byte in [p, end) that may start a folded character, or end.
const uint8_t* NextLead(const uint8_t* p, const uint8_t* end, const std::string& leads) {
    const uint8_t* best = end;
    for (char lead : leads) {
        const void* at = std::memchr(p, uint8_t(lead), size_t(best - p));
        if (at) best = static_cast<const uint8_t*>(at);
    }
    return best;
}

// The folded character whose bytes start at p and end by `end`, if any.
const FoldChar* FoldAt(const uint8_t* p, const uint8_t* end, const FoldTable& table) {
    for (const FoldChar& c : table.chars)
        if (size_t(end - p) >= c.bytes.size() && std::memcmp(p, c.bytes.data(), c.bytes.size()) == 0) return &c;
    return nullptr;
}

// How many bytes at the end of data begin a folded character the next buffer may complete.
size_t CutTail(const uint8_t* data, size_t size, const FoldTable& table) {
    for (size_t back = std::min(size, table.longest - 1); back > 0; --back) {
        const uint8_t* tail = data + size - back;
        for (const FoldChar& c : table.chars)
            if (c.bytes.size() > back && std::memcmp(tail, c.bytes.data(), back) == 0) return back;
    }
    return 0;
}

} // namespace

size_t FoldToAsciiLetters(const uint8_t* data, size_t size, bool atEnd, std::string& out) {
    const FoldTable& table = Table();
    const size_t limit = atEnd ? size : size - CutTail(data, size, table);
    const uint8_t* p = data;
    const uint8_t* end = data + limit;
    out.reserve(out.size() + limit);
    while (p < end) {
        // A lead byte always starts a character, so these need no decoding from the start.
        const uint8_t* lead = NextLead(p, end, table.leads);
        out.append(reinterpret_cast<const char*>(p), size_t(lead - p));
        if (lead == end) break;
        if (const FoldChar* c = FoldAt(lead, end, table)) {
            out += c->letter;
            p = lead + c->bytes.size();
        } else {
            out += char(*lead);
            p = lead + 1;
        }
    }
    return limit;
}

} // namespace engine
