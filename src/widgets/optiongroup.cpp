/*
 * Keeps only the checked button of a group reachable by Tab, by resetting the focus policies on
 * every toggle.
 */
#include "optiongroup.h"

#include <QAbstractButton>

void TabToSelectedOption(const QList<QAbstractButton *> &group)
{
    const auto follow = [group] {
        for (QAbstractButton *button : group)
            button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QAbstractButton *button : group)
        QObject::connect(button, &QAbstractButton::toggled, button, follow);
    follow();
}
