#pragma once

#include <QListView>
#include <QStringListModel>

// The file list: the files of one folder (not its subfolders) whose names match a
// mask, hidden files left out, in the order the search reads them.
class FileList : public QListView {
    Q_OBJECT

public:
    explicit FileList(QWidget* parent = nullptr);

    // The folder shown, ending in "/".
    QString folder() const { return folder_; }

    // Shows the files of `folder` when it is an existing folder; false otherwise, and
    // nothing changes.
    bool setFolder(const QString& folder);

    // The mask (patterns with * and ?, separated by ";") and re-reads the folder.
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);

    // Reads the folder from disk again.
    void refresh();

    // The names listed, and how many there are.
    QStringList fileNames() const { return model_.stringList(); }
    int count() const { return static_cast<int>(model_.rowCount()); }

private:
    QStringListModel model_;
    QString folder_;
    QString pattern_;
};
