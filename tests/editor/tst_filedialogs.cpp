// The real file dialogs: they list a folder without reading any file in it,
// still offer the last file, and leave nothing in the user's configuration
// and data folders.

#include "editor/filedialog.h"
#include "editor/settingsapart.h"

#include <QDir>
#include <QAbstractFileIconProvider>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>

namespace {

// Once the next file dialog has listed its folder, asks the type of every
// entry and paints their icons, runs inspect on it and cancels it.
void cancelNextDialog(const std::function<void(QFileDialog &)> &inspect)
{
    auto *poll = new QTimer;
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, inspect] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *model = dialog ? dialog->findChild<QFileSystemModel *>() : nullptr;
        const QModelIndex folder = model ? model->index(dialog->directory().absolutePath()) : QModelIndex();
        if (!model || model->rowCount(folder) == 0)
            return;
        for (int row = 0; row < model->rowCount(folder); ++row)
            model->type(model->index(row, 0, folder));
        dialog->grab();
        poll->stop();
        poll->deleteLater();
        inspect(*dialog);
        dialog->reject();
    });
    poll->start();
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

class tst_FileDialogs : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_maps;

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("config"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        QVERIFY(QDir(m_home.path()).mkpath(QStringLiteral("config"))
                && QDir(m_home.path()).mkpath(QStringLiteral("data")));
        // Named like maps, but a line of them might never end.
        QCOMPARE(mkfifo(QFile::encodeName(m_maps.filePath(QStringLiteral("pipe.cms"))).constData(), 0600), 0);
        const QByteArray device = QFile::encodeName(m_maps.filePath(QStringLiteral("device.cms")));
        if (mknod(device.constData(), S_IFCHR | 0666, makedev(1, 5)) != 0)
            qInfo("A device node needs root; the folder holds the pipe alone.");
        QFile map(m_maps.filePath(QStringLiteral("island.cms")));
        QVERIFY(map.open(QIODevice::WriteOnly));
        // A picture by its content: only a reader of the content knows it.
        QFile picture(m_maps.filePath(QStringLiteral("sniffed.xyz")));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.write(QByteArray::fromHex("89504e470d0a1a0a0000000d49484452"));
    }

    // Each dialog lists its folder and offers the last file; a folder whose
    // files would block a reader lists all the same (the watchdog of the
    // test function would end a dialog that hung).
    void dialogsListWithoutReading_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("folder");
        QTest::newRow("open, maps beside a pipe") << false << m_maps.path();
        QTest::newRow("save, maps beside a pipe") << true << m_maps.path();
        if (geteuid() == 0)
            QTest::newRow("open, /proc as root") << false << QStringLiteral("/proc");
    }
    void dialogsListWithoutReading()
    {
        QFETCH(bool, save);
        QFETCH(QString, folder);
        const SettingsKeptApart noSettings;
        FileDialog cm1;
        cm1.Filter = QStringLiteral("Supported types (*.cms)");
        cm1.FileName = QDir(folder).filePath(QStringLiteral("island.cms"));
        QString offered;
        QString shownFolder;
        QString sniffedType;
        cancelNextDialog([&](QFileDialog &dialog) {
            offered = dialog.findChild<QLineEdit *>()->text();
            shownFolder = dialog.directory().absolutePath();
            sniffedType = dialog.iconProvider()->type(QFileInfo(m_maps.filePath(QStringLiteral("sniffed.xyz"))));
        });

        const bool chosen = save ? cm1.ShowSave(nullptr) : cm1.ShowOpen(nullptr);

        QVERIFY(!chosen);
        QCOMPARE(offered, QStringLiteral("island.cms"));
        QCOMPARE(shownFolder, folder);
        QVERIFY2(!sniffedType.contains(QStringLiteral("PNG")), qPrintable(sniffedType));
        QVERIFY(QFileInfo(m_maps.filePath(QStringLiteral("pipe.cms"))).exists());
    }

    // The dialogs' settings go nowhere: no folder is made for them, which an
    // editor that is killed would leave in the temporary folder.
    void settingsMakeNoFolder()
    {
        QTemporaryDir temporary;
        qputenv("TMPDIR", QFile::encodeName(temporary.path()));
        const SettingsKeptApart noSettings;
        FileDialog cm1;
        cm1.Filter = QStringLiteral("Supported types (*.cms)");
        cm1.FileName = m_maps.filePath(QStringLiteral("island.cms"));
        cancelNextDialog([](QFileDialog &) {});

        QVERIFY(!cm1.ShowOpen(nullptr));
        qunsetenv("TMPDIR");

        QCOMPARE(entries(temporary.path()), QStringList());
    }

    void nothingIsKeptForTheUser()
    {
        QCOMPARE(entries(m_home.filePath(QStringLiteral("config"))), QStringList());
        QCOMPARE(entries(m_home.filePath(QStringLiteral("data"))), QStringList());
    }
};

QTEST_MAIN(tst_FileDialogs)
#include "tst_filedialogs.moc"
