// The progress window on its own: its drawing, its fixed size, the Cancel key and what
// its close box does.

#include "../WindowFit.h"
#include "SearchTestSupport.h"
#include "app/Twips.h"
#include "ui/search/StatusForm.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

namespace {

// Each of the four values is converted on its own, so a width is the converted width and not the
// distance between two converted edges. Places are compared exactly, so this rounding matters.
QRect TwipsRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function, and for each row of a data
// table too, so no test sees a form that another one changed.
class tst_StatusForm : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void designStateShowsOnlyTheSearchingPicture();
    void sizeIsFixed();
    void cancelIsShownWhenFocused();
    void escClicksCancelOnlyWhileItShows();
    void closeBoxHidesWithoutCancelling();
    void longTextsStayInsideTheFrame();
    void fullBarStaysInsideItsTrack();

private:
    std::unique_ptr<SearchSandbox> sandbox_;
    // Declared after sandbox_, so it is destroyed before it, in the same order as in cleanup().
    std::unique_ptr<StatusForm> form_;
};

void tst_StatusForm::init() {
    sandbox_ = std::make_unique<SearchSandbox>();
    form_ = std::make_unique<StatusForm>();
}

void tst_StatusForm::cleanup() {
    form_.reset();
    sandbox_.reset();
}

void tst_StatusForm::controlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<QRect>("place");

    QTest::newRow("btnCancel") << "btnCancel" << false << TwipsRect(3840, 5640, 1095, 375);
    QTest::newRow("Frame2") << "Frame2" << false << TwipsRect(240, 360, 8295, 4740);
    QTest::newRow("lblPath") << "lblPath" << true << TwipsRect(120, 240, 7395, 210);
    QTest::newRow("lblUnfilledStatus") << "lblUnfilledStatus" << true << TwipsRect(480, 1650, 7150, 360);
    QTest::newRow("lblUnfilledLineNbr") << "lblUnfilledLineNbr" << true << TwipsRect(480, 3120, 7150, 360);
    // Both pictures have the same place, so they would cover each other if shown together;
    // ShowFoundPicture() swaps them.
    QTest::newRow("imgFound") << "imgFound" << true << TwipsRect(7320, 3840, 480, 480);
    QTest::newRow("imgSearching") << "imgSearching" << true << TwipsRect(7320, 3840, 480, 480);
    // The fill lies 30 twips inside its track: 480 + 30 = 510 from the left, 1650 + 30 = 1680 from
    // the top, and 360 - 2 × 30 = 300 high.
    QTest::newRow("lblFilledStatus") << "lblFilledStatus" << true << TwipsRect(510, 1680, 1140, 300);
    QTest::newRow("lblLineNbr") << "lblLineNbr" << true << TwipsRect(510, 3150, 420, 300);
}

void tst_StatusForm::controlsSitAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(bool, inFrame);
    QFETCH(QRect, place);

    // Load() is not called here, so the places are those the form has from its construction. An
    // unknown name gives null, and QVERIFY then leaves the function before the pointer is used.
    auto* control = form_->findChild<QWidget*>(name);
    QVERIFY(control != nullptr);
    // geometry() counts from the parent's corner, so the place means nothing until the parent is
    // known to be the right one.
    QCOMPARE(control->parentWidget()->objectName(),
             inFrame ? QStringLiteral("Frame2") : QStringLiteral("StatusFormClient"));
    QCOMPARE(control->geometry(), place);
}

void tst_StatusForm::designStateShowsOnlyTheSearchingPicture() {
    form_->Load();
    // A child counts as visible only while its window shows, so without this check the "not
    // visible" checks below would also pass on a form that never opened.
    QVERIFY(form_->isVisible());
    QCOMPARE(form_->FilledWidth(), 0);
    QVERIFY(form_->findChild<QLabel*>(QStringLiteral("imgSearching"))->isVisible());
    QVERIFY(!form_->findChild<QLabel*>(QStringLiteral("imgFound"))->isVisible());
    for (const char* hidden : {"lblFoundText", "lblUnfilledLineNbr", "lblLineNbr", "lblLineNbrText"})
        QVERIFY2(!form_->findChild<QWidget*>(QString::fromLatin1(hidden))->isVisible(), hidden);
    QCOMPARE(form_->findChild<QLabel*>(QStringLiteral("lblTotalFound"))->text(), QStringLiteral("Total Found: 0"));
    QCOMPARE(form_->findChild<QPushButton*>(QStringLiteral("btnCancel"))->text(), QStringLiteral("&Cancel"));
    form_->ShowFoundPicture(true);
    QVERIFY(!form_->findChild<QLabel*>(QStringLiteral("imgSearching"))->isVisible());
    QVERIFY(form_->findChild<QLabel*>(QStringLiteral("imgFound"))->isVisible());
}

void tst_StatusForm::sizeIsFixed() {
    form_->Load();
    // The outer size, frame included, as for the other windows, within the screen's free area.
    const QSize fixed =
        QSize(TwipsToPixels(9000), TwipsToPixels(6700)).boundedTo(form_->screen()->availableGeometry().size());
    // The window system adds the frame and applies sizes in its own time, so the test waits for
    // the window and then polls the size instead of reading it once.
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), 30000));
    QTRY_COMPARE(form_->frameGeometry().size(), fixed);
    form_->resize(300, 200);
    QTRY_COMPARE(form_->frameGeometry().size(), fixed);
}

// On a screen smaller than the window (1024×768 at scale 2) the window fits the screen and
// Cancel, below its edge before, is scrolled into view when it has the focus.
void tst_StatusForm::cancelIsShownWhenFocused() {
    form_->Load();
    QVERIFY(QTest::qWaitForWindowActive(form_.get(), 30000));
    const QRect area = form_->screen()->availableGeometry();
    auto* cancel = form_->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    // A widget gets the keyboard focus only in the active window, hence the wait for activation
    // above.
    cancel->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY2_WITH_TIMEOUT(area.contains(form_->frameGeometry()) && ShownWhole(cancel),
                              qPrintable(FrameText(form_.get())), 30000);
}

void tst_StatusForm::escClicksCancelOnlyWhileItShows() {
    form_->Load();
    // A spy counts from its construction on and is never reset here, so the counts below are
    // running totals: 1, still 1, 2, then 3.
    QSignalSpy cancels(form_.get(), &StatusForm::cancelClicked);
    auto* cancel = form_->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    QTest::keyClick(cancel, Qt::Key_Escape);
    QCOMPARE(cancels.count(), 1);
    QVERIFY(!cancel->isVisible());
    // The key goes to the form this time, as Cancel is hidden by its own click; the total must
    // stay at 1.
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    QCOMPARE(cancels.count(), 1);
    form_->SetCancelVisible(true);
    QTest::mouseClick(cancel, Qt::LeftButton);
    QCOMPARE(cancels.count(), 2);
    QVERIFY(!cancel->isVisible());
    // Enter presses the focused Cancel, as in any dialog.
    form_->SetCancelVisible(true);
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    QCOMPARE(cancels.count(), 3);
}

void tst_StatusForm::closeBoxHidesWithoutCancelling() {
    form_->Load();
    QSignalSpy cancels(form_.get(), &StatusForm::cancelClicked);
    QVERIFY(form_->close());
    QVERIFY(!form_->isVisible());
    QCOMPARE(cancels.count(), 0);
    // Setting what it already shows does not bring it back; anything new does.
    form_->SetTotalFound(QStringLiteral("Total Found: 0"));
    // "Total Found: 0" is the text the label has after Load(), so that call changed nothing.
    QVERIFY(!form_->isVisible());
    form_->SetTotalFound(QStringLiteral("Total Found: 1"));
    QVERIFY(form_->isVisible());
    QCOMPARE(cancels.count(), 0);
}

void tst_StatusForm::longTextsStayInsideTheFrame() {
    form_->Load();
    // The caption is 7 + 300 + 4 = 311 characters long, far too wide for the label at any usual
    // font.
    const QString longName = QStringLiteral(" Name: ") + QString(300, QLatin1Char('x')) + QStringLiteral(".txt");
    form_->SetFileCaption(longName);
    form_->SetTotalComplete(QStringLiteral("Total KBytes Searched: 123,456,789,012 of 123,456,789,012 (99% Complete)"));
    form_->SetPath(QStringLiteral("/") + QString(40, QLatin1Char('d')).repeated(10) + QStringLiteral("/last/"));
    auto* frame = form_->findChild<QFrame*>(QStringLiteral("Frame2"));
    for (const char* name : {"lblFile", "lblTotalComplete", "lblPath"}) {
        auto* label = form_->findChild<QLabel*>(QString::fromLatin1(name));
        // Being inside the frame is not enough, since a label clips text that is too wide; the
        // next check measures the text itself.
        QVERIFY2(frame->rect().contains(label->geometry()), name);
        QVERIFY2(label->fontMetrics().horizontalAdvance(label->text()) <= label->width(), name);
    }
    auto* file = form_->findChild<QLabel*>(QStringLiteral("lblFile"));
    QCOMPARE(file->toolTip(), longName);
    // The shortening has to spare the end, where the extension and the last folder stand; the
    // whole caption stays in the tool tip.
    QVERIFY(file->text().endsWith(QStringLiteral(".txt")));
    QVERIFY(form_->findChild<QLabel*>(QStringLiteral("lblPath"))->text().endsWith(QStringLiteral("/last/")));
}

void tst_StatusForm::fullBarStaysInsideItsTrack() {
    form_->Load();
    // 7150 twips is the width of the whole track. The fill starts 30 twips further in, so taken
    // literally it would end at 510 + 7150 = 7660, past the track's end at 480 + 7150 = 7630.
    form_->SetFilledWidth(7150);
    const QRect track = form_->findChild<QWidget*>(QStringLiteral("lblUnfilledStatus"))->geometry();
    const QRect fill = form_->findChild<QLabel*>(QStringLiteral("lblFilledStatus"))->geometry();
    QVERIFY(track.contains(fill));
    // Strictly less, so that a strip of the track still shows to the right of a full bar.
    QVERIFY(fill.right() < track.right());
}

// Makes a main() that creates the application object and runs the class. The .moc file must be
// included after it because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(tst_StatusForm)
#include "tst_StatusForm.moc"
