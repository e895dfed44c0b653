#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Results a search holds back from the results file until it may write them: in memory
// up to a bound, then in an unnamed temporary file (in the results file's folder, or
// else the temporary folder), which nobody can open by name and the system removes
// with its last descriptor. Kept in the pieces it was given, each a run of whole
// records with where they end, so that a write that fails half-way can be cut back to
// the last whole record.
class HeldResults {
public:
    // `resultsPath`: where the results go (its folder takes what memory does not;
    // empty: standard output, and the temporary folder).
    HeldResults(size_t memoryBound, std::string resultsPath);
    ~HeldResults();
    HeldResults(const HeldResults&) = delete;
    HeldResults& operator=(const HeldResults&) = delete;

    // Holds `piece`, whose records end at `recordEnds`, after what is held; false,
    // holding nothing of it, when there is no room in memory and no temporary file can
    // be made or written.
    bool hold(std::string_view piece, std::span<const size_t> recordEnds);
    bool empty() const { return pieces_.empty(); }
    int64_t size() const { return size_; }

    // Hands every piece to `write`, in the order held, until it returns false, and
    // holds nothing afterwards; false when a piece could not be read back.
    bool release(const std::function<bool(std::string&& piece, std::vector<size_t>&& recordEnds)>& write);
    // Forgets what is held.
    void clear();

private:
    struct Piece {
        std::string bytes; // held in memory; empty when in the file
        int64_t offset;    // in the file
        size_t length;
        std::vector<uint32_t> recordEnds; // within the piece, a buffer's worth
    };

    bool spill(std::string_view piece);
    bool readBack(const Piece& piece, std::string& bytes) const;

    const size_t memoryBound_;
    const std::string resultsPath_;
    std::vector<Piece> pieces_;
    size_t inMemory_ = 0;
    int64_t size_ = 0;
    int fd_ = -1;         // the temporary file, once made
    int64_t spilled_ = 0; // bytes in it
};

} // namespace engine
