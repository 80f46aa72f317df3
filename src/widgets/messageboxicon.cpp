/*
 * Gives the picture label of a message box an accessible name looked up from the box's icon kind.
 */
#include "messageboxicon.h"

#include <QHash>
#include <QLabel>
#include <QMessageBox>

void NameMessageBoxIcon(QMessageBox &box)
{
    static const QHash<QMessageBox::Icon, QString> names{
        {QMessageBox::Information, QStringLiteral("Information")},
        {QMessageBox::Warning, QStringLiteral("Warning")},
        {QMessageBox::Critical, QStringLiteral("Error")},
        {QMessageBox::Question, QStringLiteral("Question")},
    };
    for (QLabel *label : box.findChildren<QLabel *>()) {
        // Labels without a picture, such as the message text, keep their own names.
        if (!label->pixmap().isNull())
            label->setAccessibleName(names.value(box.icon()));
    }
}
