#pragma once
#include "FileIdentity.h"

#include <string>
#include <vector>

namespace engine {

// The files a caller writes or keeps beside a search's results: its reports, open, by
// identity (the skipped list, the term report), and its own data, by path (the terms,
// the folders searched, the last search's reports).
struct OwnFiles {
    std::vector<FileIdentity> open;
    std::vector<std::string> paths;
};

// Every file a search must never read, whatever name or link leads there: the results
// file it writes (`results`) and the caller's own files. A search of a tree that holds
// them finds none of them: files that could not be told (unknown identities, paths with
// no regular file) are left out.
std::vector<FileIdentity> NeverReadFiles(const OwnFiles& own, const FileIdentity& results);

} // namespace engine
