/*
 * Runs the platform's open or save dialog, offering the last name, and keeps the name chosen.
 */
#include "filedialog.h"

namespace {

bool choose(QString &fileName, const QString &chosen)
{
    // An empty name means cancelled: the earlier choice stays for next time.
    if (chosen.isEmpty())
        return false;
    fileName = chosen;
    return true;
}

} // namespace

bool FileDialog::ShowOpen(QWidget *parent)
{
    return choose(FileName, PlatformDialogs::current().openFileName(parent, Filter, FileName));
}

bool FileDialog::ShowSave(QWidget *parent, const PlatformDialogs::ReplaceQuestion &question)
{
    return choose(FileName, PlatformDialogs::current().saveFileName(parent, Filter, FileName, question));
}
