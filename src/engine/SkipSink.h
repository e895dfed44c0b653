#pragma once
#include "SkipReason.h"

#include <string_view>

namespace engine {

// Where a search reports what it left out, one entry at a time, in the order of the
// results whatever the number of scanning threads: files where the results file would
// hold them, folders (their paths ending in "/") where the walk reached them. Nothing
// is kept in between, so a tree of a million unreadable files costs no memory here.
// Called on the search's own thread.
class SkipSink {
public:
    virtual ~SkipSink() = default;

    virtual void skipped(std::string_view path, SkipReason reason) = 0;
};

} // namespace engine
