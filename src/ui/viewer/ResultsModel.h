#pragma once

#include "ResultsIndex.h"

#include <QAbstractListModel>
#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace viewer {

// The results list: every line of a results file from its second line on, held as one
// offset per line over the file's bytes, which stay in the file (or, for content given
// whole, in memory). A line is read and decoded only when the view asks for it, so a
// file of eight million lines costs its index, not its size.
class ResultsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The undecoded bytes of a line (QByteArray), for finding and opening the file it names.
    static constexpr int LineBytesRole = Qt::UserRole + 1;
    // Display text stops here; the bytes of a longer line stay whole for LineBytesRole.
    static constexpr qsizetype MaxDisplayBytes = 4096;

    explicit ResultsModel(QObject* parent = nullptr);
    ~ResultsModel() override;

    // Replaces the list by the lines of `fileContent` after its first line. A line ends
    // at CR, LF or CR LF; the line end is not part of the line.
    void setFileContent(QByteArray fileContent);
    // Replaces the list by the lines `index` found in `file`, which is read from here on.
    void setIndexedFile(std::unique_ptr<OpenFile> file, ResultsIndex index);
    // Empties the list and frees the content.
    void clear();
    // Whether the list still shows what is at `path`: false once the indexed file was
    // written again or another file took its place, when its rows would be read from
    // where lines no longer start. A file removed since is still shown as it was read;
    // content given whole is always what it shows.
    bool stillShows(const QString& path) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The bytes of row `row` without its line end; empty for a row outside the list.
    QByteArray lineBytes(qsizetype row) const;
    // Hands `each` the bytes of every row of `rows` (in list order) without its line
    // end, read in a few large reads rather than one per row: for going over thousands.
    void forEachLine(const std::vector<qsizetype>& rows,
                     const std::function<void(qsizetype row, QByteArrayView bytes)>& each) const;
    // What the list shows for `row`: UTF-8 decoded, undecodable bytes and control
    // characters made visible, cut after MaxDisplayBytes bytes.
    QString displayText(qsizetype row) const;
    // The row with the most bytes (-1 when empty).
    qsizetype longestRow() const { return m_longestRow; }
    // The first `atMost` rows whose bytes, line end included, number at least `least`
    // and fewer than `below`, in list order: candidates for the widest row, found from
    // the index alone.
    std::vector<qsizetype> rowsSpanning(size_t least, size_t below, size_t atMost) const;
    // The most bytes a row spans, line end included.
    size_t longestSpan() const;

private:
    void setIndex(std::vector<size_t> starts, size_t size, qsizetype longestRow);
    // Bytes [from, from + length) of the content.
    QByteArray read(size_t from, size_t length) const;
    // Where row `row` starts and how many bytes it spans with its line end.
    size_t rowStart(qsizetype row) const { return m_starts[size_t(row) + 1]; }
    size_t rowSpan(qsizetype row) const;

    QByteArray m_content;
    std::unique_ptr<OpenFile> m_file;
    std::optional<FileStamp> m_stamp;
    size_t m_size = 0;
    // Start of each line, the unlisted first one included: row i is line i + 1 and
    // spans from its start to the next line's (or the content's end), line end included.
    std::vector<size_t> m_starts;
    qsizetype m_longestRow = -1;
};

} // namespace viewer
