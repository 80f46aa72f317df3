#include "mergeboxes.h"

#include "widgets/messageboxicon.h"

#include <QMessageBox>
#include <QPushButton>

QuitAnswer AskBeforeQuitting(QWidget *parent, const QString &question, bool mayWrite)
{
    QMessageBox box(QMessageBox::Question, parent->windowTitle(), question, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    NameMessageBoxIcon(box);
    box.setInformativeText(QStringLiteral("git then puts back its copy of the map and keeps it unmerged: every choice "
                                          "made here is lost."));
    QPushButton *save = mayWrite ? box.addButton(QStringLiteral("&Save and finish"), QMessageBox::AcceptRole) : nullptr;
    QPushButton *quit = box.addButton(QStringLiteral("&Quit, leave it unmerged"), QMessageBox::DestructiveRole);
    box.setDefaultButton(box.addButton(QStringLiteral("&Go on settling"), QMessageBox::RejectRole));
    box.exec();
    if (save && box.clickedButton() == save)
        return QuitAnswer::Save;
    return box.clickedButton() == quit ? QuitAnswer::Quit : QuitAnswer::Stay;
}

void TellNotWritten(QWidget *parent, const QString &why)
{
    QMessageBox box(QMessageBox::Warning, parent->windowTitle(), why, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    NameMessageBoxIcon(box);
    box.exec();
}
