#include "TermSet.h"

#include "CaseKey.h"
#include "Utf8.h"

#include <hs/hs.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <stdexcept>

namespace engine {
namespace {

struct DatabaseDeleter {
    void operator()(hs_database_t* db) const { hs_free_database(db); }
};
using Database = std::unique_ptr<hs_database_t, DatabaseDeleter>;

struct Pattern {
    std::string bytes;
    unsigned flags;
    unsigned id;
};

// Every byte escaped: the terms are literals, whatever they hold. The regular
// expression compiler is used rather than the literal one, whose 5.4 release can fail
// at scan time (HS_UNKNOWN_ERROR) on long runs of one character next to other terms.
std::string EscapeLiteral(const std::string& bytes) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 4);
    for (unsigned char c : bytes) {
        out += "\\x";
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

Database Compile(const std::vector<Pattern>& patterns, bool singleMatch) {
    std::vector<std::string> escaped;
    std::vector<const char*> exprs;
    std::vector<unsigned> flags, ids;
    for (const Pattern& p : patterns) escaped.push_back(EscapeLiteral(p.bytes));
    for (size_t i = 0; i < patterns.size(); ++i) {
        exprs.push_back(escaped[i].c_str());
        flags.push_back(patterns[i].flags | (singleMatch ? HS_FLAG_SINGLEMATCH : 0u));
        ids.push_back(patterns[i].id);
    }
    hs_database_t* db = nullptr;
    hs_compile_error_t* error = nullptr;
    if (hs_compile_multi(exprs.data(), flags.data(), ids.data(), unsigned(patterns.size()), HS_MODE_STREAM, nullptr,
                         &db, &error) != HS_SUCCESS) {
        const std::string message = error && error->message ? error->message : "unknown error";
        hs_free_compile_error(error);
        throw std::runtime_error("cannot compile the search terms: " + message);
    }
    return Database(db);
}

// A database compiled by the first thread that asks for it.
struct LazyDatabase {
    std::once_flag once;
    Database db;
};

const hs_database_t* CompileOnce(LazyDatabase& lazy, const std::vector<Pattern>& patterns, bool singleMatch) {
    std::call_once(lazy.once, [&] { lazy.db = Compile(patterns, singleMatch); });
    return lazy.db.get();
}

void AppendEscapedByte(std::string& out, uint8_t b) {
    // Lone surrogates never occur in valid text, so an escaped byte can only ever
    // match an escaped byte, and every keyed character starts on a lead byte.
    const uint32_t cp = 0xDC00u + b;
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
}

uint32_t ExpectedLength(uint8_t lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 1;
}

} // namespace

// Compiled on first use: a run needs one kind, and the keyed space of an ASCII list
// only for the rare file that holds a rescue character; compiling is most of the cost
// of starting a search for a long list.
struct TermSet::Databases {
    std::vector<Pattern> patterns[2];  // per space
    LazyDatabase presence[2];
    LazyDatabase lines[2];
};

TermSet::TermSet(std::vector<std::string> terms, bool caseSensitive)
    : terms_(std::move(terms)), caseSensitive_(caseSensitive), dbs_(std::make_unique<Databases>()) {
    const bool caseless = !caseSensitive_;
    std::map<std::string, uint32_t> idOfKey;
    std::vector<std::string> uniqueKeys;
    bool rawPossible = true;
    for (const std::string& term : terms_) {
        foundForms_.push_back(caseless ? UpperCaseText(term) : term);
        const std::string& key = foundForms_.back();
        auto [it, inserted] = idOfKey.emplace(key, uint32_t(uniqueKeys.size()));
        if (inserted) uniqueKeys.push_back(key);
        uniqueOf_.push_back(it->second);

        const bool valid = utf8::IsValid(term);
        const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return uint8_t(c) < 0x80; });
        if (caseSensitive_ ? !valid : !ascii) rawPossible = false;

        LineTerm lt;
        lt.bytes = term;
        lt.keys = KeyChars(term, caseless);
        lt.plainBytes = caseSensitive_ && valid;
        const uint32_t k0 = lt.keys.front();
        if (k0 & utf8::kInvalidByteFlag) {
            lt.firstByte[k0 & 0xFF] = true;
        } else if (caseless) {
            for (uint32_t cp : CodePointsWithUpperKey(k0)) {
                std::string enc;
                utf8::AppendCodePoint(enc, cp);
                lt.firstByte[uint8_t(enc[0])] = true;
            }
        } else {
            lt.firstByte[uint8_t(term[0])] = true;
        }
        lineTerms_.push_back(std::move(lt));
    }
    uniqueCount_ = uniqueKeys.size();
    for (const std::string& key : uniqueKeys) rawLengths_.push_back(key.size());
    termsOfUnique_.resize(uniqueCount_);
    for (uint32_t t = 0; t < uniqueOf_.size(); ++t) termsOfUnique_[uniqueOf_[t]].push_back(t);
    preferred_ = rawPossible ? ScanSpace::Raw : ScanSpace::Keyed;

    std::vector<Pattern> keyed;
    for (uint32_t id = 0; id < uniqueKeys.size(); ++id) {
        std::string enc;
        ToKeyed(reinterpret_cast<const uint8_t*>(uniqueKeys[id].data()), uniqueKeys[id].size(), true, enc);
        keyed.push_back({std::move(enc), 0u, id});
    }
    dbs_->patterns[int(ScanSpace::Keyed)] = std::move(keyed);

    if (preferred_ == ScanSpace::Raw) {
        std::vector<Pattern> raw;
        for (uint32_t id = 0; id < uniqueKeys.size(); ++id)
            raw.push_back({uniqueKeys[id], caseless ? unsigned(HS_FLAG_CASELESS) : 0u, id});
        if (caseless) {
            // Every non-ASCII character whose upper case is an ASCII letter.
            unsigned rescueId = unsigned(uniqueCount_);
            for (uint32_t letter = 'A'; letter <= 'Z'; ++letter) {
                for (uint32_t cp : CodePointsWithUpperKey(letter)) {
                    if (cp < 0x80) continue;
                    std::string enc;
                    utf8::AppendCodePoint(enc, cp);
                    raw.push_back({std::move(enc), 0u, rescueId++});
                }
            }
        }
        dbs_->patterns[int(ScanSpace::Raw)] = std::move(raw);
    }
}

TermSet::~TermSet() = default;

const hs_database* TermSet::presenceDatabase(ScanSpace space) const {
    return CompileOnce(dbs_->presence[int(space)], dbs_->patterns[int(space)], true);
}

const hs_database* TermSet::linesDatabase(ScanSpace space) const {
    return CompileOnce(dbs_->lines[int(space)], dbs_->patterns[int(space)], false);
}

size_t TermSet::ToKeyed(const uint8_t* data, size_t size, bool atEnd, std::string& out) const {
    const bool caseless = !caseSensitive_;
    size_t limit = size;
    if (!atEnd) {
        // Hold back a sequence the buffer may have cut; the next buffer completes it.
        for (size_t back = 1; back <= 3 && back <= size; ++back) {
            const uint8_t b = data[size - back];
            if ((b & 0xC0) == 0x80) continue;
            if (ExpectedLength(b) > back) limit = size - back;
            break;
        }
    }
    const uint8_t* p = data;
    const uint8_t* end = data + limit;
    out.reserve(out.size() + limit + limit / 8);
    while (p < end) {
        const uint8_t b = *p;
        if (b < 0x80) {
            out += char(caseless && b >= 'a' && b <= 'z' ? b - 32 : b);
            ++p;
            continue;
        }
        const utf8::Char c = utf8::Decode(p, data + size);
        if (c.value & utf8::kInvalidByteFlag) {
            AppendEscapedByte(out, b);
        } else if (caseless) {
            utf8::AppendCodePoint(out, UpperKey(c.value));
        } else {
            out.append(reinterpret_cast<const char*>(p), c.length);
        }
        p += c.length;
    }
    return size_t(p - data);
}

} // namespace engine
