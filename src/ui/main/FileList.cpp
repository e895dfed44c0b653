#include "FileList.h"

#include "FolderChain.h"

#include "app/FolderPath.h"
#include "app/LosslessText.h"
#include "app/WindowLook.h"

#include "engine/FolderListing.h"

#include <QDir>

FileList::FileList(QWidget* parent) : QListView(parent) {
    setModel(&model_);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    // Listed for information only: the files are searched, not picked, so they are
    // greyed. Not with the palette's disabled text, which many palettes make too faint
    // to read: a grey between text and ground that still reads well on both kinds.
    const QColor text = palette().color(QPalette::Text);
    const QColor ground = palette().color(QPalette::Base);
    constexpr float kTowardsGround = 0.4F;
    SetColour(this, QPalette::Text,
              QColor::fromRgbF(text.redF() + (ground.redF() - text.redF()) * kTowardsGround,
                               text.greenF() + (ground.greenF() - text.greenF()) * kTowardsGround,
                               text.blueF() + (ground.blueF() - text.blueF()) * kTowardsGround));
}

bool FileList::setFolder(const QString& folder) {
    const QString wanted = FolderChain::NormalFolderPath(folder, QDir::currentPath());
    if (!IsExistingFolder(wanted)) return false;
    folder_ = wanted;
    refresh();
    return true;
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern;
    refresh();
}

void FileList::refresh() {
    QStringList names;
    if (!folder_.isEmpty()) {
        const std::string mask = pattern_.toStdString();
        for (const engine::FileEntry& entry : engine::ListFolderFiles(EncodeLossless(folder_).toStdString(), mask))
            names.append(DecodeLossless(QByteArray::fromStdString(entry.name)));
    }
    model_.setStringList(names);
}
