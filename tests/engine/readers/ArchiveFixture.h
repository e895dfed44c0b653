#pragma once
#include <string>
#include <vector>

// Archives and compressed files written by libarchive for the tests.
struct Member {
    std::string path;
    std::string data;
    bool encrypted = false; // only for MakeStoredZip
};

enum class Container { Zip, StoredZip, SevenZip, Tar, Single };

// The bytes of an archive of `members`; `filter` names a compression over the whole
// ("gzip", "bzip2", "xz", "zstd", "lzma"; needed for Single, which takes one member), and
// a `passphrase` encrypts every zip member.
// A zip of stored members written by hand, so that some can be marked encrypted (their
// data then stands behind a 12-byte header no password opens).
std::string MakeStoredZip(const std::vector<Member>& members);

std::string MakeArchive(Container container, const std::vector<Member>& members, const char* filter = nullptr,
                        const char* passphrase = nullptr);
