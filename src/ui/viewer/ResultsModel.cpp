#include "ResultsModel.h"

#include "engine/LineEnds.h"

#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>

#include <sys/stat.h>
#include <unistd.h>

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

// What the rows of a sizing pass are read in: a few hundred kilobytes hold thousands.
constexpr size_t kBlockBytes = size_t(256) << 10;

QByteArrayView WithoutLineEnd(QByteArrayView bytes) {
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
    }
    if (bytes.endsWith('\r')) {
        bytes.chop(1);
    }
    return bytes;
}

} // namespace

ResultsModel::ResultsModel(QObject* parent) : QAbstractListModel(parent) {}

ResultsModel::~ResultsModel() = default;

void ResultsModel::setFileContent(QByteArray fileContent) {
    beginResetModel();
    m_file.reset();
    m_stamp.reset();
    m_content = std::move(fileContent);
    setIndex(engine::LineStarts(reinterpret_cast<const uint8_t*>(m_content.constData()), size_t(m_content.size())),
             size_t(m_content.size()), -1);
    qsizetype longest = -1;
    for (qsizetype row = 0; row < rowCount(); ++row) {
        // A row's span with its line end is at least its length: most rows are passed
        // over without trimming their line ends.
        if (qsizetype(rowSpan(row)) <= longest) {
            continue;
        }
        if (const qsizetype length = lineBytes(row).size(); length > longest) {
            longest = length;
            m_longestRow = row;
        }
    }
    endResetModel();
}

void ResultsModel::setIndexedFile(std::unique_ptr<OpenFile> file, ResultsIndex index) {
    beginResetModel();
    m_content.clear();
    m_file = std::move(file);
    m_stamp = index.stamp;
    setIndex(std::move(index.starts), index.size, index.longestRow);
    endResetModel();
}

void ResultsModel::setIndex(std::vector<size_t> starts, size_t size, qsizetype longestRow) {
    m_starts = std::move(starts);
    m_size = size;
    m_longestRow = longestRow;
}

void ResultsModel::clear() {
    setFileContent({});
}

bool ResultsModel::stillShows(const QString& path) const {
    if (!m_file) {
        return true;
    }
    struct stat now {};
    if (!m_stamp || ::fstat(m_file->fd, &now) != 0 || !(FileStamp(now) == *m_stamp)) {
        return false;
    }
    // A file removed since is still shown as it was read; another one in its place is not it.
    struct stat there {};
    if (::stat(QFile::encodeName(path).constData(), &there) != 0) {
        return errno == ENOENT;
    }
    return there.st_dev == m_stamp->device && there.st_ino == m_stamp->inode;
}

int ResultsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || m_starts.empty()) {
        return 0;
    }
    // Qt's views count rows in int; a file with more lines shows its first INT_MAX.
    const auto rows = qsizetype(m_starts.size()) - 1;
    return rows > INT_MAX ? INT_MAX : int(rows);
}

size_t ResultsModel::rowSpan(qsizetype row) const {
    const auto line = size_t(row) + 1;
    const size_t end = line + 1 < m_starts.size() ? m_starts[line + 1] : m_size;
    return end - m_starts[line];
}

QByteArray ResultsModel::read(size_t from, size_t length) const {
    if (!m_file) {
        return m_content.mid(qsizetype(from), qsizetype(length));
    }
    // Read where the view asks: a file that shrank since it was indexed gives what is left.
    QByteArray bytes(qsizetype(length), Qt::Uninitialized);
    size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(m_file->fd, bytes.data() + got, length - got, off_t(from + got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    bytes.truncate(qsizetype(got));
    return bytes;
}

QByteArray ResultsModel::lineBytes(qsizetype row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    QByteArray bytes = read(rowStart(row), rowSpan(row));
    bytes.truncate(WithoutLineEnd(bytes).size());
    return bytes;
}

void ResultsModel::forEachLine(const std::vector<qsizetype>& rows,
                               const std::function<void(qsizetype row, QByteArrayView bytes)>& each) const {
    QByteArray block;
    size_t blockStart = 0;
    for (const qsizetype row : rows) {
        if (row < 0 || row >= rowCount()) {
            continue;
        }
        const size_t start = rowStart(row);
        const size_t span = rowSpan(row);
        if (start < blockStart || start + span > blockStart + size_t(block.size())) {
            blockStart = start;
            block = read(start, std::max(span, kBlockBytes));
        }
        // A file that shrank since it was indexed gives what is left.
        const QByteArrayView rest = QByteArrayView(block).sliced(qsizetype(start - blockStart));
        each(row, WithoutLineEnd(rest.first(std::min(qsizetype(span), rest.size()))));
    }
}

size_t ResultsModel::longestSpan() const {
    size_t longest = 0;
    for (qsizetype row = 0; row < rowCount(); ++row) longest = std::max(longest, rowSpan(row));
    return longest;
}

std::vector<qsizetype> ResultsModel::rowsSpanning(size_t least, size_t below, size_t atMost) const {
    std::vector<qsizetype> rows;
    for (qsizetype row = 0; row < rowCount() && rows.size() < atMost; ++row)
        if (const size_t span = rowSpan(row); span >= least && span < below) rows.push_back(row);
    return rows;
}

QString ResultsModel::displayText(qsizetype row) const {
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const QChar ellipsis(0x2026);
    // Only what is shown is read; a line end takes at most two bytes of a row's span.
    if (rowSpan(row) > size_t(MaxDisplayBytes) + 2) {
        return WithVisibleControls(QString::fromUtf8(read(rowStart(row), size_t(MaxDisplayBytes)))) + ellipsis;
    }
    const QByteArray bytes = lineBytes(row);
    if (bytes.size() <= MaxDisplayBytes) {
        return WithVisibleControls(QString::fromUtf8(bytes));
    }
    return WithVisibleControls(QString::fromUtf8(bytes.first(MaxDisplayBytes))) + ellipsis;
}

QVariant ResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole: return displayText(index.row());
    case LineBytesRole: return lineBytes(index.row());
    default: return {};
    }
}

} // namespace viewer
