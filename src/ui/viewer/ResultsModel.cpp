#include "ResultsModel.h"

#include "engine/LineEnds.h"

#include <QString>

#include <climits>

namespace viewer {

namespace {

// Control characters other than tab would draw as nothing or break the row's
// height; their Unicode pictures keep binary lines readable.
QString WithVisibleControls(QString text) {
    for (QChar& c : text) {
        const char16_t u = c.unicode();
        if (u == u'\t') {
            continue;
        }
        if (u < 0x20) {
            c = QChar(char16_t(0x2400 + u));
        } else if (u == 0x7f) {
            c = QChar(char16_t(0x2421));
        }
    }
    return text;
}

} // namespace

ResultsModel::ResultsModel(QObject* parent) : QAbstractListModel(parent) {}

void ResultsModel::setFileContent(QByteArray fileContent) {
    beginResetModel();
    m_content = std::move(fileContent);
    m_longestRow = -1;

    m_starts = engine::LineStarts(reinterpret_cast<const uint8_t*>(m_content.constData()), size_t(m_content.size()));
    qsizetype longest = -1;
    for (qsizetype row = 0; row < qsizetype(m_starts.size()) - 1; ++row) {
        // A row's span with its line end is at least its length: most rows are passed
        // over without trimming their line ends.
        const size_t line = size_t(row) + 1;
        if (qsizetype(lineEnd(line) - m_starts[line]) <= longest) {
            continue;
        }
        if (const qsizetype length = lineBytes(row).size(); length > longest) {
            longest = length;
            m_longestRow = row;
        }
    }
    endResetModel();
}

void ResultsModel::clear() {
    setFileContent({});
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_starts.empty()) {
        return 0;
    }
    // Qt's views count rows in int; a file with more lines shows its first INT_MAX.
    const auto rows = qsizetype(m_starts.size()) - 1;
    return rows > INT_MAX ? INT_MAX : int(rows);
}

QByteArrayView ResultsModel::lineBytes(qsizetype row) const {
    if (row < 0 || row + 1 >= qsizetype(m_starts.size())) {
        return {};
    }
    // The file's first line is not listed.
    const auto line = size_t(row) + 1;
    const auto start = qsizetype(m_starts[line]);
    auto end = qsizetype(lineEnd(line));
    const char* data = m_content.constData();
    if (end > start && data[end - 1] == '\n') {
        --end;
    }
    if (end > start && data[end - 1] == '\r') {
        --end;
    }
    return QByteArrayView(data + start, end - start);
}

size_t ResultsModel::lineEnd(size_t line) const {
    return line + 1 < m_starts.size() ? m_starts[line + 1] : size_t(m_content.size());
}

QString ResultsModel::displayText(qsizetype row) const {
    const QByteArrayView bytes = lineBytes(row);
    if (bytes.size() <= MaxDisplayBytes) {
        return WithVisibleControls(QString::fromUtf8(bytes));
    }
    return WithVisibleControls(QString::fromUtf8(bytes.first(MaxDisplayBytes))) + QChar(0x2026);
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row());
    case LineBytesRole: return lineBytes(index.row()).toByteArray();
    default: return {};
    }
}

} // namespace viewer
