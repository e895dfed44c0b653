/*
 * Decides which accessibility interface Qt builds for a widget that was given a role. The public
 * functions store the role as a dynamic property on the widget; a factory, installed at the first
 * such call, reads it when Qt asks for an interface and answers with one of the classes here, or
 * with null, which leaves the widget to Qt's other factories. No table of widgets is kept, so a
 * role goes away with its widget.
 */
#include "WindowRole.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kRoleProperty = "trawlixAccessibleRole";
// None has to stay 0: a widget without the property yields an invalid QVariant, whose toInt() is
// 0, and so gets no interface from here.
enum class Role { None, Window, ShownChildrenOnly, NamedListBox };

// Count, child and index all go through Shown(), which is worked out anew at each call, so they
// agree with one another while no child is shown or hidden in between.
class ShownChildrenPane : public QAccessibleWidget {
public:
    explicit ShownChildrenPane(QWidget* pane) : QAccessibleWidget(pane, QAccessible::Pane) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    // An object that is no widget casts to null, which the list never holds, so it gives -1 too.
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    // isVisibleTo() leaves the pane's own visibility out, so a pane not yet on screen still lists
    // its children. With children A, B (hidden) and C the list is A, C, and C has index 1.
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && child->isVisibleTo(widget())) shown.append(child);
        return shown;
    }
};

// A list box named by its accessible name, its choice told as its value and its list as
// its one child, as for any combo box.
class NamedListBox : public QAccessibleWidget {
public:
    explicit NamedListBox(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Box()->currentText();
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = Box()->view()->isVisible();
        return s;
    }
    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override {
        return index == 0 ? QAccessible::queryAccessibleInterface(Box()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr && child->object() == Box()->view() ? 0 : -1;
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == showMenuAction())
            Box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }

private:
    // The cast holds because the constructor takes nothing but a QComboBox.
    QComboBox* Box() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* RoleInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    switch (static_cast<Role>(widget->property(kRoleProperty).toInt())) {
    case Role::Window: return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
    case Role::ShownChildrenOnly: return new ShownChildrenPane(widget);
    case Role::NamedListBox: {
        auto* box = qobject_cast<QComboBox*>(widget);
        return box != nullptr ? new NamedListBox(box) : nullptr;
    }
    case Role::None: break;
    }
    return nullptr;
}

// The static's initializer runs once, so the factory is installed once however many widgets get a
// role.
void SetRole(QWidget* widget, Role role) {
    static const bool installed = [] {
        QAccessible::installFactory(RoleInterface);
        return true;
    }();
    (void)installed;
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // An interface made before (telling screen readers of a change makes one) would keep
    // the old role: the next one asked for is made anew.
    if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(widget))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

void AnnounceAsWindow(QWidget* window) {
    SetRole(window, Role::Window);
}

void AnnounceShownChildrenOnly(QWidget* pane) {
    SetRole(pane, Role::ShownChildrenOnly);
}

void AnnounceByName(QComboBox* box, const QString& name) {
    // The role comes first, so that an interface built because of the name change below already is
    // a NamedListBox.
    SetRole(box, Role::NamedListBox);
    box->setAccessibleName(name);
}
