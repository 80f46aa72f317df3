/*
 * Stores a role as a dynamic property on the widget, from which a factory registered with Qt
 * builds the accessible interface.
 */
#include "accessiblerole.h"

#include <QAccessibleWidget>
#include <QVariant>
#include <QWidget>

namespace {

constexpr char RoleProperty[] = "accessibleRole";

QAccessibleInterface *widgetWithRole(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    const QVariant role = widget ? widget->property(RoleProperty) : QVariant();
    // A null result leaves the object to Qt's other factories.
    return role.isValid() ? new QAccessibleWidget(widget, QAccessible::Role(role.toInt())) : nullptr;
}

} // namespace

void SetAccessibleRole(QWidget *widget, QAccessible::Role role)
{
    // The static makes the first call alone install the factory.
    static const bool installed = [] {
        QAccessible::installFactory(widgetWithRole);
        return true;
    }();
    Q_UNUSED(installed);
    widget->setProperty(RoleProperty, int(role));
}
