/*
 * Drives the random pattern dialog with mouse clicks and checks the global map, the canvas and the
 * number generator afterwards. Tests open the dialog from the main window's menu, set its check
 * boxes, press Generate and compare the map with a prediction. That prediction comes from a copy
 * of the shared generator taken before the click, so the number and order of draws matter as much
 * as their values. Because the shared generator moves on with each use, the fixed first pattern is
 * checked in separate helper processes.
 */
#include "dialogchecks.h"
#include "mainwindowtest.h"
#include "tooltestsupport.h"

#include "tools/frmrandom.h"
#include "tools/randomsource.h"
#include "widgets/fonts.h"

#include <QCheckBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// The map of the first generation after start, opening settings, new map.
const QByteArray FirstGenerationChecksum = "5675f90f8265465308fc51443d2a83a7ffb5c9155c659c5f4055d28ce55f85b6";

// A map with every kind of cell, each drawn on the canvas, so that a cell
// left alone can be told from one rewritten with the same values.
void drawMixedMap(frmMain &window)
{
    // Runs of three cells share a type, walkable alternates, layers cycle through 1 to 9 and each
    // fourth cell has an event. Cell 12, for example, gets EmptyTile (12 / 3 = 4), not walkable,
    // layer 4 and the event "MSG=cell 12".
    const qint16 types[] = {0, 1, 2, 3, EmptyTile};
    for (qint16 i = 0; i < CellCount; ++i) {
        const qint16 type = types[(i / 3) % 5];
        PutCell(i, {qint16(i % 2), type, qint16(1 + i % 9), i % 4 == 0 ? QStringLiteral("MSG=cell %1").arg(i) : QString()});
        window.DrawCell(i);
    }
    SetMapName(QStringLiteral("Mixed"));
}

// Joins the fields into one string so that a failed QCOMPARE prints them together; cell 0 of the
// mixed map reads "0:0:1:MSG=cell 0".
QString cellText(const MapCell &cell)
{
    // Event goes in last, because a marker such as %1 inside an event text would be replaced by a
    // later arg() call.
    return QStringLiteral("%1:%2:%3:%4").arg(cell.FXType).arg(cell.Walkable).arg(cell.Layer).arg(cell.Event);
}

// Counts the paint events that reach a widget.
class PaintCounter : public QObject
{
public:
    // Counting ends with this object's life, since Qt drops an event filter when the filter object
    // is destroyed.
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        // False passes the event on, so the widget still paints itself while it is being counted.
        return false;
    }
};

} // namespace

class tst_Random : public MainWindowTest
{
    Q_OBJECT

    frmRandom *open() { return openFromMenu<frmRandom>(*m_window, "mnuRndPattern"); }
    // Even indexes are Include boxes and odd ones Walkable, so tile type t has boxes 2t and 2t +
    // 1; type 2 has 4 and 5.
    static QCheckBox *option(QWidget *dialog, int index)
    {
        return dialog->findChild<QCheckBox *>(QStringLiteral("Options%1").arg(index));
    }
    // Clicks the boxes whose tick differs; Walkable boxes first, while enabled.
    static void setTicks(QWidget *dialog, const QString &include, const QString &walkable)
    {
        // Pass 1 handles the Walkable boxes, pass 0 the Include boxes. In the other order, include
        // "0001" with walkable "0001" would grey boxes 1, 3 and 5 before their ticks could be
        // removed. The dialog must come in with its Include boxes still ticked.
        for (int pass = 1; pass >= 0; --pass) {
            for (int t = 0; t < 4; ++t) {
                QCheckBox *box = option(dialog, 2 * t + pass);
                if (box->isChecked() != ((pass ? walkable : include)[t] == u'1'))
                    QTest::mouseClick(box, Qt::LeftButton);
            }
        }
    }

private slots:
    // Each run is a new process, because other tests may already have advanced the generator in
    // this one. Two runs with one expected checksum also catch a seed that varies between starts.
    void firstGenerationIsTheSameOnEveryRun()
    {
        // Only the directory of the test program is searched, so the helper has to be there; the
        // path is empty if it is not found.
        const QString helper =
            QStandardPaths::findExecutable(QStringLiteral("randomchecksum"), {QCoreApplication::applicationDirPath()});
        QVERIFY(!helper.isEmpty());
        for (int run = 0; run < 2; ++run) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // The offscreen platform lets the helper run without a display.
            environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            process.setProcessEnvironment(environment);
            process.start(helper, {});
            QVERIFY2(process.waitForFinished(120000), qPrintable(process.errorString()));
            // An exit code has meaning only after a normal exit, so a crash is ruled out first.
            QCOMPARE(process.exitStatus(), QProcess::NormalExit);
            QCOMPARE(process.exitCode(), 0);
            QCOMPARE(process.readAllStandardOutput().trimmed(), FirstGenerationChecksum);
        }
    }

    // The well-known splitmix64 outputs from state 0, as 53-bit fractions.
    void sourceStartsFromItsFixedState()
    {
        // Multiplied by 4 and truncated, as in the replay further down, these fractions of about
        // 0.883, 0.432 and 0.026 pick the tile types 3, 1 and 0.
        RandomSource fresh;
        QCOMPARE(fresh.nextUniform(), 0x1.c4415072f63b9p-1);
        QCOMPARE(fresh.nextUniform(), 0x1.b9e279aa86e58p-2);
        QCOMPARE(fresh.nextUniform(), 0x1.b117462002500p-6);
    }

    // SelTile1 sits in the top row and SelTile0 in the second, while the option boxes are numbered
    // straight down. The swap is expected here and in the picture test.
    void layout_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("text");
        QTest::newRow("SelTile(1)") << "SelTile1" << QRect(8, 8, 25, 25) << "";
        QTest::newRow("Options(0)") << "Options0" << QRect(40, 8, 57, 13) << "Include";
        QTest::newRow("Options(1)") << "Options1" << QRect(40, 24, 57, 13) << "Walkable";
        QTest::newRow("SelTile(0)") << "SelTile0" << QRect(8, 56, 25, 25) << "";
        QTest::newRow("Options(2)") << "Options2" << QRect(40, 56, 57, 13) << "Include";
        QTest::newRow("Options(3)") << "Options3" << QRect(40, 72, 57, 13) << "Walkable";
        QTest::newRow("SelTile(2)") << "SelTile2" << QRect(8, 96, 25, 25) << "";
        QTest::newRow("Options(4)") << "Options4" << QRect(40, 96, 57, 13) << "Include";
        QTest::newRow("Options(5)") << "Options5" << QRect(40, 112, 57, 13) << "Walkable";
        QTest::newRow("SelTile(3)") << "SelTile3" << QRect(8, 136, 25, 25) << "";
        QTest::newRow("Options(6)") << "Options6" << QRect(40, 136, 57, 13) << "Include";
        QTest::newRow("Options(7)") << "Options7" << QRect(40, 152, 57, 13) << "Walkable";
        QTest::newRow("cmdGenerate") << "cmdGenerate" << QRect(8, 176, 97, 17) << "Generate";
    }
    void layout()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        QFETCH(QString, text);
        verifyControlLayout(open(), QStringLiteral("Random Pattern"), {110, 197}, name, geometry, text);
    }

    // Rows from the top show the tile types 0, 1, 2, 3 in a flat black frame.
    void pictureBoxesShowTheTilesInOrder()
    {
        frmRandom *dialog = open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        const char *fromTop[] = {"SelTile1", "SelTile0", "SelTile2", "SelTile3"};
        for (int type = 0; type < 4; ++type) {
            const QImage shown = dialog->findChild<QWidget *>(QLatin1String(fromTop[type]))->grab().toImage();
            QCOMPARE(shown.size(), QSize(25, 25));
            // Cutting off the one-pixel frame leaves the 23 by 23 tile picture. The format is
            // converted first because images in different formats can compare as unequal.
            QCOMPARE(shown.convertToFormat(QImage::Format_RGB32).copy(1, 1, 23, 23), TilePicture(type));
            for (QPoint edge : {QPoint(0, 0), QPoint(24, 12), QPoint(12, 24), QPoint(24, 24)})
                QCOMPARE(shown.pixelColor(edge), QColor(Qt::black));
        }
    }

    // White small serif captions on black; an unticked Include greys its Walkable box.
    void captionsAreWhiteOnBlackUntilDisabled()
    {
        frmRandom *dialog = open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QCheckBox *walkable = option(dialog, 1);
        QCOMPARE(walkable->font().family(), MsSerif().family());
        // Collects the distinct colours of the drawn box, so the checks do not depend on where the
        // caption's pixels fall.
        auto colours = [walkable] {
            const QImage shown = walkable->grab().toImage();
            QSet<QRgb> found;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    found.insert(shown.pixel(x, y));
            return found;
        };
        const QSet<QRgb> enabled = colours();
        QVERIFY(enabled.contains(qRgb(0, 0, 0)));
        QVERIFY(enabled.contains(qRgb(255, 255, 255)));

        QTest::mouseClick(option(dialog, 0), Qt::LeftButton);
        const QSet<QRgb> disabled = colours();
        QVERIFY(!disabled.contains(qRgb(255, 255, 255)));
        // Having no white would also be true of a box that draws nothing; more than two colours
        // rules out a plain black one.
        QVERIFY(disabled.size() > 2);
    }

    // Both strings hold one character per box, in index order. For "sand excluded, grass not
    // walkable", clicks on boxes 2 and 1 clear both ticks and give 10011110, but only box 3 is
    // greyed, which gives 11101111.
    void enablingRule_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QString>("ticked");
        QTest::addColumn<QString>("enabled");
        QTest::newRow("opening") << QList<int>{} << "11111110" << "11111111";
        QTest::newRow("grass excluded") << QList<int>{0} << "01111110" << "10111111";
        QTest::newRow("grass included again") << QList<int>{0, 0} << "11111110" << "11111111";
        QTest::newRow("water excluded") << QList<int>{6} << "11111100" << "11111110";
        QTest::newRow("water walkable") << QList<int>{7} << "11111111" << "11111111";
        QTest::newRow("sand not walkable") << QList<int>{3} << "11101110" << "11111111";
        QTest::newRow("sand excluded, grass not walkable") << QList<int>{2, 1} << "10011110" << "11101111";
        QTest::newRow("greyed box ignores clicks") << QList<int>{2, 3} << "11011110" << "11101111";
        // Excluding and including sand again enables its Walkable box but must not bring back the
        // tick removed by the first click.
        QTest::newRow("unticked while excluded") << QList<int>{3, 2, 2} << "11101110" << "11111111";
    }
    void enablingRule()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QString, ticked);
        QFETCH(QString, enabled);
        frmRandom *dialog = open();
        for (int index : clicks)
            QTest::mouseClick(option(dialog, index), Qt::LeftButton);
        QString tickedNow;
        QString enabledNow;
        for (int index = 0; index < 8; ++index) {
            tickedNow += option(dialog, index)->isChecked() ? u'1' : u'0';
            enabledNow += option(dialog, index)->isEnabled() ? u'1' : u'0';
        }
        QCOMPARE(tickedNow, ticked);
        QCOMPARE(enabledNow, enabled);
    }

    // Replays the draws from a copy of the generator: one per cell, whether
    // painted or not, and exactly 288 per generation.
    void generationFollowsTheDraws_data()
    {
        // Position t in both strings stands for tile type t. The walkable digit affects the
        // expected cells only where the type is included.
        QTest::addColumn<QString>("include");
        QTest::addColumn<QString>("walkable");
        QTest::newRow("nothing included") << "0000" << "1110";
        QTest::newRow("grass only") << "1000" << "1110";
        QTest::newRow("water only, not walkable") << "0001" << "1110";
        QTest::newRow("water only, walkable") << "0001" << "0001";
        QTest::newRow("sand and snow, not walkable") << "0110" << "0000";
        QTest::newRow("opening settings") << "1111" << "1110";
    }
    void generationFollowsTheDraws()
    {
        QFETCH(QString, include);
        QFETCH(QString, walkable);
        drawMixedMap(*m_window);
        frmRandom *dialog = open();
        setTicks(dialog, include, walkable);
        // The map, canvas and generator have to be captured before Generate is clicked; a
        // generator copied afterwards would replay the wrong draws.
        const auto before = Map;
        const QImage canvasBefore = CanvasImage(*m_window);
        RandomSource replay = RandomSource::shared();
        PaintCounter paints(m_window->findChild<QWidget *>(QStringLiteral("Picture1")));

        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdGenerate")), Qt::LeftButton);

        // One paint per cell, even with nothing included, requires the canvas to repaint at once
        // for each cell; updates merged by Qt would give a lower count.
        QCOMPARE(paints.count, int(CellCount));
        for (int i = 0; i < CellCount; ++i) {
            // The fraction is below 1, so truncation gives 0 to 3: 0.43 * 4 = 1.72 picks type 1.
            const auto t = qint16(4 * replay.nextUniform());
            MapCell expected = before[i];
            // A painted cell changes its type and walkability but keeps its layer and event.
            if (include[t] == u'1')
                expected = {qint16(walkable[t] == u'1'), t, before[i].Layer, before[i].Event};
            // The cell number in front of both strings makes a failure name the cell.
            QCOMPARE(QString::number(i) + u' ' + cellText(Map[i]), QString::number(i) + u' ' + cellText(expected));
            if (include[t] == u'1')
                QVERIFY2(cellShowsTile(*m_window, i, t), qPrintable(QStringLiteral("cell %1").arg(i)));
            else
                QVERIFY2(cellPixels(CanvasImage(*m_window), i) == cellPixels(canvasBefore, i),
                         qPrintable(QStringLiteral("cell %1").arg(i)));
        }
        // Equal end states show that the click used exactly the draws replayed here. An extra draw
        // after the last cell would leave the map right and fail only here.
        QVERIFY(RandomSource::shared() == replay);
        QCOMPARE(MapName, QStringLiteral("Mixed"));
    }

    // Eight generations give 2304 cells, so about 576 of each type are expected, and the tolerance
    // of 0.03 accepts counts from 507 to 645.
    void everyTypeTakesAboutAQuarter()
    {
        frmRandom *dialog = open();
        setTicks(dialog, QStringLiteral("1111"), QStringLiteral("1111"));
        int counts[4] = {};
        const int generations = 8;
        for (int n = 0; n < generations; ++n) {
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdGenerate")), Qt::LeftButton);
            for (const MapCell &cell : Map) {
                // Also protects the index below, since a failed QVERIFY leaves the method before a
                // type outside 0 to 3 can reach counts.
                QVERIFY(cell.FXType >= 0 && cell.FXType <= 3);
                ++counts[cell.FXType];
            }
        }
        const double cells = generations * CellCount;
        for (int type = 0; type < 4; ++type)
            QVERIFY2(qAbs(counts[type] / cells - 0.25) < 0.03, qPrintable(QStringLiteral("type %1: %2").arg(type).arg(counts[type])));
    }

    // A timer due now runs only when the event loop next gets control.
    void generationDoesNotYield()
    {
        frmRandom *dialog = open();
        // Stays -1 until the timer has run. This needs a map that starts empty and the opening
        // settings, which include all four types; a timer let in halfway would then count fewer
        // painted cells.
        int paintedWhenTimerRan = -1;
        QTimer::singleShot(0, this, [&paintedWhenTimerRan] {
            paintedWhenTimerRan = int(std::count_if(Map.begin(), Map.end(), [](const MapCell &cell) { return cell.FXType != EmptyTile; }));
        });
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdGenerate")), Qt::LeftButton);
        // Retrying runs the event loop, which gives the timer its chance to fire.
        QTRY_VERIFY(paintedWhenTimerRan >= 0);
        QCOMPARE(paintedWhenTimerRan, int(CellCount));
    }

    // Opening again while the dialog is up must return the same object with its ticks untouched.
    // Boxes 0 and 7 are both moved away from their defaults, so leftovers in the second dialog
    // would show.
    void oneDialogThatStartsAfreshAfterClosing()
    {
        QPointer<frmRandom> first = open();
        QVERIFY(first);
        QTest::mouseClick(option(first, 0), Qt::LeftButton);
        QTest::mouseClick(option(first, 7), Qt::LeftButton);
        QCOMPARE(open(), first.data());
        QVERIFY(!option(first, 0)->isChecked());

        first->close();
        // The pointer turns null once the dialog is deleted, which may need a return to the event
        // loop, hence the retry.
        QTRY_VERIFY(first.isNull());
        frmRandom *second = open();
        QVERIFY(second);
        for (int index = 0; index < 8; ++index) {
            QCOMPARE(option(second, index)->isChecked(), index != 7);
            QVERIFY(option(second, index)->isEnabled());
        }
    }
};

QTEST_MAIN(tst_Random)
#include "tst_random.moc"
