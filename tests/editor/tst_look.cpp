// The look of the windows, checked on their pixels with the program's own
// style and fonts: edges that show on the black windows, the group caption on
// its frame's edge, text that keeps its lines inside its boxes, legible greyed
// text, scroll bars that show where they stand, and the names a screen reader
// says.

#include "editor/canvas.h"
#include "editor/frmhelp.h"
#include "editor/frmmain.h"
#include "events/frmevent.h"
#include "map/mapmodel.h"
#include "tools/frmadvanced.h"
#include "tools/frmrandom.h"
#include "widgets/fonts.h"
#include "widgets/look.h"

#include "mainwindowtest.h"
#include "testsupport.h"

#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The contrast ratio of two colours by their relative luminance, 1 to 21.
double contrast(QColor a, QColor b)
{
    auto luminance = [](QColor c) {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The sides of rect whose edge does not show on the black window, looked at on
// the middle line of each side: an edge shows when its outermost pixel stands
// out from black, and it or the pixel within differs from the control's
// inside, sampled at inside; a face whose outline is drawn in the window's
// colour has none.
QString sidesWithoutEdge(const QImage &window, QRect rect, QPoint inside)
{
    const QColor face = window.pixelColor(inside);
    const QPoint middle = rect.center();
    const struct
    {
        const char *name;
        QPoint outer;
        QPoint step;
    } sides[] = {
        {"top", {middle.x(), rect.top()}, {0, 1}},
        {"bottom", {middle.x(), rect.bottom()}, {0, -1}},
        {"left", {rect.left(), middle.y()}, {1, 0}},
        {"right", {rect.right(), middle.y()}, {-1, 0}},
    };
    QStringList missing;
    for (const auto &side : sides) {
        const QColor outer = window.pixelColor(side.outer);
        const QColor within = window.pixelColor(side.outer + side.step);
        if (contrast(outer, Qt::black) < 3 || (outer == face && within == face))
            missing << QLatin1String(side.name);
    }
    return missing.join(u',');
}

QRect indicatorRect(QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const auto element = qobject_cast<QRadioButton *>(button) ? QStyle::SE_RadioButtonIndicator
                                                              : QStyle::SE_CheckBoxIndicator;
    return button->style()->subElementRect(element, &option, button).translated(button->pos());
}

// The rows of image that hold, between columns fromX and toX, a pixel whose grey
// level is below threshold.
QList<int> inkRows(const QImage &image, int fromX, int toX, int threshold)
{
    QList<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = fromX; x <= toX; ++x) {
            if (qGray(image.pixel(x, y)) < threshold) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

QStyleOptionSlider barOption(QScrollBar *bar)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.pageStep = bar->pageStep();
    option.singleStep = bar->singleStep();
    option.subControls = QStyle::SC_All;
    return option;
}

QRect barPart(QScrollBar *bar, QStyle::SubControl part)
{
    const QStyleOptionSlider option = barOption(bar);
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

// Lines of a text box that wrapped: blocks whose start and end lie on different rows.
QStringList wrappedBlocks(QPlainTextEdit *box)
{
    QStringList wrapped;
    for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
        QTextCursor start(block);
        QTextCursor end(block);
        end.movePosition(QTextCursor::EndOfBlock);
        if (box->cursorRect(start).top() != box->cursorRect(end).top())
            wrapped << block.text();
    }
    return wrapped;
}

template <class Window>
Window *shown()
{
    return openToolWindows<Window>().value(0);
}

// Dark enough to read as ink or caret on a white box.
bool dark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// What keeps the caret at the cursor from showing in the box's grabbed
// pixels: the caret must be a whole dark line over the height of its line
// (but the last row, which a line of fractional height covers in part) that
// the text alone does not draw, standing clear of the border on a column of
// the box's ground.
QString caretFault(QPlainTextEdit *box)
{
    const QRect caret = box->cursorRect().translated(box->viewport()->pos());
    const QImage shown = box->grab().toImage();
    const int width = box->cursorWidth();
    box->setCursorWidth(0);
    const QImage without = box->grab().toImage();
    box->setCursorWidth(width);

    const int x = caret.left();
    if (x < 1)
        return QStringLiteral("the caret is at the box's edge");
    bool whole = true;
    bool drawnByText = true;
    bool clear = true;
    for (int y = caret.top(); y < caret.bottom(); ++y) {
        whole = whole && dark(shown.pixel(x, y));
        drawnByText = drawnByText && dark(without.pixel(x, y));
        clear = clear && !dark(shown.pixel(x - 1, y));
    }
    if (!whole)
        return QStringLiteral("the caret is broken at x %1").arg(x);
    if (drawnByText)
        return QStringLiteral("the text alone draws column %1").arg(x);
    if (!clear)
        return QStringLiteral("no ground left of the caret at x %1").arg(x);
    return {};
}

// The bands of rows of image that hold ink: one for each line of text.
int inkBands(const QImage &image)
{
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < image.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < image.width() && !ink; ++x)
            ink = dark(image.pixel(x, y));
        bands += ink && !inBand;
        inBand = ink;
    }
    return bands;
}

// The next modal message box once it is on screen: the lines its text shows,
// counted on its grabbed pixels. Then its OK button is pressed.
void countLinesOfNextMessageBox(int &shownLines)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &shownLines] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->windowHandle() || !box->windowHandle()->isExposed())
            return;
        poll->stop();
        poll->deleteLater();
        for (QLabel *label : box->findChildren<QLabel *>()) {
            if (label->text() == box->text())
                shownLines = inkBands(label->grab().toImage());
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
}

// Moves the focus with Tab until it reaches target; false if it never does.
bool tabInto(QWidget *target)
{
    for (int k = 0; k < 10 && QApplication::focusWidget() != target; ++k)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    return QApplication::focusWidget() == target;
}

// Lines whose glyphs reach from the top of the line to its bottom.
QString tallLines(int from, int to)
{
    QStringList lines;
    for (int k = from; k <= to; ++k)
        lines << QStringLiteral("%1 \u00c5\u00c9jg|[").arg(k);
    return lines.join(u'\n');
}

} // namespace

class tst_Look : public MainWindowTest
{
    Q_OBJECT

private:

    template <class Window>
    Window *open(const char *action)
    {
        m_window->findChild<QAction *>(QLatin1String(action))->trigger();
        Window *window = shown<Window>();
        return window && QTest::qWaitForWindowExposed(window) ? window : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Whatever the desktop chose, the program's own look replaces it.
        QApplication::setStyle(QStringLiteral("Fusion"));
        SetUpLook();
    }

    void styleIsClassicWhateverTheDesktop()
    {
        auto *style = qobject_cast<QProxyStyle *>(QApplication::style());
        QVERIFY(style);
        QCOMPARE(style->baseStyle()->name(), QStringLiteral("windows"));
        // The layout's 13-pixel check boxes hold the whole indicator.
        auto *walkable = m_window->findChild<QCheckBox *>(QStringLiteral("chkWalkable"));
        const QRect indicator = indicatorRect(walkable).translated(-walkable->pos());
        QVERIFY2(walkable->rect().contains(indicator), qPrintable(QStringLiteral("%1,%2 %3x%4")
            .arg(indicator.x()).arg(indicator.y()).arg(indicator.width()).arg(indicator.height())));
    }

    // The caption sits on the frame's top line, and both lie above the check box.
    void propertiesCaptionSitsOnTheFrameAboveTheCheckBox()
    {
        auto *frame = m_window->findChild<QGroupBox *>(QStringLiteral("Frame1"));
        const QImage picture = frame->grab().toImage();
        const QColor ground = picture.pixelColor(frame->width() / 2, frame->height() - 5);
        int lineRow = -1;
        const int x = frame->width() - 5;
        for (int y = 0; y < picture.height() && lineRow < 0; ++y) {
            if (picture.pixelColor(x, y) != ground)
                lineRow = y;
        }
        const int checkTop = m_window->findChild<QCheckBox *>(QStringLiteral("chkWalkable"))->y();
        const QList<int> caption = inkRows(picture.copy(0, 0, frame->width(), checkTop), 8, 40, 96);

        QVERIFY(!caption.isEmpty());
        QVERIFY2(lineRow >= caption.first() && lineRow <= caption.last(),
                 qPrintable(QStringLiteral("line %1, caption %2 to %3").arg(lineRow).arg(caption.first()).arg(caption.last())));
        QVERIFY(lineRow < checkTop);
    }

    void edgesShowOnTheBlackWindows()
    {
        struct Control
        {
            QWidget *window;
            const char *name;
        };
        auto *help = open<frmHelp>("mnuHlp");
        auto *random = open<frmRandom>("mnuRndPattern");
        auto *advanced = open<frmAdvanced>("mnuAdvProp");
        m_window->OpenEventDialog(0);
        auto *event = shown<frmEvent>();
        QVERIFY(help && random && advanced && event);

        const Control controls[] = {
            {help, "cmdOK"},          {random, "cmdGenerate"}, {random, "Options7"}, {advanced, "Options0"},
            {advanced, "Option2"},    {advanced, "txtLayer"},  {advanced, "cmdExecute"},
            {event, "Option2"},       {event, "txtMsg"},       {event, "cmdAdd"},
        };
        for (const Control &control : controls) {
            QWidget *widget = control.window->findChild<QWidget *>(QLatin1String(control.name));
            QVERIFY2(widget, control.name);
            const QImage picture = control.window->grab().toImage();
            QRect rect = widget->geometry();
            // Text boxes are sampled below their text, buttons beside their caption.
            QPoint inside = qobject_cast<QPlainTextEdit *>(widget) ? rect.bottomLeft() + QPoint(4, -4)
                                                                   : rect.topLeft() + QPoint(4, rect.height() / 2);
            if (auto *button = qobject_cast<QAbstractButton *>(widget); button && button->isCheckable()) {
                rect = indicatorRect(button);
                inside = rect.center();
            }
            QCOMPARE(sidesWithoutEdge(picture, rect, inside), QString());
        }
    }

    void markersStayOffTheCanvasBorder()
    {
        auto *canvas = m_window->findChild<Canvas *>(QStringLiteral("Picture1"));
        const QPoint lastCell(1 + 17 * CellSize + 11, 1 + 15 * CellSize + 11);
        sendMouse(canvas, QEvent::MouseMove, lastCell, Qt::NoButton, Qt::NoButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, lastCell, Qt::MiddleButton, Qt::NoButton);
        QCOMPARE(canvas->shape2(), QPoint(17 * CellSize, 15 * CellSize));

        const QImage picture = canvas->grab().toImage();
        int red = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const bool border = x == 0 || y == 0 || x == picture.width() - 1 || y == picture.height() - 1;
                if (border)
                    QCOMPARE(picture.pixel(x, y), qRgb(0, 0, 0));
                red += picture.pixel(x, y) == qRgb(255, 0, 0);
            }
        // Both outlines, at the same place, still show their top and left sides.
        QCOMPARE(red, 2 * CellSize - 1);
    }

    void eventBoxesKeepTheirLinesInView()
    {
        m_window->OpenEventDialog(0);
        frmEvent *dialog = shown<frmEvent>();
        QVERIFY(dialog);
        for (const char *name : {"txtMsg", "txtWarp", "txtDamage"}) {
            auto *box = dialog->findChild<QPlainTextEdit *>(QLatin1String(name));
            QCOMPARE(box->font(), InterfaceFont());
            // No line breaks inside a word; the damage text only at its line ends.
            for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
                for (int k = 0; k < block.layout()->lineCount(); ++k) {
                    const QTextLine line = block.layout()->lineAt(k);
                    const QString text = block.text().mid(line.textStart(), line.textLength());
                    QVERIFY2(k == 0 || block.text().at(line.textStart() - 1).isSpace(), qPrintable(text));
                }
            }
        }
        auto *damage = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtDamage"));
        QCOMPARE(wrappedBlocks(damage), QStringList());
        // Two whole lines, descenders included, inside the 33-pixel box.
        QTextCursor second(damage->document()->findBlockByNumber(1));
        QVERIFY(damage->cursorRect(second).bottom() < damage->viewport()->height());
        QVERIFY(damage->cursorRect(QTextCursor(damage->document()->begin())).top() >= 0);
    }

    // Tab into an event box, or open Help: the caret shows at the start of
    // every line, where Home puts it, clear of the box's border and glyphs.
    void caretShowsAtTheStartOfEveryLine_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("option");
        QTest::newRow("message") << "txtMsg" << "Option1";
        QTest::newRow("warp") << "txtWarp" << "Option2";
        QTest::newRow("damage") << "txtDamage" << "Option3";
        QTest::newRow("help") << "txtHelp" << QString();
    }
    void caretShowsAtTheStartOfEveryLine()
    {
        QFETCH(QString, box);
        QFETCH(QString, option);
        // A caret that does not blink is in every picture.
        const int flashTime = QApplication::cursorFlashTime();
        const auto blinkAgain = qScopeGuard([flashTime] { QApplication::setCursorFlashTime(flashTime); });
        QApplication::setCursorFlashTime(0);
        QWidget *window = nullptr;
        if (option.isEmpty()) {
            window = open<frmHelp>("mnuHlp");
        } else {
            m_window->OpenEventDialog(0);
            window = shown<frmEvent>();
            QVERIFY(window);
            window->findChild<QRadioButton *>(option)->click();
            window->findChild<QPushButton *>(QStringLiteral("cmdAdd"))->setFocus();
        }
        QVERIFY(window && QTest::qWaitForWindowActive(window));
        auto *text = window->findChild<QPlainTextEdit *>(box);
        QVERIFY(tabInto(text));

        QTest::keyClick(text, Qt::Key_Home, Qt::ControlModifier);
        const int lines = text->document()->blockCount() - 1;
        QVERIFY(lines >= 1);
        for (int line = 0; line < lines; ++line) {
            if (line > 0)
                QTest::keyClick(text, Qt::Key_Down);
            QTest::keyClick(text, Qt::Key_Home);
            QCOMPARE(text->textCursor().positionInBlock(), 0);
            const QString fault = caretFault(text);
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("line %1 \"%2\": %3")
                                                      .arg(line + 1).arg(text->textCursor().block().text(), fault)));
        }
    }

    // A box shows the lines that fit it whole and nothing of the next one,
    // at the top of the text and scrolled down by a line alike.
    void boxesShowWholeLinesOnly_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("wholeLines");
        QTest::newRow("message") << "txtMsg" << "Option1" << 3;
        QTest::newRow("warp") << "txtWarp" << "Option2" << 2;
        QTest::newRow("damage") << "txtDamage" << "Option3" << 2;
    }
    void boxesShowWholeLinesOnly()
    {
        QFETCH(QString, box);
        QFETCH(QString, option);
        QFETCH(int, wholeLines);
        m_window->OpenEventDialog(0);
        frmEvent *dialog = shown<frmEvent>();
        QVERIFY(dialog);
        dialog->findChild<QRadioButton *>(option)->click();
        auto *text = dialog->findChild<QPlainTextEdit *>(box);
        const auto view = [text] { return text->viewport()->grab().toImage(); };
        for (int top = 1; top <= 2; ++top) {
            text->setPlainText(tallLines(top, top + wholeLines - 1));
            const QImage whole = view();
            text->setPlainText(tallLines(1, 12));
            text->verticalScrollBar()->setValue(top - 1);
            QVERIFY2(view() == whole, qPrintable(QStringLiteral("from line %1").arg(top)));
            text->setPlainText(tallLines(top, top + wholeLines - 2));
            QVERIFY2(view() != whole, qPrintable(QStringLiteral("line %1 is not in view").arg(top + wholeLines - 1)));
        }
    }

    void helpKeepsItsLines()
    {
        auto *help = open<frmHelp>("mnuHlp");
        QVERIFY(help);
        QCOMPARE(wrappedBlocks(help->findChild<QPlainTextEdit *>(QStringLiteral("txtHelp"))), QStringList());
    }

    // The About box shows its three lines whole, the web address unbroken
    // on the first.
    void aboutBoxShowsEachLineWhole()
    {
        int shownLines = 0;
        countLinesOfNextMessageBox(shownLines);
        m_window->findChild<QAction *>(QStringLiteral("mnuAbout"))->trigger();
        QCOMPARE(shownLines, 3);
    }

    void greyedTextIsLegible()
    {
        m_window->OpenEventDialog(0);
        frmEvent *dialog = shown<frmEvent>();
        QVERIFY(dialog);
        auto *warp = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtWarp"));
        QVERIFY(!warp->isEnabled());
        const QImage box = warp->viewport()->grab().toImage();
        const QColor ground = box.pixelColor(box.width() - 2, box.height() - 2);
        QColor ink = ground;
        for (int y = 0; y < box.height(); ++y)
            for (int x = 0; x < box.width(); ++x)
                if (qGray(box.pixel(x, y)) < ink.lightness())
                    ink = box.pixelColor(x, y);
        QVERIFY2(contrast(ink, ground) >= 3, qPrintable(ink.name() + QLatin1String(" on ") + ground.name()));

        // A greyed caption on a black window: the Walkable box of a type left out.
        auto *random = open<frmRandom>("mnuRndPattern");
        random->findChild<QCheckBox *>(QStringLiteral("Options6"))->click();
        auto *walkable = random->findChild<QCheckBox *>(QStringLiteral("Options7"));
        QVERIFY(!walkable->isEnabled());
        const QImage caption = walkable->grab().toImage();
        QColor brightest = Qt::black;
        for (int y = 0; y < caption.height(); ++y)
            for (int x = indicatorRect(walkable).right() - walkable->x() + 2; x < caption.width(); ++x)
                if (qGray(caption.pixel(x, y)) > brightest.lightness())
                    brightest = caption.pixelColor(x, y);
        QVERIFY2(contrast(brightest, Qt::black) >= 3, qPrintable(brightest.name()));
    }

    // The thumb is shorter than the track and moves along it, in the greyed
    // boxes too.
    void scrollBarsShowPositionAndProportion()
    {
        m_window->OpenEventDialog(0);
        frmEvent *dialog = shown<frmEvent>();
        dialog->findChild<QRadioButton *>(QStringLiteral("Option3"))->click();
        for (const char *name : {"txtMsg", "txtWarp", "txtDamage"}) {
            auto *box = dialog->findChild<QPlainTextEdit *>(QLatin1String(name));
            box->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8"));
            QScrollBar *bar = box->verticalScrollBar();
            QTRY_VERIFY(bar->maximum() > 0);
            const QRect groove = barPart(bar, QStyle::SC_ScrollBarGroove);
            bar->setValue(bar->minimum());
            const QRect top = barPart(bar, QStyle::SC_ScrollBarSlider);
            const QImage atTop = bar->grab().toImage();
            bar->setValue(bar->maximum());
            const QRect bottom = barPart(bar, QStyle::SC_ScrollBarSlider);

            QVERIFY2(top.height() > 0 && top.height() < groove.height(), name);
            QCOMPARE(top.top(), groove.top());
            QCOMPARE(bottom.bottom(), groove.bottom());
            QVERIFY2(bar->grab().toImage() != atTop, name);
        }
    }

    void interfaceFontIsOneFont()
    {
        const QFont font = InterfaceFont();
        QCOMPARE(QFontInfo(font).pixelSize(), 11);
        QCOMPARE(m_window->findChild<QPushButton *>(QStringLiteral("Command1"))->font(), font);
        QMessageBox box(QMessageBox::Information, QStringLiteral("About"), QStringLiteral("text"));
        QCOMPARE(box.font(), font);
    }

    void screenReadersNameTheCustomWidgets_data()
    {
        QTest::addColumn<QString>("widget");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::newRow("canvas") << "Picture1" << "Map canvas" << QAccessible::Canvas;
        QTest::newRow("grass") << "Tile0" << "Grass" << QAccessible::Graphic;
        QTest::newRow("sand") << "Tile1" << "Sand" << QAccessible::Graphic;
        QTest::newRow("snow and ice") << "Tile2" << "Snow and ice" << QAccessible::Graphic;
        QTest::newRow("water") << "Tile3" << "Water" << QAccessible::Graphic;
        QTest::newRow("status strip") << "picTop" << "Status strip" << QAccessible::StatusBar;
        QTest::newRow("tile label") << "lblTile" << "Tile: 0" << QAccessible::StaticText;
        QTest::newRow("name label") << "lblName" << "Name: Noname" << QAccessible::StaticText;
        QTest::newRow("layer box") << "txtLayer" << "Layer" << QAccessible::EditableText;
    }
    void screenReadersNameTheCustomWidgets()
    {
        QFETCH(QString, widget);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(m_window->findChild<QWidget *>(widget));
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), name);
        QCOMPARE(accessible->role(), role);
        if (widget.startsWith(QLatin1String("lbl")))
            QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
    }

    // A status label's name is its caption, so a screen reader hears the change.
    void statusLabelNamesFollowTheirCaptions()
    {
        sendMouse(m_window->findChild<QWidget *>(QStringLiteral("Picture1")), QEvent::MouseMove,
                  {1 + 2 * CellSize + 5, 1 + 5}, Qt::NoButton, Qt::NoButton);
        QAccessibleInterface *accessible =
            QAccessible::queryAccessibleInterface(m_window->findChild<QLabel *>(QStringLiteral("lblTile")));
        QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Tile: 2"));
    }
};

QTEST_MAIN(tst_Look)
#include "tst_look.moc"
