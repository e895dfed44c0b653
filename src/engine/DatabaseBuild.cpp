#include "DatabaseBuild.h"

#include "DetachedWork.h"
#include "SearchError.h"

#include <hs/hs.h>

#include <algorithm>
#include <atomic>
#include <new>

namespace engine {
namespace {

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

} // namespace

// What a build makes, owned by its work so that a build given up on can finish alone.
struct DatabaseBuild::Built {
    std::shared_ptr<const std::vector<MatcherPattern>> patterns;
    bool singleMatch;
    MatcherLimits limits;
    std::vector<hs_database_t*> owned;
    std::vector<const hs_database_t*> databases;
    std::string error;
    long failedId = -1; // the pattern the compiler refused, when it named one

    ~Built() {
        for (hs_database_t* db : owned) hs_free_database(db);
    }

    // Compiles patterns [from, to) into one more database; false with `error` set
    // when the compiler refuses.
    bool compileChunk(size_t from, size_t to) {
        std::vector<std::string> escaped;
        std::vector<const char*> exprs;
        std::vector<unsigned> flags, ids;
        escaped.reserve(to - from);
        for (size_t i = from; i < to; ++i) {
            const MatcherPattern& p = (*patterns)[i];
            const bool cut = p.literal && p.bytes.size() > limits.prefix;
            escaped.push_back(!p.literal ? p.bytes : EscapeLiteral(cut ? p.bytes.substr(0, limits.prefix) : p.bytes));
            flags.push_back(p.flags | (singleMatch && !cut ? HS_FLAG_SINGLEMATCH : 0u));
            ids.push_back(p.id);
        }
        for (const std::string& e : escaped) exprs.push_back(e.c_str());
        hs_database_t* db = nullptr;
        hs_compile_error_t* compileError = nullptr;
        if (hs_compile_multi(exprs.data(), flags.data(), ids.data(), unsigned(exprs.size()), HS_MODE_STREAM, nullptr,
                             &db, &compileError) != HS_SUCCESS) {
            const std::string message = compileError && compileError->message ? compileError->message : "unknown error";
            const int which = compileError ? compileError->expression : -1;
            hs_free_compile_error(compileError);
            if (which >= 0) failedId = long(ids[size_t(which)]);
            error = message;
            return false;
        }
        owned.push_back(db);
        databases.push_back(db);
        return true;
    }

    void run(const std::atomic<bool>& abandoned) {
        try {
            const size_t count = patterns->size();
            const size_t chunk = std::max<size_t>(limits.patternsPerDatabase, 1);
            for (size_t from = 0; from < count && !abandoned; from += chunk)
                if (!compileChunk(from, std::min(count, from + chunk))) break;
        } catch (const std::bad_alloc&) {
            error = "not enough memory for " + std::to_string(patterns->size()) + " patterns";
        }
    }
};

DatabaseBuild::DatabaseBuild(Patterns patterns, bool singleMatch, MatcherLimits limits, Describe describe)
    : built_(std::make_shared<Built>()),
      makePatterns_(std::move(patterns)),
      describe_(std::move(describe)) {
    built_->singleMatch = singleMatch;
    built_->limits = limits;
}

DatabaseBuild::~DatabaseBuild() = default;

const std::vector<const hs_database_t*>* DatabaseBuild::wait(const StopCheck& stop) const {
    DetachedWork* work = nullptr;
    {
        std::lock_guard lock(startMutex_);
        if (!work_ && startError_.empty()) {
            try {
                built_->patterns = makePatterns_();
                work_ = std::make_unique<DetachedWork>(
                    [built = built_](const std::atomic<bool>& abandoned) { built->run(abandoned); });
            } catch (const std::bad_alloc&) {
                startError_ = "not enough memory for the search terms";
            }
        }
        work = work_.get();
    }
    if (!work) throw SearchError("cannot compile the search terms: " + startError_);
    if (!work->wait(stop)) return nullptr;
    const Built& b = *built_;
    // Named here, where the owner of the terms is alive, never on the building thread.
    if (b.failedId >= 0)
        throw SearchError("cannot compile the search term " + describe_(unsigned(b.failedId)) + ": " + b.error);
    if (!b.error.empty()) throw SearchError("cannot compile the search terms: " + b.error);
    return &b.databases;
}

} // namespace engine
