#pragma once
#include "TextSource.h"

namespace engine::readers {

class Archive;
class ReadBudget;

// The data of an archive's current member, counted against the file's budget: it
// stops with a reason as soon as the file expands too far or the search is cancelled.
class MemberSource : public TextSource {
public:
    // Both must outlive the source; the archive must stay on this member.
    MemberSource(Archive& archive, ReadBudget& budget) : archive_(archive), budget_(budget) {}
    size_t read(char* buf, size_t n) override;

private:
    Archive& archive_;
    ReadBudget& budget_;
};

} // namespace engine::readers
