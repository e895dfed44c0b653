/*
 * Holds a skipped list as raw bytes plus the offset of each line, and splits and decodes a line
 * only when a cell is asked for. load fills both members together; line cuts one row out of them,
 * and data and linesOf build on it. CountSkipped works without the model, reading the file itself,
 * but shares SearchedAsBytes with data so that both classify a reason alike.
 */
#include "SkippedListModel.h"

#include "app/LosslessText.h"
#include "engine/SkipReason.h"

#include <QFile>

namespace viewer {

void SkippedListModel::load(const QString& path) {
    beginResetModel();
    m_bytes.clear();
    m_starts.clear();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) m_bytes = file.readAll();
    for (qsizetype at = 0; at < m_bytes.size();) {
        m_starts.push_back(at);
        const qsizetype end = m_bytes.indexOf('\n', at);
        // For "a\tb\nc" the starts are 0 and 4. A final line end adds no empty row, and a last
        // line without one still gets a row.
        at = end < 0 ? m_bytes.size() : end + 1;
    }
    endResetModel();
}

int SkippedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_starts.size());
}

int SkippedListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

// The row must be in range, as nothing is checked here. The result points into m_bytes, so it is
// valid only until the next load.
QByteArrayView SkippedListModel::line(int row) const {
    const qsizetype start = m_starts[size_t(row)];
    qsizetype end = size_t(row) + 1 < m_starts.size() ? m_starts[size_t(row) + 1] : m_bytes.size();
    // The next line's start lies just past this line's end, so the '\n' is dropped here; the last
    // line may have none.
    if (end > start && m_bytes[end - 1] == '\n') --end;
    return QByteArrayView(m_bytes).sliced(start, end - start);
}

QVariant SkippedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const QByteArrayView text = line(index.row());
    // The reason never holds a tab; a path may.
    const qsizetype tab = text.lastIndexOf('\t');
    // "/a\tb\tdenied" gives the path "/a\tb" and the reason "denied". A line without a tab is all
    // path, with an empty reason.
    const QByteArrayView path = tab < 0 ? text : text.first(tab);
    // Lossless, so that a name that is not UTF-8 shows and copies as its own bytes.
    if (index.column() == 0) return DecodeLossless(path);
    const QByteArrayView reason = tab < 0 ? QByteArrayView() : text.sliced(tab + 1);
    if (index.column() == 1) return QString::fromUtf8(reason);
    return SearchedAsBytes(reason) ? QStringLiteral("searched as plain bytes") : QStringLiteral("not searched");
}

QVariant SkippedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
    switch (section) {
    case 0: return QStringLiteral("Path");
    case 1: return QStringLiteral("Reason");
    default: return QStringLiteral("What Happened");
    }
}

QString SkippedListModel::linesOf(const std::vector<int>& rows) const {
    QString text;
    // The whole line is decoded, tab included, so path and reason stay separated in the copied
    // text.
    for (const int row : rows) text += DecodeLossless(line(row)) + QLatin1Char('\n');
    return text;
}

// An exact comparison with the engine's own wording: a change to that text makes lists written
// earlier count as not searched.
bool SearchedAsBytes(QByteArrayView reason) {
    return reason == QByteArrayView(engine::SkipReasonText(engine::SkipReason::BytesOnly));
}

// Keeps one line in memory at a time, and gives zero counts when the file cannot be opened.
SkippedCounts CountSkipped(const QString& path) {
    SkippedCounts counts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return counts;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        if (!line.endsWith('\n')) break; // a list is written whole; a cut line is none
        line.chop(1);
        const qsizetype tab = line.lastIndexOf('\t');
        // The conditional yields one of the two counters itself, not a copy, and the increment
        // applies to it.
        ++(SearchedAsBytes(tab < 0 ? QByteArrayView() : QByteArrayView(line).sliced(tab + 1)) ? counts.searchedAsBytes
                                                                                              : counts.notSearched);
    }
    return counts;
}

} // namespace viewer
