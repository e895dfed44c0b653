/*
 * Changes how chosen widgets appear to screen readers by marking them with a property. The public
 * functions set the mark and register a factory; Qt later calls that factory, which reads the mark
 * and builds the matching interface. Mark a widget before its interface is first asked for,
 * because Qt caches interfaces.
 */
#include "WindowRole.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

const char* const kRoleProperty = "trawlixAccessibleRole";
enum class Role { None, Window, ShownChildrenOnly };

class ShownChildrenPane : public QAccessibleWidget {
public:
    explicit ShownChildrenPane(QWidget* pane) : QAccessibleWidget(pane, QAccessible::Pane) {}

    int childCount() const override { return static_cast<int>(Shown().size()); }
    // Count, child and index all use the same filtered list, so their numbers agree; it is rebuilt
    // at each call and follows changes in visibility.
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> shown = Shown();
        return index >= 0 && index < shown.size() ? QAccessible::queryAccessibleInterface(shown[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child != nullptr ? static_cast<int>(Shown().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Shown() const {
        QList<QWidget*> shown;
        // isVisibleTo asks whether the child would show if the pane did, so children of a pane
        // that is itself still hidden count too.
        for (QWidget* child : widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && child->isVisibleTo(widget())) shown.append(child);
        return shown;
    }
};

QAccessibleInterface* RoleInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) return nullptr;
    // A widget without the property gives an invalid variant, which reads as 0, the value of None;
    // the null result then leaves the widget to Qt's own handling.
    switch (static_cast<Role>(widget->property(kRoleProperty).toInt())) {
    case Role::Window: return widget->isWindow() ? new QAccessibleWidget(widget, QAccessible::Window) : nullptr;
    case Role::ShownChildrenOnly: return new ShownChildrenPane(widget);
    case Role::None: break;
    }
    return nullptr;
}

void SetRole(QWidget* widget, Role role) {
    // A static initializer runs once, so the factory is registered a single time however many
    // widgets are marked.
    static const bool installed = [] {
        QAccessible::installFactory(RoleInterface);
        return true;
    }();
    (void)installed;
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

} // namespace

void AnnounceAsWindow(QWidget* window) {
    SetRole(window, Role::Window);
}

void AnnounceShownChildrenOnly(QWidget* pane) {
    SetRole(pane, Role::ShownChildrenOnly);
}
