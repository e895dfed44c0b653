#pragma once

#include <QListWidget>

// The folder list: the chain of folders down to the current one and its subfolders.
// A click (any mouse button released) or Enter opens the selected entry; the arrow
// keys only move the selection.
class FolderList : public QListWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);

    // The current folder, ending in "/".
    QString path() const { return path_; }

    // Makes `folder` current when it is an existing, readable folder; false otherwise,
    // and nothing changes. Emits pathChanged when the folder differs from before.
    bool setPath(const QString& folder);

    // Reads the current folder's subfolders from disk again.
    void refresh();

signals:
    // The current folder changed, by the user or by code.
    void pathChanged(const QString& folder);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void openSelected();

    QString path_;
};
