#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct hs_database;

namespace engine {

// One literal for the matcher: its bytes, its matcher flags and the id it reports.
struct MatcherPattern {
    std::string bytes;
    unsigned flags;
    unsigned id;
};

// The compiled databases of a pattern list, built on a thread of their own so that
// whoever waits can give up at once: the matcher's compiler cannot be interrupted
// and takes minutes for a list of millions. The list is compiled in chunks, each its
// own database, because the compiler needs a few kilobytes per pattern while it runs
// and a chunk bounds that; an abandoned build stops after the chunk it is in and
// frees everything it made.
class DatabaseBuild {
public:
    // Asked while waiting; true gives up the wait.
    using StopCheck = std::function<bool()>;
    // Names the pattern of an id in a refusal.
    using Describe = std::function<std::string(unsigned id)>;

    // Makes the pattern list when the build starts, on the waiting thread.
    using Patterns = std::function<std::shared_ptr<const std::vector<MatcherPattern>>()>;

    // A pattern longer than `prefix` bytes is compiled as its prefix, and reports every
    // match of it even where `singleMatch` asks for the first only: the first may not
    // be followed by the rest.
    DatabaseBuild(Patterns patterns, bool singleMatch, size_t prefix, Describe describe);
    // Abandons a build still running; it ends on its own after its current chunk.
    ~DatabaseBuild();
    DatabaseBuild(const DatabaseBuild&) = delete;
    DatabaseBuild& operator=(const DatabaseBuild&) = delete;

    // The databases, once built: each pattern is in exactly one. Starts the build on
    // the first call. nullptr when `stop` said to give up first; throws what the
    // compiler refused, the same for every caller.
    const std::vector<const hs_database*>* wait(const StopCheck& stop) const;

    // Patterns per database.
    static constexpr size_t kChunk = 100000;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    Patterns makePatterns_;
    Describe describe_;
};

} // namespace engine
