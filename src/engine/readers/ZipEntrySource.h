#pragma once
#include "TextSource.h"
#include "ZipIndex.h"

#include <cstdint>
#include <memory>
#include <string>

typedef struct z_stream_s z_stream;

namespace engine::readers {

class ReadBudget;

// The data of one zip member found through a ZipIndex, stored or deflated, read from
// where it lies and counted against the file's budget.
class ZipEntrySource : public TextSource {
public:
    // `fd` and `budget` must outlive the source.
    ZipEntrySource(int fd, const ZipIndex::Entry& entry, ReadBudget& budget);
    ~ZipEntrySource() override;
    size_t read(char* buf, size_t n) override;

private:
    size_t readPacked(char* buf, size_t n);

    int fd_;
    ReadBudget& budget_;
    uint64_t at_ = 0;   // where the packed data goes on
    uint64_t left_ = 0; // packed bytes not read yet
    bool deflated_ = false;
    std::unique_ptr<z_stream> zip_;
    std::string packed_;
    bool ended_ = false;
};

} // namespace engine::readers
