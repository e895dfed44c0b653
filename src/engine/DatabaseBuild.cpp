#include "DatabaseBuild.h"

#include "SearchError.h"

#include <hs/hs.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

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

struct DatabaseBuild::Shared {
    std::shared_ptr<const std::vector<MatcherPattern>> patterns;
    bool singleMatch;
    MatcherLimits limits;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool done = false;
    std::atomic<bool> abandoned{false};
    std::vector<hs_database_t*> owned;
    std::vector<const hs_database_t*> databases;
    std::string error;
    long failedId = -1; // the pattern the compiler refused, when it named one

    ~Shared() {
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
        std::lock_guard lock(mutex);
        owned.push_back(db);
        databases.push_back(db);
        return true;
    }

    void run() {
        try {
            const size_t count = patterns->size();
            const size_t chunk = std::max<size_t>(limits.patternsPerDatabase, 1);
            for (size_t from = 0; from < count && !abandoned; from += chunk)
                if (!compileChunk(from, std::min(count, from + chunk))) break;
        } catch (const std::bad_alloc&) {
            error = "not enough memory for " + std::to_string(patterns->size()) + " patterns";
        }
        std::lock_guard lock(mutex);
        done = true;
        changed.notify_all();
    }
};

DatabaseBuild::DatabaseBuild(Patterns patterns, bool singleMatch, MatcherLimits limits, Describe describe)
    : shared_(std::make_shared<Shared>()),
      makePatterns_(std::move(patterns)),
      describe_(std::move(describe)) {
    shared_->singleMatch = singleMatch;
    shared_->limits = limits;
}

DatabaseBuild::~DatabaseBuild() {
    shared_->abandoned = true;
}

const std::vector<const hs_database_t*>* DatabaseBuild::wait(const StopCheck& stop) const {
    Shared& s = *shared_;
    std::unique_lock lock(s.mutex);
    if (!s.started) {
        s.started = true;
        try {
            s.patterns = makePatterns_();
            // The thread owns what it works on, so a build given up on can finish alone.
            std::thread([shared = shared_] { shared->run(); }).detach();
        } catch (const std::bad_alloc&) {
            s.error = "not enough memory for the search terms";
            s.done = true;
        } catch (const std::system_error& e) {
            s.error = e.what();
            s.done = true;
        }
    }
    while (!s.done) {
        s.changed.wait_for(lock, std::chrono::milliseconds(50));
        if (s.done) break;
        lock.unlock();
        const bool giveUp = stop && stop();
        lock.lock();
        if (giveUp) return nullptr;
    }
    // Named here, where the owner of the terms is alive, never on the building thread.
    if (s.failedId >= 0)
        throw SearchError("cannot compile the search term " + describe_(unsigned(s.failedId)) + ": " + s.error);
    if (!s.error.empty()) throw SearchError("cannot compile the search terms: " + s.error);
    return &s.databases;
}

} // namespace engine
