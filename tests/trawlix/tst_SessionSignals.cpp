// The window program told to end by the system (SIGTERM, SIGHUP, both at once as a
// service manager sends them, SIGINT from a terminal) at every stage of its life: each
// of its data files afterwards holds what it held before or what a whole save writes.

#include "../ui/main/MainWindowControls.h"
#include "SearchTestSupport.h"
#include "app/Globals.h"
#include "app/IniFile.h"
#include "app/Settings.h"
#include "engine/SearchMessages.h"
#include "trawlix/SearchCommand.h"
#include "ui/main/SessionEnd.h"
#include "ui/main/frmMain.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>

namespace {

enum class Stage { Loading, Searching, CancelQuestion, Closing };

constexpr qint64 kLongFile = qint64(8) << 30;
// Enough lines that loading the history lets events run many times.
constexpr int kHistoryLines = 2000;

const QByteArray kOldTerms = "old term\r\n";
const QString kNewTerms = QStringLiteral("new term");

void RaiseAll(const QList<int>& sent) {
    for (const int number : sent) ::raise(number);
}

// Runs `act` once the cancel question is the active modal window.
void WhenCancelQuestionIsUp(std::function<void()> act) {
    auto* timer = new QTimer;
    const QString question = QString::fromUtf8(engine::messages::kCancelQuestion.data(),
                                               qsizetype(engine::messages::kCancelQuestion.size()));
    QObject::connect(timer, &QTimer::timeout, [timer, act, question] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->text() != question) return;
        timer->stop();
        timer->deleteLater();
        act();
    });
    timer->start(5);
}

} // namespace

Q_DECLARE_METATYPE(Stage)

class tst_SessionSignals : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyDataFileIsOldOrNew_data();
    void everyDataFileIsOldOrNew();

private:
    void WriteOldFiles();
    bool IniIsOld() const;
    bool IniIsNew() const;

    std::unique_ptr<SearchSandbox> sandbox_;
    std::unique_ptr<frmMain> window_;
    QByteArray oldFolders_;
    QByteArray oldIni_;
};

void tst_SessionSignals::init() {
    sandbox_ = std::make_unique<SearchSandbox>();
    globals.gblIniFile = sandbox_->DataPath(QStringLiteral("trawlix.ini"));
    globals.gblFoldersFile = sandbox_->DataPath(QStringLiteral("folders.dat"));
    WriteOldFiles();
    Settings::Load();
}

void tst_SessionSignals::cleanup() {
    window_.reset();
    sandbox_.reset();
}

void tst_SessionSignals::WriteOldFiles() {
    oldIni_ = "[General]\r\nDirectory=" + sandbox_->Tree().toUtf8() + "\r\nFile Pattern=*.old\r\n";
    oldFolders_.clear();
    for (int i = 0; i < kHistoryLines; ++i) oldFolders_ += sandbox_->Tree().toUtf8() + "\r\n";
    sandbox_->Write(globals.gblIniFile, oldIni_);
    sandbox_->Write(globals.gblFoldersFile, oldFolders_);
    sandbox_->Write(sandbox_->DataPath(QStringLiteral("terms.txt")), kOldTerms);
}

bool tst_SessionSignals::IniIsOld() const {
    return ReadBytes(globals.gblIniFile) == oldIni_;
}

// Every key one save writes is there, with the new mask: no save stopped half way.
bool tst_SessionSignals::IniIsNew() const {
    const auto read = [](const QString& key) {
        return ReadIniString(settings::kGeneral, key, QStringLiteral("<missing>"), globals.gblIniFile);
    };
    using namespace settings;
    for (const QString& key : {kDirectory, kOpenWith, kUseFileAssociations, kSearchDocuments})
        if (read(key) == QStringLiteral("<missing>")) return false;
    return read(kFilePattern) == QStringLiteral("*.new");
}

void tst_SessionSignals::everyDataFileIsOldOrNew_data() {
    QTest::addColumn<QList<int>>("sent");
    QTest::addColumn<Stage>("stage");
    const std::pair<const char*, QList<int>> kinds[] = {
        {"TERM", {SIGTERM}}, {"HUP", {SIGHUP}}, {"TERM+HUP", {SIGTERM, SIGHUP}}, {"INT", {SIGINT}}};
    const std::pair<const char*, Stage> stages[] = {{"start-up loading", Stage::Loading},
                                                    {"search", Stage::Searching},
                                                    {"cancel question", Stage::CancelQuestion},
                                                    {"close", Stage::Closing}};
    for (const auto& [signalName, sent] : kinds)
        for (const auto& [stageName, stage] : stages)
            QTest::addRow("%s during %s", signalName, stageName) << sent << stage;
}

void tst_SessionSignals::everyDataFileIsOldOrNew() {
    QFETCH(QList<int>, sent);
    QFETCH(Stage, stage);

    window_ = std::make_unique<frmMain>();
    SearchRun* run = AddSearchCommand(window_.get());
    new SessionEnd(window_.get());
    QSignalSpy ending(window_.get(), &frmMain::programEnding);
    // The timer's first chance to run is while the boxes fill from the files.
    if (stage == Stage::Loading) QTimer::singleShot(0, window_.get(), [sent] { RaiseAll(sent); });
    window_->Load();

    if (stage == Stage::Loading) {
        QTRY_COMPARE_WITH_TIMEOUT(ending.count(), 1, kRunTimeout);
        QVERIFY(!window_->isVisible());
        QCOMPARE(ReadBytes(sandbox_->DataPath(QStringLiteral("terms.txt"))), kOldTerms);
        QCOMPARE(ReadBytes(globals.gblFoldersFile), oldFolders_);
        QVERIFY(IniIsOld());
        return;
    }

    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    txtSearchTerms(window_.get())->setPlainText(kNewTerms);
    txtFileMask(window_.get())->setText(QStringLiteral("*.new"));
    MessageBoxScript script;
    if (stage == Stage::Searching || stage == Stage::CancelQuestion) {
        // Of the typed mask: a small file read first, then one that takes long to read.
        sandbox_->Write(QStringLiteral("a.new"), "haystack");
        sandbox_->WriteSparse(QStringLiteral("big.new"), kLongFile);
        QTest::mouseClick(btnSearch(window_.get()), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(run->Progress().filesRead > 0 && run->Form() != nullptr, kRunTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(run->Form()->isVisible(), kRunTimeout);
    }
    switch (stage) {
    case Stage::Loading: break;
    case Stage::Searching: RaiseAll(sent); break;
    case Stage::CancelQuestion:
        WhenCancelQuestionIsUp([sent] { RaiseAll(sent); });
        // The question stays up in this test, where no program's event loop ends with
        // it: it is answered once everything is saved.
        connect(window_.get(), &frmMain::programEnding, window_.get(), [&script] { script.Queue(QMessageBox::No); });
        QTest::mouseClick(run->Form()->findChild<QPushButton*>(QStringLiteral("btnCancel")), Qt::LeftButton);
        break;
    case Stage::Closing:
        // The signals come before the event loop has seen the user's close.
        RaiseAll(sent);
        window_->close();
        break;
    }
    QTRY_COMPARE_WITH_TIMEOUT(ending.count(), 1, kRunTimeout);
    // The signal's own close comes after the user's, and ends nothing a second time.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(ending.count(), 1);
    QCOMPARE(ReadBytes(sandbox_->DataPath(QStringLiteral("terms.txt"))), kNewTerms.toUtf8() + "\r\n");
    QCOMPARE(ReadBytes(globals.gblFoldersFile), sandbox_->Tree().toUtf8() + "\r\n");
    QVERIFY(IniIsNew());
}

QTEST_MAIN(tst_SessionSignals)
#include "tst_SessionSignals.moc"
