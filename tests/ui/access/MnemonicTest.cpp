#include "AuxiliaryTestFolder.h"
#include "EveryWindow.h"

#include "ui/main/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

// A control a user reaches by Alt and a letter of its caption.
struct Mnemonic {
    QString what;
    QKeySequence keys;
    bool needed; // a label may lead to its control without one
};

bool IsOnShow(const QWidget* widget, const QWidget* window) {
    return widget->window() == window && widget->isVisibleTo(window) && widget->isEnabled();
}

// The buttons, check boxes and radio buttons of `window` a user can see, that have a
// caption.
QList<QAbstractButton*> CaptionedButtons(QWidget* window) {
    QList<QAbstractButton*> buttons;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (IsOnShow(button, window) && !button->text().isEmpty()) buttons.append(button);
    return buttons;
}

// Every caption of `window` that answers to Alt and a letter: its buttons, the labels
// that lead to a control and the menu bar's titles.
QList<Mnemonic> Mnemonics(QWidget* window) {
    QList<Mnemonic> mnemonics;
    for (const QAbstractButton* button : CaptionedButtons(window))
        mnemonics.append({button->text(), QKeySequence::mnemonic(button->text()), true});
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (IsOnShow(label, window) && label->buddy() != nullptr)
            mnemonics.append({label->text(), QKeySequence::mnemonic(label->text()), false});
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        for (const QAction* action : bar->actions())
            if (action->isVisible()) mnemonics.append({action->text(), QKeySequence::mnemonic(action->text()), true});
    return mnemonics;
}

// The boxes of `window` a user can type into.
QList<QWidget*> TextBoxes(QWidget* window) {
    QList<QWidget*> boxes;
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (IsOnShow(box, window) && !box->isReadOnly()) boxes.append(box);
    for (QPlainTextEdit* box : window->findChildren<QPlainTextEdit*>())
        if (IsOnShow(box, window) && !box->isReadOnly()) boxes.append(box);
    for (QTextEdit* box : window->findChildren<QTextEdit*>())
        if (IsOnShow(box, window) && !box->isReadOnly()) boxes.append(box);
    return boxes;
}

QString TextOf(const QWidget* box) {
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(box)) return plain->toPlainText();
    return static_cast<const QTextEdit*>(box)->toPlainText();
}

// The letter Alt takes to reach the control captioned `text`: its mnemonic, or where it
// has none the caption's first letter, the one a user tries.
Qt::Key LetterOf(const QString& text) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (!mnemonic.isEmpty()) return mnemonic[0].key();
    return Qt::Key(text.at(0).toUpper().unicode());
}

} // namespace

Q_DECLARE_METATYPE(WindowMaker)

// Alt and the underlined letter of a caption reach its control in every window, and a
// letter that reaches none is never typed into the box that has the focus.
class MnemonicTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<AuxiliaryTestFolder> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        folder_->AddHelpPages();
    }
    void cleanup() { folder_.reset(); }

    void everyWindow_data() {
        QTest::addColumn<WindowMaker>("make");
        for (const ProgramWindow& window : EveryWindow()) QTest::newRow(window.name) << window.make;
    }

    void everyCaptionHasItsOwnMnemonic_data() { everyWindow_data(); }
    void everyCaptionHasItsOwnMnemonic() {
        QFETCH(WindowMaker, make);
        frmMain main;
        std::unique_ptr<QWidget> owned;
        QWidget* window = ShowWindow(make, &main, &owned);
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QStringList faults;
        QHash<QKeySequence, QString> taken;
        for (const Mnemonic& mnemonic : Mnemonics(window)) {
            if (mnemonic.keys.isEmpty()) {
                if (mnemonic.needed) faults.append(QStringLiteral("no mnemonic: ") + mnemonic.what);
                continue;
            }
            if (taken.contains(mnemonic.keys))
                faults.append(QStringLiteral("%1 and %2 share %3")
                                  .arg(taken.value(mnemonic.keys), mnemonic.what, mnemonic.keys.toString()));
            taken.insert(mnemonic.keys, mnemonic.what);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // Each button in turn, from each box in turn (or from where the window puts the
    // focus when it has no box): Alt and its letter click it and type nothing. A
    // caption without a mnemonic is tried by its first letter, as a user would.
    void altAndTheLetterPressTheControlNotTheBox_data() { everyWindow_data(); }
    void altAndTheLetterPressTheControlNotTheBox() {
        QFETCH(WindowMaker, make);
        for (int control = 0;; ++control) {
            for (int box = 0;; ++box) {
                frmMain main;
                std::unique_ptr<QWidget> owned;
                QWidget* window = ShowWindow(make, &main, &owned);
                QVERIFY(window != nullptr);
                window->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(window));
                const QList<QAbstractButton*> buttons = CaptionedButtons(window);
                if (control >= buttons.size()) return;
                const QList<QWidget*> boxes = TextBoxes(window);
                if (box > 0 && box >= boxes.size()) break;
                QAbstractButton* button = buttons.at(control);
                const Qt::Key letter = LetterOf(button->text());
                if (box < boxes.size()) {
                    boxes.at(box)->setFocus(Qt::TabFocusReason);
                    QVERIFY(boxes.at(box)->hasFocus());
                }
                QStringList texts;
                for (const QWidget* each : boxes) texts.append(TextOf(each));
                // The test sees the click; what the button does is left out, so no
                // search runs and no window closes under it.
                QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
                QSignalSpy clicks(button, &QAbstractButton::clicked);
                QTest::keyClick(QApplication::focusWidget(), letter, Qt::AltModifier);
                for (int each = 0; each < boxes.size(); ++each)
                    QVERIFY2(
                        TextOf(boxes.at(each)) == texts.at(each),
                        qPrintable(button->text() + QStringLiteral(" typed into a box: ") + TextOf(boxes.at(each))));
                QTRY_COMPARE_WITH_TIMEOUT(clicks.count(), 1, 10000);
            }
        }
    }
};

QTEST_MAIN(MnemonicTest)
#include "MnemonicTest.moc"
