/*
 * Drives one window per table row with a single key press, then checks where the focus lands,
 * whether the focused button was clicked, whether the window closed and that no text box changed.
 * A row holds a function that builds its window, so nothing is built until the test body runs,
 * after the folder for that row has been set up. Controls go by plain strings in the table: one
 * helper turns such a string into a widget and another turns the focused widget back into a
 * string, and the two must follow the same naming rules.
 */
#include "AuxiliaryTestFolder.h"

#include "ui/auxiliary/HelpWindow.h"
#include "ui/auxiliary/QuickStart.h"
#include "ui/auxiliary/frmAbout.h"
#include "ui/main/frmMain.h"
#include "ui/search/StatusForm.h"
#include "ui/viewer/SkippedListDialog.h"
#include "ui/viewer/frmDisplay.h"
#include "ui/viewer/frmTerms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

using WindowMaker = std::function<QWidget*(QWidget* mainWindow)>;

// The control that has the focus, as a user sees it: its name, or the caption of an
// unnamed button; a box's inner part counts as the box.
QString Focused(const QWidget* window) {
    // The focus widget belongs to the whole application, so another window can hold it.
    // isAncestorOf is also false for the window itself, so focus on the bare window counts as
    // outside too.
    const QWidget* focused = QApplication::focusWidget();
    if (focused == nullptr || !window->isAncestorOf(focused)) return QStringLiteral("<outside the window>");
    // Climbs from the focused widget to the first usable object name, stopping below the window.
    // Qt names its inner parts with a qt_ prefix, so an inner edit field called
    // qt_spinbox_lineedit would be passed over and its spin box's name returned.
    for (const QWidget* w = focused; w != nullptr && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty() && !w->objectName().startsWith(QLatin1String("qt_"))) return w->objectName();
    // Reached only when nothing on the way up has a usable name. The mnemonic mark is dropped, so
    // a caption "&Close" is written "Close" in the table.
    if (const auto* button = qobject_cast<const QAbstractButton*>(focused))
        return button->text().remove(QLatin1Char('&'));
    return QString::fromLatin1(focused->metaObject()->className());
}

// Turns a table string into a widget, the reverse of Focused: object name first, then an unnamed
// button's caption, then the class name. The first match in findChildren order wins, so a string
// that fits two controls reaches just one of them. Null when nothing fits.
QWidget* FindControl(QWidget* window, const QString& name) {
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->objectName() == name) return w;
        // A named control answers to its name alone, as Focused would report that name rather than
        // its caption or class.
        if (!w->objectName().isEmpty()) continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            if (button->text().remove(QLatin1Char('&')) == name) return w;
        // The class name must match exactly, so a subclass with its own Q_OBJECT needs its own
        // name here. Widgets that refuse the focus are passed over, as no row could start from
        // them.
        if (w->focusPolicy() != Qt::NoFocus && QLatin1String(w->metaObject()->className()) == name) return w;
    }
    return nullptr;
}

// Everything the window's editable boxes hold, so a key that typed into one is seen.
QString BoxTexts(const QWidget* window) {
    // Read-only boxes are left out because typing cannot change them. This also skips a
    // QTextBrowser, which is a read-only QTextEdit unless set otherwise.
    QString texts;
    for (const auto* box : window->findChildren<QLineEdit*>())
        if (!box->isReadOnly()) texts += box->text() + QLatin1Char('\n');
    for (const auto* box : window->findChildren<QPlainTextEdit*>())
        if (!box->isReadOnly()) texts += box->toPlainText() + QLatin1Char('\n');
    for (const auto* box : window->findChildren<QTextEdit*>())
        if (!box->isReadOnly()) texts += box->toPlainText() + QLatin1Char('\n');
    return texts;
}

} // namespace

// Lets the function object be stored in a QTest column and read back by QFETCH.
Q_DECLARE_METATYPE(WindowMaker)

// Every secondary window driven by the keyboard alone: Tab and Shift+Tab go round its
// controls without typing into a box, Enter presses the focused button, Esc closes it.
class KeyboardTableTest : public QObject {
    Q_OBJECT

private:
    // Replaced for each row, so files changed by one row do not reach the next.
    std::unique_ptr<AuxiliaryTestFolder> folder_;

    // The only maker that ignores the main window. Load runs before the test shows the form.
    static WindowMaker ProgressWindow() {
        return [](QWidget*) {
            auto* form = new StatusForm;
            form->Load();
            return form;
        };
    }
    static WindowMaker Viewer() {
        return [](QWidget* main) { return new viewer::frmDisplay(main); };
    }
    static WindowMaker TermsView() {
        return [](QWidget* main) { return new viewer::frmTerms(main); };
    }
    static WindowMaker SkippedList() {
        // The path is put together when the maker is called. QTest runs the _data function before
        // init, so a path read while filling the table would predate the row's folder.
        return [](QWidget* main) {
            return new viewer::SkippedListDialog(globals.gblDataPath + QStringLiteral("skipped.txt"), main);
        };
    }
    static WindowMaker Help() {
        return [](QWidget* main) { return HelpWindow::ShowContext(main, globals.gblHelpFile, 1); };
    }
    static WindowMaker QuickStartWindow() {
        return [](QWidget* main) { return new QuickStart(main); };
    }
    static WindowMaker AboutBox() {
        return [](QWidget* main) { return new frmAbout(main); };
    }

private slots:
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        folder_->AddHelpPages();
        folder_->AddSounds();
    }
    void cleanup() { folder_.reset(); }

    void keysMoveTheFocusPressAndClose_data() {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<QString>("from"); // empty: as the window opens
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");   // empty: wherever the window puts it
        QTest::addColumn<bool>("presses"); // the control `from` is a button the key clicks
        // True: the window must become hidden. False: it must still be visible after the key.
        QTest::addColumn<bool>("closes");
        const int tab = Qt::Key_Tab;
        const int backTab = Qt::Key_Backtab;
        const int enter = Qt::Key_Return;
        const int esc = Qt::Key_Escape;
        const QString none;
        // Qt::Key_unknown marks a row that sends no key and only checks the focus the window opens
        // with.
        QTest::newRow("progress, opens") << ProgressWindow() << none << int(Qt::Key_unknown) << "btnCancel" << false
                                         << false;
        QTest::newRow("progress, Tab") << ProgressWindow() << "btnCancel" << tab << "btnCancel" << false << false;
        QTest::newRow("progress, Enter") << ProgressWindow() << "btnCancel" << enter << none << true << false;
        QTest::newRow("viewer, option, Tab") << Viewer() << "optOpenWith1" << tab << "txtOpenWith" << false << false;
        QTest::newRow("viewer, program, Shift+Tab")
            << Viewer() << "txtOpenWith" << backTab << "optOpenWith1" << false << false;
        // Arrow keys move between the radio buttons of a group, while Tab leaves the group. That
        // is why optOpenWith0 is reached by Up and is absent from the Tab rows.
        QTest::newRow("viewer, option, Up")
            << Viewer() << "optOpenWith1" << int(Qt::Key_Up) << "optOpenWith0" << false << false;
        QTest::newRow("viewer, program, Tab") << Viewer() << "txtOpenWith" << tab << "btnBrowse" << false << false;
        QTest::newRow("viewer, browse, Tab") << Viewer() << "btnBrowse" << tab << "List1" << false << false;
        // Closes the ring: optOpenWith1, txtOpenWith, btnBrowse, List1 and back to optOpenWith1. A
        // control added to the ring changes the rows on both sides of it.
        QTest::newRow("viewer, results, Tab") << Viewer() << "List1" << tab << "optOpenWith1" << false << false;
        QTest::newRow("viewer, results, Shift+Tab") << Viewer() << "List1" << backTab << "btnBrowse" << false << false;
        QTest::newRow("Terms, opens") << TermsView() << none << int(Qt::Key_unknown) << "tblTerms" << false << false;
        QTest::newRow("Terms, table, Tab") << TermsView() << "tblTerms" << tab << "btnCopy" << false << false;
        QTest::newRow("Terms, copy, Tab") << TermsView() << "btnCopy" << tab << "btnSave" << false << false;
        QTest::newRow("Terms, save, Tab") << TermsView() << "btnSave" << tab << "tblTerms" << false << false;
        QTest::newRow("Terms, table, Shift+Tab") << TermsView() << "tblTerms" << backTab << "btnSave" << false << false;
        QTest::newRow("Terms, copy, Enter") << TermsView() << "btnCopy" << enter << "btnCopy" << true << false;
        QTest::newRow("Terms, Esc") << TermsView() << "tblTerms" << esc << none << false << true;
        QTest::newRow("skipped, opens") << SkippedList() << none << int(Qt::Key_unknown) << "tblSkipped" << false
                                        << false;
        QTest::newRow("skipped, table, Tab") << SkippedList() << "tblSkipped" << tab << "btnCopy" << false << false;
        QTest::newRow("skipped, copy, Tab") << SkippedList() << "btnCopy" << tab << "Close" << false << false;
        QTest::newRow("skipped, close, Tab") << SkippedList() << "Close" << tab << "tblSkipped" << false << false;
        // Both flags are set: the button must be clicked exactly once and the window must then go.
        // The Esc rows set only the second, as no button is pressed.
        QTest::newRow("skipped, close, Enter") << SkippedList() << "Close" << enter << none << true << true;
        QTest::newRow("skipped, Esc") << SkippedList() << "tblSkipped" << esc << none << false << true;
        QTest::newRow("help, page, Tab") << Help() << "QTextBrowser" << tab << "Contents" << false << false;
        QTest::newRow("help, contents, Tab") << Help() << "Contents" << tab << "QTextBrowser" << false << false;
        QTest::newRow("help, contents, Enter") << Help() << "Contents" << enter << "Contents" << true << false;
        QTest::newRow("help, Esc") << Help() << "QTextBrowser" << esc << none << false << true;
        QTest::newRow("Quick Start, opens")
            << QuickStartWindow() << none << int(Qt::Key_unknown) << "btnCloseWindow" << false << false;
        QTest::newRow("about, opens") << AboutBox() << none << int(Qt::Key_unknown) << "BtnOk" << false << false;
        QTest::newRow("help, opens") << Help() << none << int(Qt::Key_unknown) << "QTextBrowser" << false << false;
        QTest::newRow("Quick Start, close, Tab")
            << QuickStartWindow() << "btnCloseWindow" << tab << "chkDoNotShowAgain" << false << false;
        QTest::newRow("Quick Start, option, Tab")
            << QuickStartWindow() << "chkDoNotShowAgain" << tab << "btnCloseWindow" << false << false;
        QTest::newRow("Quick Start, close, Enter")
            << QuickStartWindow() << "btnCloseWindow" << enter << none << true << true;
        QTest::newRow("Quick Start, Esc") << QuickStartWindow() << "chkDoNotShowAgain" << esc << none << false << true;
        QTest::newRow("about, Ok, Tab") << AboutBox() << "BtnOk" << tab << "btnCheckForUpdates" << false << false;
        QTest::newRow("about, updates, Tab") << AboutBox() << "btnCheckForUpdates" << tab << "BtnOk" << false << false;
        QTest::newRow("about, Ok, Enter") << AboutBox() << "BtnOk" << enter << none << true << true;
        QTest::newRow("about, Esc") << AboutBox() << "btnCheckForUpdates" << esc << none << false << true;
    }
    void keysMoveTheFocusPressAndClose() {
        QFETCH(WindowMaker, make);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        QFETCH(bool, presses);
        QFETCH(bool, closes);
        // Declared before the owning pointer, so it is destroyed after it. A window parented to
        // main is thus deleted first and leaves main's child list, rather than being deleted
        // twice.
        frmMain main;
        QWidget* window = make(&main);
        QVERIFY(window != nullptr);
        std::unique_ptr<QWidget> owned(window);
        window->show();
        window->activateWindow();
        // Key presses go to the application's focus widget, which is dependable only once this
        // window is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        if (!from.isEmpty()) {
            QWidget* start = FindControl(window, from);
            QVERIFY2(start != nullptr, qPrintable(from));
            start->setFocus(Qt::TabFocusReason);
            // Confirms that the focus really arrived, since setFocus does nothing visible on a
            // disabled control and may hand the focus to a proxy.
            QCOMPARE(Focused(window), from);
        }
        auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        QVERIFY(!presses || button != nullptr);
        QSignalSpy clicks(button, &QAbstractButton::clicked);
        // Taken before the key, so a Tab inserted into an editable box shows up as a difference at
        // the end.
        const QString texts = BoxTexts(window);
        // Shift goes with Key_Backtab, as a keyboard sends it. For example, the row from
        // txtOpenWith with backTab must end on optOpenWith1.
        if (key != Qt::Key_unknown)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key),
                            key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        // Closing may finish in a later event, so this polls for up to ten seconds.
        if (closes) QTRY_VERIFY_WITH_TIMEOUT(!window->isVisible(), 10000);
        QVERIFY(closes || window->isVisible());
        if (!to.isEmpty()) QCOMPARE(Focused(window), to);
        if (presses) QCOMPARE(clicks.count(), 1);
        // Also read after a closing key, so the window must be hidden by then but not yet deleted.
        QCOMPARE(BoxTexts(window), texts);
    }
};

QTEST_MAIN(KeyboardTableTest)
#include "KeyboardTableTest.moc"
