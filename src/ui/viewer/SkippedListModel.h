#pragma once

#include <QAbstractTableModel>
#include <QByteArray>

#include <vector>

namespace viewer {

// The list of what a search could not read, as a table of path, reason and what became
// of it: one row per line "path<TAB>reason" of the list file, the reason after the last
// tab. Most were not searched; a document read as bytes only was searched, as plain bytes.
class SkippedListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    using QAbstractTableModel::QAbstractTableModel;

    // Reads the list file; an unreadable one gives no rows.
    void load(const QString& path);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The rows as the list file has them, for the clipboard: a line each.
    QString linesOf(const std::vector<int>& rows) const;

private:
    // The bytes of a row's line, without its line end.
    QByteArrayView line(int row) const;

    QByteArray m_bytes;
    std::vector<qsizetype> m_starts; // where each line begins in m_bytes
};

// Whether the list's `reason` means the file was searched after all, as plain bytes.
bool SearchedAsBytes(QByteArrayView reason);

// What the list file tells, counted.
struct SkippedCounts {
    qint64 notSearched = 0;
    qint64 searchedAsBytes = 0;
};

// The lines of the list file at `path`, counted by what became of each, a line at a time.
SkippedCounts CountSkipped(const QString& path);

} // namespace viewer
