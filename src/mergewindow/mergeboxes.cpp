/*
 * Asks the merge window's questions in modal boxes and turns the button clicked into an answer.
 * Texts are set as plain text, so that a file name with markup characters is shown as it is. In
 * both questions the choice that changes nothing is the default and the only reject button, so
 * Enter on a freshly opened box, or Escape, leads to it.
 */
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
    // Stays null when saving is not offered.
    QPushButton *save = mayWrite ? box.addButton(QStringLiteral("&Save and finish"), QMessageBox::AcceptRole) : nullptr;
    QPushButton *quit = box.addButton(QStringLiteral("&Quit, leave it unmerged"), QMessageBox::DestructiveRole);
    box.setDefaultButton(box.addButton(QStringLiteral("&Go on settling"), QMessageBox::RejectRole));
    box.exec();
    // clickedButton() is null when no button was clicked. Without the test of save, that would
    // match a button never added and be answered as Save.
    if (save && box.clickedButton() == save)
        return QuitAnswer::Save;
    return box.clickedButton() == quit ? QuitAnswer::Quit : QuitAnswer::Stay;
}

bool AskToReplaceChanged(QWidget *parent, const QString &fileName)
{
    QMessageBox box(QMessageBox::Question, parent->windowTitle(),
                    QStringLiteral("%1 was changed by another program since the merge window read it. Replace it "
                                   "with the settled map?")
                        .arg(fileName),
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);
    NameMessageBoxIcon(box);
    QPushButton *replace = box.addButton(QStringLiteral("&Replace it"), QMessageBox::AcceptRole);
    box.setDefaultButton(box.addButton(QStringLiteral("&Keep the other program's"), QMessageBox::RejectRole));
    box.exec();
    // Anything but a click on the replace button keeps the file.
    return box.clickedButton() == replace;
}

void TellNotWritten(QWidget *parent, const QString &why)
{
    QMessageBox box(QMessageBox::Warning, parent->windowTitle(), why, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    NameMessageBoxIcon(box);
    box.exec();
}
