/*
 * Chains the content parts of one zip document into a single stream of text. read drains the
 * current text source; once that yields nothing, it closes the part and has openNext look for the
 * next one and pick the converter by document kind. Data flows from the descriptor or the walked
 * archive through the member source into the converter, so they are built in that order, and each
 * part charges the same budget.
 */
#include "DocumentText.h"

#include "Archive.h"
#include "FlowText.h"
#include "MemberSource.h"
#include "ReadBudget.h"
#include "SheetText.h"
#include "ZipEntrySource.h"

namespace engine::readers {

DocumentText::~DocumentText() {
    closePart();
}

// Releases in the reverse order of construction: the text reads from the member, and the member
// may read from the archive.
void DocumentText::closePart() {
    text_.reset();
    member_.reset();
    archive_.reset();
}

bool DocumentText::findMember(const std::string& name) {
    closePart();
    if (index_.usable()) {
        const ZipIndex::Entry* entry = index_.find(name);
        if (entry) member_ = std::make_unique<ZipEntrySource>(fd_, *entry, budget_);
        return entry != nullptr;
    }
    // Without a usable index each lookup walks a new Archive up to the match. It stays in archive_
    // because the member source reads through it.
    archive_ = std::make_unique<Archive>(fd_);
    while (archive_->next())
        if (archive_->path() == name && archive_->isRegularFile()) {
            member_ = std::make_unique<MemberSource>(*archive_, budget_);
            return true;
        }
    if (!archive_->error().empty()) fail(name + ": " + archive_->error(), archive_->errorCause());
    return false;
}

bool DocumentText::openNext() {
    using Kind = ZipDocument::Kind;
    if (doc_.kind() == Kind::Workbook && !sharedLoaded_) {
        // Set before the attempt, so that a missing or damaged string part is not tried again for
        // each sheet. The sheets are read either way.
        sharedLoaded_ = true;
        if (!doc_.sharedStrings().empty() && findMember(doc_.sharedStrings())) {
            if (Trouble why; !shared_.load(*member_, budget_.limits().maxIndexBytes, why))
                fail(doc_.sharedStrings() + ": " + why.detail, why.cause);
        }
    }
    // A part that cannot be read ends only itself: the first reason is kept, the parts
    // after it are still read, unless the file's budget is spent.
    while (budget_.stopped().empty() && next_ < doc_.parts().size()) {
        // Advanced before the lookup, so a part that is not found is passed over, and read names
        // the current part with next_ - 1.
        const std::string& name = doc_.parts()[next_++];
        if (!findMember(name)) continue;
        switch (doc_.kind()) {
        case Kind::Workbook: text_ = std::make_unique<SheetText>(*member_, shared_); break;
        case Kind::Word: text_ = std::make_unique<FlowText>(*member_, FlowRules::Word()); break;
        case Kind::Slides: text_ = std::make_unique<FlowText>(*member_, FlowRules::Slides()); break;
        case Kind::OpenDocument: text_ = std::make_unique<FlowText>(*member_, FlowRules::OpenDocument()); break;
        case Kind::Book:
        case Kind::None: text_ = std::make_unique<FlowText>(*member_, FlowRules::Xhtml()); break;
        }
        return true;
    }
    return false;
}

size_t DocumentText::read(char* buf, size_t n) {
    for (;;) {
        if (!text_ && !openNext()) {
            closePart();
            return 0;
        }
        if (const size_t got = text_->read(buf, n)) return got;
        if (!text_->failure().empty()) fail(doc_.parts()[next_ - 1] + ": " + text_->failure(), text_->failureCause());
        closePart();
    }
}

} // namespace engine::readers
