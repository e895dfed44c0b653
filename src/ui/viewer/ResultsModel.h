#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QByteArrayView>

#include <vector>

namespace viewer {

// The results list: every line of a results file from its second line on, held as
// the file's own bytes plus one offset per line, so a file of a million lines costs
// little more than its size and a line is decoded only when the view asks for it.
class ResultsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // The undecoded bytes of a line (QByteArray), for finding and opening the file it names.
    static constexpr int LineBytesRole = Qt::UserRole + 1;
    // Display text stops here; the bytes of a longer line stay whole for LineBytesRole.
    static constexpr qsizetype MaxDisplayBytes = 4096;

    explicit ResultsModel(QObject* parent = nullptr);

    // Replaces the list by the lines of `fileContent` after its first line. A line ends
    // at CR, LF or CR LF; the line end is not part of the line.
    void setFileContent(QByteArray fileContent);
    // Empties the list and frees the content.
    void clear();

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // The bytes of row `row` without its line end; empty for a row outside the list.
    QByteArrayView lineBytes(qsizetype row) const;
    // What the list shows for `row`: UTF-8 decoded, undecodable bytes and control
    // characters made visible, cut after MaxDisplayBytes bytes.
    QString displayText(qsizetype row) const;
    // The row with the most bytes (-1 when empty); the view sizes its rows after it.
    qsizetype longestRow() const { return m_longestRow; }

private:
    // Where line `line` of the content ends, its line end included.
    size_t lineEnd(size_t line) const;

    QByteArray m_content;
    // Start of each line, the unlisted first one included: row i is line i + 1 and
    // spans from its start to the next line's (or the content's end), line end included.
    std::vector<size_t> m_starts;
    qsizetype m_longestRow = -1;
};

} // namespace viewer
