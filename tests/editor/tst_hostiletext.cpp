// Names and event texts that look like markup, Qt's title placeholder or
// unusual characters pass through the windows as plain text, exactly as held.
// The image markup points at a named pipe: a window that read it as rich text
// would open the pipe and hang there until the test's watchdog ends the run.

#include "editor/frmmain.h"
#include "editor/mapmessages.h"
#include "editor/windowtitle.h"
#include "events/frmevent.h"
#include "map/currentmap.h"

#include "testsupport.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <sys/stat.h>

#include <memory>

namespace {

// Every byte that a map file line can hold, decoded as the reader does.
QString everyWindows1252Character()
{
    QByteArray bytes;
    for (int b = 1; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes += char(b);
    }
    return QStringDecoder("windows-1252").decode(bytes);
}

QByteArray encoded(const QString &text)
{
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        qFatal("a test text is no Windows-1252");
    return bytes;
}

// A map file with the given name and the event on cell 0; every other cell is empty.
QByteArray mapFile(const QString &name, const QString &event)
{
    QByteArray content = encoded(name) + "\r\n0:1:1," + encoded(event) + "\r\n";
    for (int i = 1; i < CellCount; ++i)
        content += "5:0:1\r\n";
    return content;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the test file");
}

QString labelText(const QWidget &window, const char *name)
{
    return window.findChild<QLabel *>(QLatin1String(name))->text();
}

frmEvent *shownDialog()
{
    return openToolWindows<frmEvent>().value(0);
}

// What the next modal message box showed; it is painted before OK is pressed.
struct PaintedBox
{
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    bool painted = false;
};

void paintAndCloseNextMessageBox(PaintedBox &seen)
{
    auto *poll = new QTimer;
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->deleteLater();
        poll->stop();
        seen = {box->text(), box->textFormat(), !box->grab().isNull()};
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
}

} // namespace

class tst_HostileText : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_pipe;
    std::unique_ptr<frmMain> main;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    void hoverCell0()
    {
        sendMouse(main->findChild<QWidget *>(QStringLiteral("Picture1")), QEvent::MouseMove, {12, 12}, Qt::NoButton,
                  Qt::NoButton);
    }

    // Opens the dialog on cell 0, paints it and presses Add Event.
    void passThroughDialog()
    {
        main->OpenEventDialog(0);
        frmEvent *dialog = shownDialog();
        QVERIFY(dialog);
        QVERIFY(!dialog->grab().isNull());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QVERIFY(!shownDialog());
    }

private slots:
    void initTestCase()
    {
        m_pipe = path(QStringLiteral("pipe"));
        QCOMPARE(mkfifo(QFile::encodeName(m_pipe).constData(), 0600), 0);
    }

    void init()
    {
        ResetMap();
        SetMapName({});
        main = std::make_unique<frmMain>();
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main.get()));
    }

    void cleanup() { main.reset(); }

    void texts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("event");

        const QString image = QStringLiteral("<img src=\"%1\">").arg(m_pipe);
        QTest::newRow("bold") << "<b>Castle</b>" << "MSG=<b>Castle</b>";
        QTest::newRow("image") << image << QStringLiteral("WARP=") + image;
        QTest::newRow("rich text document")
            << QStringLiteral("<html><body>") + image << QStringLiteral("DAMAGE=<qt>") + image;
        QTest::newRow("link") << "<a href=\"file:///\">x</a>" << "MSG=<a href=\"file:///\">x</a>";
        QTest::newRow("entities") << "a&lt;b&amp;c&nbsp;d&#65;" << "MSG=a&lt;b&#65;";
        QTest::newRow("title placeholder") << "Keep[*]" << "MSG=[*]";
        QTest::newRow("placeholders side by side") << "[*][*] [*]x[*" << "WARP=[*][*]";
        QTest::newRow("no-break spaces") << "a\u00A0b\u00A0" << "MSG=\u00A0x\u00A0";
        QTest::newRow("tabs") << "\tTab\tbed\t" << "MSG=\tx\t";
        QTest::newRow("every Windows-1252 character") << everyWindows1252Character()
                                                       << QStringLiteral("MSG=") + everyWindows1252Character();
    }

    // Loaded from a file, shown, hovered, passed through the event dialog and
    // saved: the texts come out exactly as they went in.
    void texts()
    {
        QFETCH(QString, name);
        QFETCH(QString, event);
        const QByteArray content = mapFile(name, event);
        writeFile(path(QStringLiteral("in.cms")), content);

        main->NewMap();
        main->LoadMap(path(QStringLiteral("in.cms")));
        QVERIFY(!main->grab().isNull());

        QCOMPARE(labelText(*main, "lblName"), QStringLiteral("Name: ") + name);
        QCOMPARE(main->windowHandle()->title(), QStringLiteral("Tessellon - ") + name);
        hoverCell0();
        QCOMPARE(labelText(*main, "lblEvent"),
                 QStringLiteral("Event: ")
                     + event.left(event.indexOf(u'=')).replace(QStringLiteral("DAMAGE"), QStringLiteral("Damage Point")));
        passThroughDialog();
        QCOMPARE(Map[0].Event, event);

        QVERIFY(main->SaveMap(path(QStringLiteral("out.cms"))));
        QCOMPARE(readAll(path(QStringLiteral("out.cms"))), content);
    }

    // The title shows at most 1,000 characters of a name; the label and the
    // file keep it whole. A name of megabytes in the title would make the
    // X server refuse the request and end the program.
    void longNamesAreCutInTheTitleOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        const QString thousand(1000, u'n');
        const QString euro = QString::fromUtf8("\u20AC");
        QTest::newRow("1,000 characters") << thousand << QStringLiteral("Tessellon - ") + thousand;
        QTest::newRow("1,001 characters")
            << thousand + u'x' << QStringLiteral("Tessellon - ") + thousand + QChar(0x2026);
        QTest::newRow("megabytes of euro signs") << euro.repeated(2'000'000)
                                                 << QStringLiteral("Tessellon - ") + euro.repeated(1000) + QChar(0x2026);
    }
    void longNamesAreCutInTheTitleOnly()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        writeFile(path(QStringLiteral("long.cms")), mapFile(name, QStringLiteral("MSG=x")));

        main->NewMap();
        main->LoadMap(path(QStringLiteral("long.cms")));

        QCOMPARE(main->windowHandle()->title(), title);
        QCOMPARE(MapName, name);
        QCOMPARE(labelText(*main, "lblName"), QStringLiteral("Name: ") + name);
        QVERIFY(main->SaveMap(path(QStringLiteral("out.cms"))));
        QCOMPARE(readAll(path(QStringLiteral("out.cms"))), readAll(path(QStringLiteral("long.cms"))));
    }

    // A character outside the first plane is never cut in half.
    void theTitleCutKeepsWholeCharacters()
    {
        const QString emoji = QString::fromUtf8("\U0001F600");
        const QString nines(999, u'n');
        QCOMPARE(MapWindowTitle(nines + emoji + u'x'), QStringLiteral("Tessellon - ") + nines + emoji + QChar(0x2026));
        QCOMPARE(MapWindowTitle(nines + emoji), QStringLiteral("Tessellon - ") + nines + emoji);
    }

    void texts_fromNamePrompt_data() { texts_data(); }
    // A typed name is shown as typed, in the label and, after a save and a load, in the title.
    void texts_fromNamePrompt()
    {
        QFETCH(QString, name);
        FakeDialogs dialogs;
        dialogs.replies = {name};

        QTest::mouseClick(main->findChild<QLabel *>(QStringLiteral("lblName")), Qt::LeftButton);
        QVERIFY(!main->grab().isNull());
        QCOMPARE(labelText(*main, "lblName"), QStringLiteral("Name: ") + name);

        QVERIFY(main->SaveMap(path(QStringLiteral("named.cms"))));
        QCOMPARE(readAll(path(QStringLiteral("named.cms"))).left(encoded(name).size() + 2), encoded(name) + "\r\n");
        main->NewMap();
        main->LoadMap(path(QStringLiteral("named.cms")));
        QCOMPARE(main->windowHandle()->title(), QStringLiteral("Tessellon - ") + name);
    }

    // The reader's message quotes the field it could not take; the box shows it as it is.
    void errorBoxQuotesFieldAsPlainText()
    {
        const QString field = QStringLiteral("<img src=\"%1\">").arg(m_pipe);
        QByteArray content = "Bad\r\n" + encoded(field) + ":0:1\r\n";
        writeFile(path(QStringLiteral("bad.cms")), content);
        PaintedBox seen;
        paintAndCloseNextMessageBox(seen);

        main->NewMap();
        main->LoadMap(path(QStringLiteral("bad.cms")));

        QVERIFY(seen.painted);
        QCOMPARE(seen.format, Qt::PlainText);
        QVERIFY2(seen.text.startsWith(UnsupportedFileMessage), qPrintable(seen.text));
        QVERIFY2(seen.text.contains(field), qPrintable(seen.text));
    }

    void dialogKeepsText_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("lone CR inside a line") << "MSG=a\rb\r";
        QTest::newRow("CR LF pairs") << "MSG=\r\na\r\n\r\nb\r\n";
        QTest::newRow("LF alone") << "WARP=a\nb";
        QTest::newRow("CR before CR LF") << "MSG=a\r\r\nb";
        QTest::newRow("NUL") << QStringLiteral("DAMAGE=a") + QChar(0) + QStringLiteral("b");
        QTest::newRow("no-break space and tab") << "MSG=\u00A0\t\u00A0";
        QTest::newRow("line and paragraph separators") << "MSG=a\u2028b\u2029c";
        QTest::newRow("every Windows-1252 character") << QStringLiteral("DAMAGE=") + everyWindows1252Character();
    }
    // Add Event without an edit stores the text the dialog was opened with.
    void dialogKeepsText()
    {
        QFETCH(QString, event);
        SetCellEvent(0, event);
        passThroughDialog();
        QCOMPARE(Map[0].Event, event);
    }

    void typedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("no-break space") << "a\u00A0b" << "MSG=a\u00A0b";
        QTest::newRow("markup") << "<b>x</b>&amp;" << "MSG=<b>x</b>&amp;";
    }
    // Typed text is stored as typed; Enter and Shift+Enter both give CR LF.
    void typedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        main->OpenEventDialog(0);
        auto *box = shownDialog()->findChild<QPlainTextEdit *>(QStringLiteral("txtMsg"));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Delete);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, typed);
        QTest::keyClick(box, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(box, Qt::Key_Z);
        QTest::mouseClick(shownDialog()->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QCOMPARE(Map[0].Event, stored + QStringLiteral("\r\n") + typed + QStringLiteral("\r\nz"));
    }

    // Editing a text that came with a lone CR keeps every other character;
    // the box's line breaks, that one included, are stored as CR LF.
    void editedTextKeepsCharacters()
    {
        SetCellEvent(0, QStringLiteral("MSG=a\u00A0b\rc"));
        main->OpenEventDialog(0);
        auto *box = shownDialog()->findChild<QPlainTextEdit *>(QStringLiteral("txtMsg"));
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_D);
        QTest::mouseClick(shownDialog()->findChild<QPushButton *>(QStringLiteral("cmdAdd")), Qt::LeftButton);
        QCOMPARE(Map[0].Event, QStringLiteral("MSG=a\u00A0b\r\ncd"));
    }
};

QTEST_MAIN(tst_HostileText)
#include "tst_hostiletext.moc"
