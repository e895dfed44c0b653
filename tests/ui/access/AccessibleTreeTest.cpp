#include "AuxiliaryTestFolder.h"
#include "EveryWindow.h"

#include "ui/main/frmMain.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>

namespace {

// Builds one line for the fault report from class name, object name, accessible name and role
// number. An interface without an object gets "?" in place of class and object name.
QString Describe(QAccessibleInterface* iface) {
    const QObject* object = iface->object();
    return QStringLiteral("%1 \"%2\" (role %3)")
        .arg(object != nullptr
                 ? QString::fromLatin1(object->metaObject()->className()) + QLatin1Char(' ') + object->objectName()
                 : QStringLiteral("?"))
        .arg(iface->text(QAccessible::Name))
        .arg(int(iface->role()));
}

// Roles that tell a screen-reader user nothing about what a control is.
bool IsVagueRole(QAccessible::Role role) {
    return role == QAccessible::NoRole || role == QAccessible::Client || role == QAccessible::Pane ||
           role == QAccessible::Grouping;
}

// Every control of the tree under `iface` a user can reach or read, with what is wrong
// with it: a focusable control without a name or with a vague role, a control shown in
// the tree although hidden. Item views are checked, their rows are the model's.
void Check(QAccessibleInterface* iface, QStringList* faults) {
    // Only children are judged, not `iface` itself: the window's own role and name are compared by
    // the test before it calls this.
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        if (child == nullptr) continue;
        auto* widget = qobject_cast<QWidget*>(child->object());
        // Passing over a child here also passes over everything below it, since the recursion at
        // the end of the loop is never reached.
        if (widget == nullptr || widget->isWindow()) continue;
        const QAccessible::State state = child->state();
        // Qt's own hidden parts (a combo box's closed list, unused scroll bars) are
        // marked invisible; a hidden text of the program's must not be there at all.
        if (state.invisible && qobject_cast<QLabel*>(widget) != nullptr) {
            // A label hidden by itself is a fault, while a label inside a hidden container is not
            // reported, because the walk stops at the container.
            faults->append(QStringLiteral("hidden but in the tree: ") + Describe(child));
            continue;
        }
        if (state.invisible) continue;
        const bool informative = child->role() == QAccessible::StaticText && !child->text(QAccessible::Name).isEmpty();
        if (state.focusable || informative) {
            // A name made only of blanks counts as missing. One control can add two faults, one
            // for its name and one for its role.
            if (child->text(QAccessible::Name).trimmed().isEmpty())
                faults->append(QStringLiteral("no name: ") + Describe(child));
            if (IsVagueRole(child->role())) faults->append(QStringLiteral("vague role: ") + Describe(child));
        }
        if (qobject_cast<QAbstractItemView*>(widget) == nullptr) Check(child, faults);
    }
}

} // namespace

// Lets a std::function be stored in a QTest data column and fetched again by QFETCH.
Q_DECLARE_METATYPE(WindowMaker)

class AccessibleTreeTest : public QObject {
    Q_OBJECT

private:
    // Made anew for every data row, so files left by one window cannot influence the next.
    std::unique_ptr<AuxiliaryTestFolder> folder_;

private slots:
    // The folder comes first because its constructor fills the globals that AddHelpPages() builds
    // its paths from. Accessibility is switched on by hand, as no screen reader need be running
    // during a test.
    void init() {
        folder_ = std::make_unique<AuxiliaryTestFolder>();
        folder_->AddHelpPages();
        QAccessible::setActive(true);
    }
    void cleanup() { folder_.reset(); }

    void everyControlHasANameAndARole_data() {
        QTest::addColumn<WindowMaker>("make");
        QTest::addColumn<int>("role");
        for (const ProgramWindow& window : EveryWindow()) QTest::newRow(window.name) << window.make << int(window.role);
    }
    void everyControlHasANameAndARole() {
        QFETCH(WindowMaker, make);
        QFETCH(int, role);
        frmMain main;
        std::unique_ptr<QWidget> owned;
        QWidget* window = ShowWindow(make, &main, &owned);
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
        QVERIFY(iface != nullptr);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), window->windowTitle());
        QStringList faults;
        Check(iface, &faults);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The drawn bars are progress bars to a screen reader, with the share they show;
    // the hidden line bar is not there at all.
    void progressBarsTellTheirValue() {
        StatusForm form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The full width is 7150, so 3575 is half of it and must be told as 50 on the scale from 0
        // to 100.
        form.SetFilledWidth(7150 / 2);
        QList<QAccessibleInterface*> bars;
        // A std::function, since the lambda has to call itself by name to go down the tree.
        std::function<void(QAccessibleInterface*)> collect = [&](QAccessibleInterface* iface) {
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                if (child->role() == QAccessible::ProgressBar) bars.append(child);
                collect(child);
            }
        };
        collect(QAccessible::queryAccessibleInterface(&form));
        // Exactly one bar: a second would mean that the hidden line bar is in the tree.
        QCOMPARE(bars.size(), 1);
        QAccessibleValueInterface* value = bars.first()->valueInterface();
        QVERIFY(value != nullptr);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(value->maximumValue().toInt(), 100);
        QCOMPARE(value->currentValue().toInt(), 50);
        QVERIFY(!bars.first()->text(QAccessible::Name).isEmpty());
        // The value interface fetched earlier is asked again with no events run in between, so it
        // has to give the current share and not a stored one.
        form.SetFilledWidth(7150);
        QCOMPARE(value->currentValue().toInt(), 100); // a full bar is told at once
    }

    // A list box that cannot be typed into is named by its label, and says its choice as
    // its value (Qt named it by its choice, so a screen reader said "/" for the Drive box).
    void listBoxesAreNamedByTheirLabel() {
        frmMain main;
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        auto* drives = main.findChild<QComboBox*>(QStringLiteral("Drv_DriveList"));
        QVERIFY(drives != nullptr && drives->count() > 0);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(drives);
        QVERIFY(iface != nullptr);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Drive"));
        QCOMPARE(iface->text(QAccessible::Value), drives->currentText());
        QAccessibleActionInterface* actions = iface->actionInterface();
        QVERIFY(actions != nullptr);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    }

    // Folder-list entries say their depth in words, their name without the indent.
    void folderEntriesTellTheirDepthInTheirDescription() {
        frmMain main;
        auto* list = main.findChild<QAbstractItemView*>(QStringLiteral("Dir1"));
        QVERIFY(list != nullptr);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(list);
        QAccessibleTableInterface* table = iface->tableInterface();
        // Asks for at least two rows, so the loop below cannot pass by having nothing to check.
        QVERIFY(table != nullptr && table->rowCount() > 1);
        for (int row = 0; row < table->rowCount(); ++row) {
            QAccessibleInterface* cell = table->cellAt(row, 0);
            QVERIFY(cell != nullptr);
            const QString name = cell->text(QAccessible::Name);
            // The name is the failure message of both checks, which tells the entry at fault.
            QVERIFY2(!name.startsWith(QLatin1Char(' ')), qPrintable(name));
            QVERIFY2(cell->text(QAccessible::Description).startsWith(QStringLiteral("Level ")), qPrintable(name));
        }
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc output is included below it because a
// class with Q_OBJECT defined in a .cpp file needs its generated code in the same file.
QTEST_MAIN(AccessibleTreeTest)
#include "AccessibleTreeTest.moc"
