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
    m_starts.clear();
    m_longestRow = -1;
    m_rowSizeHint = QSize();

    const char* const begin = m_content.constData();
    const qsizetype size = m_content.size();
    qsizetype longest = -1;
    bool firstLine = true;
    qsizetype pos = 0;
    while (pos < size) {
        const qsizetype start = pos;
        pos += qsizetype(engine::FindLineEnd(reinterpret_cast<const uint8_t*>(begin) + pos, size_t(size - pos)));
        const qsizetype length = pos - start;
        if (pos < size) {
            pos += (begin[pos] == '\r' && pos + 1 < size && begin[pos + 1] == '\n') ? 2 : 1;
        }
        if (firstLine) {
            firstLine = false;
            continue;
        }
        if (length > longest) {
            longest = length;
            m_longestRow = qsizetype(m_starts.size());
        }
        m_starts.push_back(start);
    }
    m_starts.push_back(size);
    m_starts.shrink_to_fit();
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
    const qsizetype start = m_starts[size_t(row)];
    qsizetype end = m_starts[size_t(row) + 1];
    const char* data = m_content.constData();
    if (end > start && data[end - 1] == '\n') {
        --end;
    }
    if (end > start && data[end - 1] == '\r') {
        --end;
    }
    return QByteArrayView(data + start, end - start);
}

QString ResultsModel::displayText(qsizetype row) const {
    const QByteArrayView bytes = lineBytes(row);
    if (bytes.size() <= MaxDisplayBytes) {
        return WithVisibleControls(QString::fromUtf8(bytes));
    }
    return WithVisibleControls(QString::fromUtf8(bytes.first(MaxDisplayBytes))) + QChar(0x2026);
}

void ResultsModel::setRowSizeHint(QSize size) {
    // A reset, not dataChanged: views that size every row alike only measure again
    // after a reset.
    beginResetModel();
    m_rowSizeHint = size;
    endResetModel();
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row());
    case LineBytesRole: return lineBytes(index.row()).toByteArray();
    case Qt::SizeHintRole: return m_rowSizeHint.isValid() ? QVariant(m_rowSizeHint) : QVariant();
    default: return {};
    }
}

} // namespace viewer
