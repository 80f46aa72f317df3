// The importer fuzzer's corpus, replayed: every input either imports and
// survives export and import again, or is refused with a one-line reason.
// CTest gives the whole run a time limit, so a hang fails it too.

#include "maptestsupport.h"

#include "importinput.h"

#include <QDir>
#include <QTest>

class tst_ImportCorpus : public QObject
{
    Q_OBJECT

private slots:
    void importsOrRefusesCleanly_data()
    {
        QTest::addColumn<QString>("file");
        const QDir corpus(QFINDTESTDATA("../../fuzz/corpus-import"));
        const QStringList names = corpus.entryList(QDir::Files);
        QVERIFY(names.size() >= 10);
        for (const QString &name : names)
            QTest::newRow(qPrintable(name)) << corpus.filePath(name);
    }
    void importsOrRefusesCleanly()
    {
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        TileMap imported;
        const QString error = ImportInputMap(SplitImportInput(input.readAll()), imported).reason;
        if (!error.isEmpty()) {
            QVERIFY2(!error.contains(u'\n'), qPrintable(error));
            return;
        }
        for (TiledFormat again : {TiledFormat::Tmx, TiledFormat::Tmj}) {
            TileMap back;
            QCOMPARE(ImportTiled(ExportTiled(again, imported, QStringLiteral("tiles.png")), again, back).reason, QString());
            QVERIFY(back == imported);
        }
    }
};

QTEST_GUILESS_MAIN(tst_ImportCorpus)
#include "tst_importcorpus.moc"
