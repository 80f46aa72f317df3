#pragma once

#include <QAccessible>

class QWidget;

// Gives a widget its role for screen readers where Qt knows it only as a
// plain widget, which a screen reader passes over as filler: a picture, the
// map canvas, the status strip, a window of the program's own. Call before
// anything names the widget or shows it: Qt keeps the interface it makes for
// a widget first.
void SetAccessibleRole(QWidget *widget, QAccessible::Role role);
