// Texts of megabytes reach the windows as any other text does: the event
// dialog shows a megabyte message wrapped in its box and stores it unchanged,
// a name of two megabytes keeps the name label on its row, and an error box
// that quotes a megabyte field still fits on the screen. A freeze here
// ends the test through Qt Test's watchdog; how long these take is measured
// by the benchmarks (bench/textbench.cpp).

#include "editor/frmmain.h"
#include "editor/mapmessages.h"
#include "events/frmevent.h"
#include "map/mapwrite.h"
#include "map/currentmap.h"
#include "widgets/textbox.h"

#include "mainwindowtest.h"
#include "testsupport.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QWindow>


namespace {

// No place to break a line anywhere in it.
QString unbroken(qsizetype length)
{
    QString text(length, Qt::Uninitialized);
    for (qsizetype k = 0; k < length; ++k)
        text[k] = QChar(char16_t(u'a' + k % 26));
    return text;
}

QString words(qsizetype count)
{
    return QStringLiteral("Hello wonderful world ").repeated(count);
}

frmEvent *shownDialog()
{
    return openToolWindows<frmEvent>().value(0);
}

QPlainTextEdit *messageBox()
{
    return shownDialog()->findChild<QPlainTextEdit *>(QStringLiteral("txtMsg"));
}

// Wrapped within the box's width and scrollable from top to bottom. The
// boxes keep no margin on the right, where Qt lets the last glyph of a line
// overhang the width by a few pixels; the lines still break within the box.
void verifyWrapped(QPlainTextEdit *box)
{
    QVERIFY(!box->grab().isNull());
    const int overhang = box->fontMetrics().maxWidth();
    QVERIFY2(box->horizontalScrollBar()->maximum() <= overhang,
             qPrintable(QString::number(box->horizontalScrollBar()->maximum())));
    QVERIFY(box->verticalScrollBar()->maximum() > 0);
    QVERIFY(box->document()->firstBlock().layout()->lineCount() > 1);
}

// Each line the box lays out, in order, as the text it holds.
QStringList shownLines(QPlainTextEdit *box)
{
    QStringList lines;
    for (QTextBlock block = box->document()->firstBlock(); block.isValid(); block = block.next()) {
        box->document()->documentLayout()->blockBoundingRect(block);
        for (int k = 0; k < block.layout()->lineCount(); ++k) {
            const QTextLine line = block.layout()->lineAt(k);
            lines.append(block.text().mid(line.textStart(), line.textLength()));
        }
    }
    return lines;
}

// The lines of text in a bare text box that is laid out like the given one
// and holds each paragraph whole.
QStringList linesOfWholeParagraphs(QPlainTextEdit *box, const QString &text)
{
    TextBox whole;
    whole.setFont(box->font());
    whole.setWordWrapMode(box->wordWrapMode());
    whole.setVerticalScrollBarPolicy(box->verticalScrollBarPolicy());
    whole.setHorizontalScrollBarPolicy(box->horizontalScrollBarPolicy());
    whole.setFrameStyle(box->frameStyle());
    whole.setStyle(box->style());
    whole.resize(box->size());
    whole.setPlainText(text);
    whole.show();
    return shownLines(&whole);
}

// The next modal message box's text and size once it is painted; then OK is pressed.
void paintAndCloseNextMessageBox(QString &text, QSize &size)
{
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, &text, &size] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        if (!box->grab().isNull()) {
            text = box->text();
            size = box->size();
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
}

} // namespace

class tst_LongText : public MainWindowTest
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QImage statusStrip() { return m_window->findChild<QWidget *>(QStringLiteral("picTop"))->grab().toImage(); }

    void load(const QString &name)
    {
        TileMap map;
        map.name = name;
        QVERIFY(WriteMapFile(m_dir.filePath(QStringLiteral("map.cms")), map).ok());
        m_window->NewMap();
        m_window->LoadMap(m_dir.filePath(QStringLiteral("map.cms")));
    }

private slots:
    void eventOpensWrappedAndComesBackUnchanged_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("1 MB without a line break") << unbroken(1'000'000);
        QTest::newRow("1 MB of words") << words(45'000);
    }
    void eventOpensWrappedAndComesBackUnchanged()
    {
        QFETCH(QString, payload);
        SetCellEvent(0, QStringLiteral("MSG=") + payload);

        m_window->OpenEventDialog(0);

        verifyWrapped(messageBox());
        QTest::mouseClick(shownDialog()->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QVERIFY(Map[0].Event == QStringLiteral("MSG=") + payload);
    }

    // A long paragraph opens in pieces that break their lines where the
    // whole paragraph would, and clicking into the box joins them where the
    // view and the click were; the text is stored as given, and after an
    // edit as edited, each line break as CR LF; undoing an edit never brings a
    // cut back.
    void piecesBreakLinesWhereTheWholeParagraphWould_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::newRow("unbroken") << unbroken(30'000);
        QTest::newRow("words") << words(1'500);
        QTest::newRow("paragraphs") << words(600) + QStringLiteral("\r\n") + unbroken(20'000)
                                           + QStringLiteral("\r\n\r\n") + words(400);
        QTest::newRow("lone CRs")
            << words(600) + QStringLiteral("\r\r\n") + unbroken(20'000) + QStringLiteral("\r") + words(400);
    }
    void piecesBreakLinesWhereTheWholeParagraphWould()
    {
        QFETCH(QString, payload);
        SetCellEvent(0, QStringLiteral("MSG=") + payload);
        m_window->OpenEventDialog(0);
        QPlainTextEdit *box = messageBox();
        QString lines = payload;
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
        const int paragraphs = int(lines.count(u'\n')) + 1;
        QVERIFY(box->document()->blockCount() > paragraphs);

        const QStringList expected = linesOfWholeParagraphs(box, lines);
        QCOMPARE(shownLines(box), expected);

        box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum() / 2);
        const QPoint point(box->viewport()->width() / 2, box->fontMetrics().height() * 3 / 2);
        const QPoint topLeft(0, box->fontMetrics().height() / 2);
        const QTextCursor top = box->cursorForPosition(topLeft);
        const QString topLine = top.block().text().mid(top.positionInBlock(), 8);
        const QChar clicked = box->document()->characterAt(box->cursorForPosition(point).position());
        shownDialog()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(shownDialog()));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, point);

        QCOMPARE(box->document()->blockCount(), paragraphs);
        QCOMPARE(shownLines(box), expected);
        const QTextCursor joinedTop = box->cursorForPosition(topLeft);
        QCOMPARE(joinedTop.block().text().mid(joinedTop.positionInBlock(), 8), topLine);
        QCOMPARE(box->document()->characterAt(box->textCursor().position()), clicked);

        const int at = box->textCursor().position();
        QTest::keyClicks(box, QStringLiteral("XY"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClicks(box, QStringLiteral("Z"));
        QTest::mouseClick(shownDialog()->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QString typed = lines.left(at) + QStringLiteral("Z") + lines.mid(at);
        QVERIFY(Map[0].Event == QStringLiteral("MSG=") + typed.replace(QStringLiteral("\n"), QStringLiteral("\r\n")));
    }

    // Text put into the box by a program, not typed, is stored as exactly as typed text.
    void textInsertedIntoPiecesIsStored()
    {
        const QString payload = words(600) + QStringLiteral("\r\n") + unbroken(20'000);
        SetCellEvent(0, QStringLiteral("MSG=") + payload);
        m_window->OpenEventDialog(0);
        QPlainTextEdit *box = messageBox();

        box->moveCursor(QTextCursor::End);
        box->insertPlainText(QStringLiteral("\nend"));
        box->moveCursor(QTextCursor::Start);
        box->insertPlainText(QStringLiteral("start "));

        QTRY_COMPARE(box->document()->blockCount(), 3);
        QTest::mouseClick(shownDialog()->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QVERIFY(Map[0].Event == QStringLiteral("MSG=start ") + payload + QStringLiteral("\r\nend"));
    }

    // Short texts keep breaking their lines between words.
    void wordsWrapBetweenWords()
    {
        SetCellEvent(0, QStringLiteral("MSG=") + words(3));
        m_window->OpenEventDialog(0);

        const QTextLine first = messageBox()->document()->firstBlock().layout()->lineAt(0);
        QVERIFY(first.textLength() < words(3).size());
        QCOMPARE(words(3).at(first.textLength() - 1), u' ');
    }

    // A megabyte pasted into a box is laid out as fast and stored as it was pasted.
    void pastedRunIsWrappedAndStored()
    {
        m_window->OpenEventDialog(0);
        const QString pasted = unbroken(1'000'000);
        messageBox()->selectAll();
        messageBox()->insertPlainText(pasted);

        verifyWrapped(messageBox());
        QTest::mouseClick(shownDialog()->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QVERIFY(Map[0].Event == QStringLiteral("MSG=") + pasted);
    }

    // The reader's message quotes the field it could not take, here a megabyte:
    // the box shows the start and the end of it and fits on the screen.
    void errorBoxQuotingAMegabyteFieldFitsTheScreen()
    {
        QFile file(m_dir.filePath(QStringLiteral("bad.cms")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Name\r\n" + QByteArray(1'000'000, 'N') + "x:0:1\r\n");
        file.close();
        QString text;
        QSize size;
        paintAndCloseNextMessageBox(text, size);

        m_window->NewMap();
        m_window->LoadMap(file.fileName());

        QVERIFY2(text.startsWith(UnsupportedFileMessage + QStringLiteral("\nLine 2: the tile type \"NNNN")),
                 qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1String("NNNNx\" is not a whole number from -32768 to 32767.")), qPrintable(text));
        QVERIFY(text.size() < 1000);
        QVERIFY(!size.isEmpty());
        QVERIFY(size.height() <= m_window->screen()->availableGeometry().height());
    }

    // The strip shows a 2 MB name just as it shows the first 300 characters of
    // it: both fill the strip, on the name label's row.
    void longNameKeepsItsRow()
    {
        const QString name = unbroken(2'000'000);
        load(name.left(300));
        const QImage shortName = statusStrip();

        load(name);

        auto *label = m_window->findChild<QLabel *>(QStringLiteral("lblName"));
        QVERIFY(label->text() == QStringLiteral("Name: ") + name);
        QVERIFY(m_window->windowHandle()->title() == QStringLiteral("Tessellon - ") + name.left(1000) + QChar(0x2026));
        QCOMPARE(label->height(), m_window->findChild<QLabel *>(QStringLiteral("lblTile"))->height());
        QCOMPARE(statusStrip(), shortName);
        QVERIFY(MapName == name);
    }
};

QTEST_MAIN(tst_LongText)
#include "tst_longtext.moc"
