#include "platformdialogs.h"

#include <QFileDialog>
#include <QInputDialog>

namespace {

class QtDialogs : public PlatformDialogs
{
public:
    QString openFileName(QWidget *parent, const QString &filter, const QString &fileName) override
    {
        return QFileDialog::getOpenFileName(parent, QString(), fileName, filter);
    }

    QString saveFileName(QWidget *parent, const QString &filter, const QString &fileName) override
    {
        return QFileDialog::getSaveFileName(parent, QString(), fileName, filter);
    }

    QString inputText(QWidget *parent, const QString &prompt, const QString &title) override
    {
        return QInputDialog::getText(parent, title, prompt);
    }
};

PlatformDialogs *installed = nullptr;

} // namespace

PlatformDialogs &PlatformDialogs::current()
{
    static QtDialogs qtDialogs;
    return installed ? *installed : qtDialogs;
}

void PlatformDialogs::install(PlatformDialogs *dialogs)
{
    installed = dialogs;
}
