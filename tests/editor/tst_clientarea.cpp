// The main window as shown, with the program's style: the client area below
// the menu bar keeps its design size whatever height the menu bar takes once
// shown, and the canvas shows its border line on all four sides. The suite
// runs headless and, through CTest, on an X server at several scale factors,
// where a shown menu bar can be taller than its size hint said.

#include "editor/canvas.h"
#include "editor/frmmain.h"
#include "widgets/look.h"

#include <QMenuBar>
#include <QTest>

#include <cmath>

namespace {

constexpr QSize ClientSize(531, 386);

// The sides of rect, in pixels of the window, whose line is not black along
// its whole length in the grabbed picture: each side is looked at on the
// device row or column that holds the middle of its pixel.
QString sidesWithoutLine(const QImage &picture, qreal ratio, QRect rect)
{
    const auto device = [ratio](qreal at) { return int(std::floor((at + 0.5) * ratio)); };
    const struct
    {
        const char *name;
        bool horizontal;
        int at;
    } sides[] = {
        {"top", true, rect.top()},
        {"bottom", true, rect.bottom()},
        {"left", false, rect.left()},
        {"right", false, rect.right()},
    };
    QStringList missing;
    for (const auto &side : sides) {
        const int from = device(side.horizontal ? rect.left() : rect.top());
        const int to = device(side.horizontal ? rect.right() : rect.bottom());
        const int across = device(side.at);
        bool whole = across < (side.horizontal ? picture.height() : picture.width());
        for (int along = from; whole && along <= to; ++along) {
            const QPoint pixel = side.horizontal ? QPoint(along, across) : QPoint(across, along);
            whole = picture.valid(pixel) && picture.pixel(pixel) == qRgb(0, 0, 0);
        }
        if (!whole)
            missing << QLatin1String(side.name);
    }
    return missing.join(u',');
}

} // namespace

class tst_ClientArea : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SetUpLook(); }

    void clientAreaBelowTheShownMenuBarKeepsItsSize()
    {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QMenuBar *bar = window.menuBar();
        QTRY_COMPARE(window.centralWidget()->size(), ClientSize);
        QCOMPARE(window.centralWidget()->y(), bar->geometry().bottom() + 1);
        QCOMPARE(window.size(), QSize(ClientSize.width(), bar->height() + ClientSize.height()));
    }

    void canvasShowsItsBorderOnAllSides()
    {
        frmMain window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QWidget *canvas = window.findChild<Canvas *>(QStringLiteral("Picture1"));
        QVERIFY(canvas);
        const auto missing = [&] {
            const QPixmap grab = window.grab();
            const QRect onWindow(canvas->mapTo(&window, QPoint(0, 0)), canvas->size());
            return sidesWithoutLine(grab.toImage().convertToFormat(QImage::Format_RGB32), grab.devicePixelRatio(),
                                    onWindow);
        };
        QTRY_COMPARE(missing(), QString());
    }
};

QTEST_MAIN(tst_ClientArea)
#include "tst_clientarea.moc"
