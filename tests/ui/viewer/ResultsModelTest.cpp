/*
 * Checks that the bytes of a results file become the right list rows, with the first line dropped,
 * and that rows read back alike one by one, together and as display text. Content reaches the
 * model whole through setFileContent(), or through IndexResultsFile(), whose file and index are
 * then moved into setIndexedFile(); both ways must list the same. Further tests change the file on
 * disk after it was indexed, since the model goes on reading from it, and the last one indexes
 * paths that are no regular files.
 */
#include "ui/viewer/ResultsModel.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QList>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using viewer::ResultsModel;

// Asks for each row by itself, which makes it the yardstick for RowsTogether().
QList<QByteArray> Rows(const ResultsModel& model) {
    QList<QByteArray> rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        rows.append(model.lineBytes(row));
    }
    return rows;
}

// Truncating keeps the same file on disk, so a model that has it open sees the new bytes. A failed
// ASSERT leaves this helper but not the test that called it.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The rows given, read together as a sizing pass reads them.
QList<QByteArray> RowsTogether(const ResultsModel& model, const std::vector<qsizetype>& rows) {
    QList<QByteArray> read;
    // Each view is copied at once, so the result does not depend on how long the bytes behind it
    // last.
    model.forEachLine(rows, [&](qsizetype, QByteArrayView bytes) { read.append(bytes.toByteArray()); });
    return read;
}

// Ascending from 0; empty when the model has no rows.
std::vector<qsizetype> AllRows(const ResultsModel& model) {
    std::vector<qsizetype> rows(size_t(model.rowCount()));
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

struct LineCase {
    const char* name;
    QByteArray content;
    QList<QByteArray> rows;
    // -1 when there are no rows. Of equal rows the first counts: in EmptyLinesKept both are empty
    // and 0 is expected.
    qsizetype longestRow; // the first of the longest, without their line ends
};

class ResultsModelLines : public testing::TestWithParam<LineCase> {};

TEST_P(ResultsModelLines, ListsEveryLineAfterTheFirstExactlyAsRead) {
    ResultsModel model;
    model.setFileContent(GetParam().content);
    EXPECT_EQ(Rows(model), GetParam().rows);
    EXPECT_EQ(RowsTogether(model, AllRows(model)), GetParam().rows);
    EXPECT_EQ(model.longestRow(), GetParam().longestRow);
}

// Indexed from the file in pieces of any size, a CR LF split between two of them
// included, the list is the same as from the content whole.
TEST_P(ResultsModelLines, IndexedFromTheFileInPiecesListsTheSame) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("found.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(GetParam().content), GetParam().content.size());
    // Closing writes out what QFile still buffers; the indexing opens the file anew by its path.
    file.close();
    // With pieces of 2 the "CrLf" content, which begins with a space, CR and LF, is split as space
    // and CR, then LF and "/". The CR LF must still count as one line end. The largest piece holds
    // any of the contents whole.
    for (const size_t piece : {2, 3, 4, 5, 7, 1 << 20}) {
        const std::atomic<bool> stop{false};
        viewer::IndexedResults indexed = viewer::IndexResultsFile(path, stop, piece);
        ASSERT_FALSE(indexed.index.error.has_value());
        ResultsModel model;
        // Both parts are moved out, so each round indexes the file again for a new model.
        model.setIndexedFile(std::move(indexed.file), std::move(indexed.index));
        EXPECT_EQ(Rows(model), GetParam().rows) << "pieces of " << piece;
        EXPECT_EQ(RowsTogether(model, AllRows(model)), GetParam().rows) << "pieces of " << piece;
        EXPECT_EQ(model.longestRow(), GetParam().longestRow) << "pieces of " << piece;
    }
}

// In MixedEnds, "x\r\r\ny" holds a CR that ends "x", a CR LF that ends an empty row, and "y" with
// no end. A final line end opens no further row, so "a\r\n\r\n\r\n" gives two empty ones.
// LongestAfterALongerLineEnd shows why line ends must not count: "abcd" takes 6 bytes with its CR
// LF and "abcde" only 5, yet row 1 is the longest.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, ResultsModelLines,
    testing::Values(
        LineCase{"CrLf", " \r\n/data/a.txt\r\n  Found: \"ALPHA\"\r\n", {"/data/a.txt", "  Found: \"ALPHA\""}, 1},
        LineCase{"LfWithoutFinalEnd", "first\nA\nB", {"A", "B"}, 0}, LineCase{"Cr", "first\rA\rB\r", {"A", "B"}, 0},
        LineCase{"MixedEnds", "f\r\n \r\n/a\nx\r\r\ny", {" ", "/a", "x", "", "y"}, 1},
        LineCase{"EmptyLinesKept", "a\r\n\r\n\r\n", {"", ""}, 0},
        LineCase{"SpacesKept", "a\r\n  \r\n trailing \r\n", {"  ", " trailing "}, 1},
        LineCase{"LongestAfterALongerLineEnd", "f\r\nabcd\r\nabcde", {"abcd", "abcde"}, 1},
        LineCase{"LongestBeforeALongerLineEnd", "f\nabcde\nabcd\r\n", {"abcde", "abcd"}, 0},
        LineCase{"EmptyFile", "", {}, -1}, LineCase{"OneLineWithoutEnd", "only", {}, -1},
        LineCase{"OneLine", "only\r\n", {}, -1}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Read together, rows come from blocks of the file: rows on either side of a block's
// end, rows far apart, a row longer than a block and a file that shrank since it was
// indexed each give what the row alone gives.
TEST(ResultsModelTogether, GivesEachRowAsReadAlone) {
    // Makes 12,002 rows: 6,000 pairs of a blank and a path row of changing length, one row of
    // 700,000 bytes, and a last one without a line end.
    QByteArray content = "first\r\n";
    for (int i = 0; i < 6000; ++i) content += " \r\n/data/" + QByteArray(i % 97, 'a' + char(i % 26)) + ".txt\r\n";
    content += QByteArray(700000, 'L') + "\r\nlast";
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("found.txt"));
    WriteFile(path, content);
    const std::atomic<bool> stop{false};
    viewer::IndexedResults indexed = viewer::IndexResultsFile(path, stop);
    ResultsModel model;
    model.setIndexedFile(std::move(indexed.file), std::move(indexed.index));
    std::vector<qsizetype> sparse;
    for (qsizetype row = 0; row < model.rowCount(); row += 37) sparse.push_back(row);
    // The steps of 37 end at row 11,988, so the last row, 12,001, is added by hand. It follows the
    // huge row, which this list skips.
    sparse.push_back(model.rowCount() - 1);
    for (const std::vector<qsizetype>& rows : {AllRows(model), sparse}) {
        QList<QByteArray> alone;
        for (const qsizetype row : rows) alone.append(model.lineBytes(row));
        EXPECT_EQ(RowsTogether(model, rows), alone);
    }
    // Cut short in the middle of the rows, the file gives what is left of them.
    ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), off_t(content.size() / 3)), 0);
    QList<QByteArray> alone;
    for (const qsizetype row : AllRows(model)) alone.append(model.lineBytes(row));
    EXPECT_EQ(RowsTogether(model, AllRows(model)), alone);
    // The content is 1,077,432 bytes long, so the cut falls at 359,144, before the huge row begins
    // at 377,426. The last row therefore lies wholly past the end of the file and must read as
    // empty.
    EXPECT_EQ(alone.back(), QByteArray());
}

TEST(ResultsModelDisplay, MakesUndecodableBytesAndControlsVisible) {
    static const char bytes[] = "x\n/caf\xc3\xa9\xff\xfe.txt\nnul\0bell\x07tab\tend\n";
    ResultsModel model;
    // The length is given because the text holds a NUL, at which a plain C string would end; the 1
    // taken off is the closing NUL of the literal.
    model.setFileContent(QByteArray(bytes, sizeof bytes - 1));
    ASSERT_EQ(model.rowCount(), 2);
    const QString path = model.displayText(0);
    EXPECT_TRUE(path.startsWith(QStringLiteral("/caf\u00e9")));
    EXPECT_TRUE(path.contains(QChar(0xfffd)));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".txt")));
    // Controls are shown as the character at U+2400 plus their code, so NUL becomes U+2400 and BEL
    // (7) U+2407, while a tab stays a tab.
    EXPECT_EQ(model.displayText(1), QStringLiteral("nul\u2400bell\u2407tab\tend"));
    // The bytes stay as they were, for opening the file.
    EXPECT_EQ(model.lineBytes(0), QByteArrayView("/caf\xc3\xa9\xff\xfe.txt"));
}

TEST(ResultsModelDisplay, CutsVeryLongLinesForDisplayOnly) {
    const QByteArray longLine(10 * 1024 * 1024, 'a');
    ResultsModel model;
    model.setFileContent("x\r\nshort\r\n" + longLine + "\r\nlast");
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.longestRow(), 1);
    EXPECT_EQ(model.lineBytes(1).size(), longLine.size());
    const QString shown = model.displayText(1);
    // Each "a" is one byte and one character, so the cut leaves MaxDisplayBytes characters, plus
    // the ellipsis checked next.
    EXPECT_EQ(shown.size(), ResultsModel::MaxDisplayBytes + 1);
    EXPECT_EQ(shown.back(), QChar(0x2026));
}

TEST(ResultsModelDisplay, BinaryContentLoadsWithEveryByteAccountedFor) {
    QByteArray binary(256 * 1024, '\0');
    // A fixed seed gives the same bytes in every run, so a failure can be repeated.
    QRandomGenerator random(42);
    for (char& c : binary) {
        c = char(random.bounded(256));
    }
    ResultsModel model;
    model.setFileContent(binary);
    qsizetype listed = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        listed += model.lineBytes(row).size();
        EXPECT_FALSE(model.displayText(row).contains(QChar(u'\0')));
        EXPECT_FALSE(model.lineBytes(row).contains('\n'));
        EXPECT_FALSE(model.lineBytes(row).contains('\r'));
    }
    // Every byte is a line end, part of the dropped first line, or part of a row.
    const qsizetype lineEndBytes = binary.count('\n') + binary.count('\r');
    // The place of the first line end is also the length of the dropped line. The minimum needs
    // both kinds to occur, as indexOf() gives -1 for a missing one; this much random data holds
    // about a thousand of each.
    const qsizetype firstLine = std::min(binary.indexOf('\n'), binary.indexOf('\r'));
    // For example, "ab\nc\r\nd" has 2 bytes in its rows, 2 in the first line and 3 in line ends, 7
    // in all.
    EXPECT_EQ(listed + firstLine + lineEndBytes, binary.size());
    EXPECT_GT(model.rowCount(), 0);
}

TEST(ResultsModelDisplay, DataRolesServeTheView) {
    ResultsModel model;
    model.setFileContent(" \r\n/data/a.txt\r\n");
    const QModelIndex first = model.index(0);
    EXPECT_EQ(model.data(first, Qt::DisplayRole).toString(), QStringLiteral("/data/a.txt"));
    EXPECT_EQ(model.data(first, ResultsModel::LineBytesRole).toByteArray(), "/data/a.txt");
}

} // namespace

namespace {

// What may happen to the results file while the list shows it, and whether the list
// still shows what is there.
struct AfterIndexCase {
    const char* name;
    // Gets the file's path and its folder, so that a second file can be made beside it.
    std::function<void(const QString& path, const QString& folder)> change;
    bool stillShows;
};

class ResultsModelAfterIndex : public testing::TestWithParam<AfterIndexCase> {};

TEST_P(ResultsModelAfterIndex, KnowsWhetherItStillShowsTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("found.txt"));
    WriteFile(path, " \r\n/data/a.txt\r\n  Line: 1     a\r\n");
    const std::atomic<bool> stop{false};
    viewer::IndexedResults indexed = viewer::IndexResultsFile(path, stop);
    ResultsModel model;
    model.setIndexedFile(std::move(indexed.file), std::move(indexed.index));
    // Without this, a model that never claims to show the file would pass all the cases that
    // expect false.
    ASSERT_TRUE(model.stillShows(path));
    GetParam().change(path, dir.path());
    EXPECT_EQ(model.stillShows(path), GetParam().stillShows);
    // For the removed file this reads rows after its name is gone: the model holds the file open,
    // and the system keeps the content as long as it does.
    if (GetParam().stillShows) {
        EXPECT_EQ(Rows(model), (QList<QByteArray>{"/data/a.txt", "  Line: 1     a"}));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ResultsModelAfterIndex,
    testing::Values(AfterIndexCase{"Untouched", [](const QString&, const QString&) {}, true},
                    AfterIndexCase{"WrittenThrough",
                                   [](const QString& path, const QString&) { WriteFile(path, " \r\n/b\r\n"); }, false},
                    AfterIndexCase{"Grown",
                                   [](const QString& path, const QString&) {
                                       QFile file(path);
                                       ASSERT_TRUE(file.open(QIODevice::Append));
                                       file.write("/data/b.txt\r\n");
                                   },
                                   false},
                    AfterIndexCase{"AnotherPutInItsPlace",
                                   [](const QString& path, const QString& folder) {
                                       const QString other = folder + QStringLiteral("/other.txt");
                                       // Exactly as long as the first file and different in one
                                       // letter, so the size alone cannot tell the two apart.
                                       WriteFile(other, " \r\n/data/a.txt\r\n  Line: 1     b\r\n");
                                       // rename() puts the other file under the old name in one
                                       // step, while the model still has the former one open.
                                       ASSERT_EQ(::rename(QFile::encodeName(other), QFile::encodeName(path)), 0);
                                   },
                                   false},
                    AfterIndexCase{"Removed", [](const QString& path, const QString&) { QFile::remove(path); }, true}),
    [](const testing::TestParamInfo<AfterIndexCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// Open Results File on a FIFO without a writer froze the window in open(); a device
// would be read for ever. Each is refused at once, saying why.
TEST(ResultsIndexOpen, RefusesWhatIsNoRegularFileWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("found.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& path : {fifo, QStringLiteral("/dev/zero"), dir.path()}) {
        const std::atomic<bool> stop{false};
        const viewer::IndexedResults indexed = viewer::IndexResultsFile(path, stop);
        // Stops the test when there is no error, as the next line reads the error's description.
        ASSERT_TRUE(indexed.index.error.has_value()) << path.toStdString();
        EXPECT_FALSE(indexed.index.error->description.isEmpty()) << path.toStdString();
        EXPECT_TRUE(indexed.index.starts.empty()) << path.toStdString();
    }
}

} // namespace
