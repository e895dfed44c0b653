#pragma once
#include <string>
#include <vector>

// Archives and compressed files written by libarchive for the tests.
struct Member {
    std::string path;
    std::string data;
};

enum class Container { Zip, StoredZip, SevenZip, Tar, Single };

// The bytes of an archive of `members`; `filter` names a compression over the whole
// ("gzip", "bzip2", "xz", "zstd"; needed for Single, which takes one member), and a
// `passphrase` encrypts zip members.
std::string MakeArchive(Container container, const std::vector<Member>& members, const char* filter = nullptr,
                        const char* passphrase = nullptr);
