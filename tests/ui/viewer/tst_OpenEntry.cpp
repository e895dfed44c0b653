#include "ViewerTestSupport.h"

#include "app/Globals.h"
#include "app/ResultsInView.h"
#include "app/Settings.h"
#include "ui/viewer/frmDisplay.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <memory>

using viewer::frmDisplay;

namespace {

// Writes a program `name` into `folder` that records how it was called: the number
// of its arguments on the first line, then each argument on a line of its own. The
// record appears at once, whole, by a rename.
void WriteRecordingProgram(const QString& folder, const QString& name, const QString& record) {
    const QString script = QStringLiteral("#!/bin/sh\n"
                                          "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf "
                                          "'%s\\n' \"$a\"; done; } > '%1.part'\n"
                                          "/bin/mv '%1.part' '%1'\n")
                               .arg(record);
    const QString path = folder + u'/' + name;
    WriteBytes(path, script.toUtf8());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The arguments a recording program received.
QStringList RecordedArguments(const QString& record) {
    QStringList lines = QString::fromUtf8(ReadBytes(record)).split(u'\n');
    lines.removeLast(); // after the last line end
    const int count = lines.takeFirst().toInt();
    return count == lines.size() ? lines : QStringList{QStringLiteral("<garbled record>")};
}

// The arguments a recording program received, as bytes.
QList<QByteArray> RecordedArgumentBytes(const QString& record) {
    QList<QByteArray> lines = ReadBytes(record).split('\n');
    lines.removeLast(); // after the last line end
    const int count = lines.takeFirst().toInt();
    return count == lines.size() ? lines : QList<QByteArray>{"<garbled record>"};
}

} // namespace

class tst_OpenEntry : public QObject {
    Q_OBJECT

    std::unique_ptr<ViewerSandbox> m_sandbox;
    // The only folder on the search path, for the whole run: the desktop services
    // remember where they found xdg-open.
    QTemporaryDir m_binDir;
    QString m_bin;
    QString m_record;
    QString m_marker; // made only if something ran a command hidden in a path

    // A viewer on a results file whose one entry names `path` followed by `detail`,
    // with row `row` selected (1: the detail line) and the opening mode set.
    std::unique_ptr<frmDisplay> ViewerOnEntry(const QString& path, bool useAssociation, const QString& openWith,
                                              const QByteArray& detail = "  Found: \"TERM\"", int row = 1) {
        WriteBytes(ResultsInView(), " \r\n" + path.toUtf8() + "\r\n" + detail + "\r\n");
        globals.gblUseFileAssociations = useAssociation;
        globals.gblOpenWith = openWith;
        auto viewer = std::make_unique<frmDisplay>();
        viewer->Load();
        viewer->show();
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        list->setCurrentIndex(list->model()->index(row, 0));
        return viewer;
    }

    // False when the viewer never came on screen.
    [[nodiscard]] bool DoubleClickSelected(frmDisplay* viewer) {
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        if (!QTest::qWaitForWindowExposed(viewer)) return false;
        const QPoint at = list->visualRect(list->currentIndex()).center();
        // A double-click counts where the press before it was.
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        return true;
    }

private slots:
    void initTestCase() { m_bin = m_binDir.path(); }

    void init() {
        m_sandbox = std::make_unique<ViewerSandbox>();
        for (const QString& program : QDir(m_bin).entryList(QDir::Files)) {
            QFile::remove(m_bin + u'/' + program);
        }
        m_record = m_sandbox->Path(QStringLiteral("record.txt"));
        m_marker = m_sandbox->Path(QStringLiteral("pwned"));
        // Only the fake programs can be found: nothing real is ever started.
        qputenv("PATH", QFile::encodeName(m_bin));
    }
    void cleanup() { m_sandbox.reset(); }

    void openWithGetsThePathAsOneArgument_data() {
        QTest::addColumn<QString>("path");
        // MARKER becomes the path of the file a command hidden in the path would make.
        const QString touch = QStringLiteral("/usr/bin/touch MARKER");
        QTest::newRow("plain") << QStringLiteral("/data/a.txt");
        QTest::newRow("spaces") << QStringLiteral("/data/my folder/a b.txt");
        QTest::newRow("quotes") << QStringLiteral("/data/\"double\" 'single'.txt");
        QTest::newRow("semicolon") << QStringLiteral("/data/a.txt; ") + touch;
        QTest::newRow("substitution") << QStringLiteral("/data/$(") + touch + QStringLiteral(").txt");
        QTest::newRow("backticks") << QStringLiteral("/data/`") + touch + QStringLiteral("`.txt");
        QTest::newRow("leading dash") << QStringLiteral("-rf x");
        QTest::newRow("non-ASCII") << QStringLiteral("/data/caf\u00e9 \u00fcber.txt");
    }
    void openWithGetsThePathAsOneArgument() {
        QFETCH(QString, path);
        path.replace(QStringLiteral("MARKER"), m_marker);
        WriteRecordingProgram(m_bin, QStringLiteral("recorder"), m_record);
        const auto viewer = ViewerOnEntry(path, false, QStringLiteral("recorder --flag \"two words\""));
        QVERIFY(DoubleClickSelected(viewer.get()));
        QTRY_VERIFY(QFile::exists(m_record));
        QCOMPARE(RecordedArguments(m_record),
                 (QStringList{QStringLiteral("--flag"), QStringLiteral("two words"), path}));
        QVERIFY(!QFile::exists(m_marker));
    }

    // A path line of a text inside an archive opens the archive, at its top.
    void archiveMemberOpensItsArchive_data() {
        QTest::addColumn<QString>("member");
        QTest::newRow("member") << QStringLiteral("/docs/inner.txt");
        QTest::newRow("nested member") << QStringLiteral("/inner.zip/deep/c.txt");
        QTest::newRow("archive itself") << QString();
    }
    void archiveMemberOpensItsArchive() {
        QFETCH(QString, member);
        const QString archive = m_sandbox->Path(QStringLiteral("bundle.zip"));
        WriteBytes(archive, "PK\x05\x06");
        WriteRecordingProgram(m_bin, QStringLiteral("recorder"), m_record);
        const auto viewer =
            ViewerOnEntry(archive + member, false, QStringLiteral("recorder -l %l %f"), "  Line: 7     needle");
        QVERIFY(DoubleClickSelected(viewer.get()));
        QTRY_VERIFY(QFile::exists(m_record));
        const QString line = member.isEmpty() ? QStringLiteral("7") : QStringLiteral("1");
        QCOMPARE(RecordedArguments(m_record), (QStringList{QStringLiteral("-l"), line, archive}));
    }

    void enterDoesWhatDoubleClickDoes() {
        WriteRecordingProgram(m_bin, QStringLiteral("recorder"), m_record);
        const auto viewer = ViewerOnEntry(QStringLiteral("/data/a b.txt"), false, QStringLiteral("recorder"));
        auto* list = viewer->findChild<QAbstractItemView*>(QStringLiteral("List1"));
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(QFile::exists(m_record));
        QCOMPARE(RecordedArguments(m_record), QStringList{QStringLiteral("/data/a b.txt")});
    }

    // The editor chosen at first start opens a line record at its line; the path
    // stays one argument, or one part of one.
    void firstStartEditorOpensTheFoundLine_data() {
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QByteArray>("detail");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("arguments"); // FILE stands for the path
        const QByteArray record = "  Line: 1,234 found it";
        const QString file = QStringLiteral("FILE");
        QTest::newRow("gnome-text-editor")
            << QStringLiteral("gnome-text-editor") << record << 1 << QStringList{QStringLiteral("+1234"), file};
        QTest::newRow("gedit") << QStringLiteral("gedit") << record << 1 << QStringList{QStringLiteral("+1234"), file};
        QTest::newRow("kate") << QStringLiteral("kate") << record << 1
                              << QStringList{QStringLiteral("-l"), QStringLiteral("1234"), file};
        QTest::newRow("kwrite") << QStringLiteral("kwrite") << record << 1
                                << QStringList{QStringLiteral("-l"), QStringLiteral("1234"), file};
        QTest::newRow("mousepad") << QStringLiteral("mousepad") << record << 1
                                  << QStringList{QStringLiteral("--line"), QStringLiteral("1234"), file};
        QTest::newRow("pluma") << QStringLiteral("pluma") << record << 1 << QStringList{QStringLiteral("+1234"), file};
        QTest::newRow("code") << QStringLiteral("code") << record << 1
                              << QStringList{QStringLiteral("-g"), QStringLiteral("FILE:1234")};
        QTest::newRow("no line option") << QStringLiteral("leafpad") << record << 1 << QStringList{file};
        QTest::newRow("found line opens at the top") << QStringLiteral("gedit") << QByteArray("  Found: \"Line: 9\"")
                                                     << 1 << QStringList{QStringLiteral("+1"), file};
        QTest::newRow("path line opens at the top")
            << QStringLiteral("kate") << record << 0 << QStringList{QStringLiteral("-l"), QStringLiteral("1"), file};
    }
    void firstStartEditorOpensTheFoundLine() {
        QFETCH(QString, editor);
        QFETCH(QByteArray, detail);
        QFETCH(int, row);
        QFETCH(QStringList, arguments);
        WriteRecordingProgram(m_bin, editor, m_record);
        Settings::Load(); // no settings file: the installed editor is the default
        const QString path = QStringLiteral("/data/my \"folder\"/%l $(id) a b.txt");
        arguments.replaceInStrings(QStringLiteral("FILE"), path);
        const auto viewer = ViewerOnEntry(path, false, globals.gblOpenWith, detail, row);
        QVERIFY(DoubleClickSelected(viewer.get()));
        QTRY_VERIFY(QFile::exists(m_record));
        QCOMPARE(RecordedArguments(m_record), arguments);
    }

    void associationOpensThroughTheDesktop_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("spaces and quotes") << QStringLiteral("/data/my \"folder\"/a b.txt");
        QTest::newRow("substitution") << QStringLiteral("/data/$(/usr/bin/touch MARKER);#%.txt");
    }
    void associationOpensThroughTheDesktop() {
        QFETCH(QString, path);
        path.replace(QStringLiteral("MARKER"), m_marker);
        WriteRecordingProgram(m_bin, QStringLiteral("xdg-open"), m_record);
        const auto viewer = ViewerOnEntry(path, true, QStringLiteral("not-started"));
        QVERIFY(DoubleClickSelected(viewer.get()));
        QTRY_VERIFY(QFile::exists(m_record));
        // The desktop's services hand xdg-open a file URL; where a platform has none
        // (offscreen), the fallback hands the default viewer, here xdg-open too, the path.
        const QStringList arguments = RecordedArguments(m_record);
        QCOMPARE(arguments.size(), 1);
        const QString received = arguments.front();
        QCOMPARE(received.startsWith(QStringLiteral("file:")) ? QUrl(received).toLocalFile() : received, path);
        QVERIFY(!QFile::exists(m_marker));
    }

    // A name that is not valid UTF-8 used to reach the program with U+FFFD in place of
    // its bytes: a file that does not exist.
    void pathBytesReachTheProgramUnchanged_data() {
        QTest::addColumn<bool>("useAssociation");
        QTest::newRow("open with") << false;
        QTest::newRow("association") << true;
    }
    void pathBytesReachTheProgramUnchanged() {
        QFETCH(bool, useAssociation);
        const QByteArray path("/data/caf\xe9 \xff\xfe.txt");
        WriteRecordingProgram(m_bin, useAssociation ? QStringLiteral("xdg-open") : QStringLiteral("recorder"),
                              m_record);
        WriteBytes(ResultsInView(), " \r\n" + path + "\r\n  Found: \"TERM\"\r\n");
        globals.gblUseFileAssociations = useAssociation;
        globals.gblOpenWith = QStringLiteral("recorder");
        frmDisplay viewer;
        viewer.Load();
        viewer.show();
        auto* list = viewer.findChild<QAbstractItemView*>(QStringLiteral("List1"));
        list->setCurrentIndex(list->model()->index(1, 0));
        QVERIFY(DoubleClickSelected(&viewer));
        QTRY_VERIFY(QFile::exists(m_record));
        const QList<QByteArray> arguments = RecordedArgumentBytes(m_record);
        QCOMPARE(arguments.size(), 1);
        const QByteArray received = arguments.front();
        QCOMPARE(useAssociation ? QByteArray::fromPercentEncoding(received.mid(QByteArray("file://").size()))
                                : received,
                 path);
    }

    void associationFallsBackToTheDefaultViewer() {
        // No desktop opener installed: the first installed text editor takes the file.
        WriteRecordingProgram(m_bin, QStringLiteral("gedit"), m_record);
        const QString path = QStringLiteral("-x /data/$(id) a.txt");
        const auto viewer = ViewerOnEntry(path, true, QStringLiteral("not-started"));
        QVERIFY(DoubleClickSelected(viewer.get()));
        QTRY_VERIFY(QFile::exists(m_record));
        QCOMPARE(RecordedArguments(m_record), QStringList{path});
    }
};

QTEST_MAIN(tst_OpenEntry)
#include "tst_OpenEntry.moc"
