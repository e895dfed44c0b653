/*
 * Lets one batch at a time hold the gOpen slot and serve its file's text from memory until its
 * destructor writes it.
 */
#include "IniFileBatch.h"

#include "IniFile.h"

#include "platform/AtomicFile.h"

namespace {

IniFileBatch* gOpen = nullptr;

} // namespace

IniFileBatch::IniFileBatch(const QString& iniFile) : iniFile_(iniFile), content_(ReadIniFile(iniFile)) {
    // A batch opened while another holds the slot isn't found by Of, and its destructor writes
    // nothing.
    if (gOpen == nullptr) gOpen = this;
}

IniFileBatch::~IniFileBatch() {
    if (gOpen != this) return;
    gOpen = nullptr;
    if (changed_ && content_) platform::WriteFileAtomically(iniFile_, *content_);
}

IniFileBatch* IniFileBatch::Of(const QString& iniFile) {
    return gOpen != nullptr && gOpen->iniFile_ == iniFile ? gOpen : nullptr;
}

bool IniFileBatch::Set(const QString& section, const QString& key, const QString& value) {
    if (!content_ || !SetIniString(*content_, section, key, value)) return false;
    changed_ = true;
    return true;
}
