#pragma once
#include "DetachedWork.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

struct hs_database;

namespace engine {

// How a pattern list is given to the matcher.
struct MatcherLimits {
    // The matcher refuses patterns of about 4,000 bytes and more, and long literals
    // make its stream state grow: a longer pattern is compiled as its first this many
    // bytes, and every match of that prefix must be confirmed against the rest.
    size_t prefix = 1024;
    // Patterns per database: the compiler needs a few kilobytes per pattern while it
    // runs, and a chunk bounds that; each database costs a pass over the text.
    size_t patternsPerDatabase = 100000;
};

// One literal for the matcher: its bytes, its matcher flags and the id it reports; or,
// not `literal`, a regular expression in the matcher's syntax, compiled as it is.
struct MatcherPattern {
    std::string bytes;
    unsigned flags;
    unsigned id;
    bool literal = true;
};

// The compiled databases of a pattern list, built on a thread of their own so that
// whoever waits can give up at once: the matcher's compiler cannot be interrupted
// and takes minutes for a list of millions. The list is compiled in chunks, each its
// own database; an abandoned build stops after the chunk it is in and frees
// everything it made.
class DatabaseBuild {
public:
    // Asked while waiting; true gives up the wait.
    using StopCheck = std::function<bool()>;
    // Names the pattern of an id in a refusal.
    using Describe = std::function<std::string(unsigned id)>;

    // Makes the pattern list when the build starts, on the waiting thread.
    using Patterns = std::function<std::shared_ptr<const std::vector<MatcherPattern>>()>;

    // A pattern longer than the limits' prefix is compiled as its prefix, and reports
    // every match of it even where `singleMatch` asks for the first only: the first
    // may not be followed by the rest.
    DatabaseBuild(Patterns patterns, bool singleMatch, MatcherLimits limits, Describe describe);
    // Abandons a build still running; it ends on its own after its current chunk.
    ~DatabaseBuild();
    DatabaseBuild(const DatabaseBuild&) = delete;
    DatabaseBuild& operator=(const DatabaseBuild&) = delete;

    // The databases, once built: each pattern is in exactly one. Starts the build on
    // the first call. nullptr when `stop` said to give up first; throws what the
    // compiler refused, the same for every caller.
    const std::vector<const hs_database*>* wait(const StopCheck& stop) const;

private:
    struct Built;
    std::shared_ptr<Built> built_;
    Patterns makePatterns_;
    Describe describe_;
    mutable std::mutex startMutex_;
    mutable std::unique_ptr<DetachedWork> work_; // made by the first wait
    mutable std::string startError_;
};

} // namespace engine
