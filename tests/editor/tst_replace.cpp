// Save never replaces unknowingly a map file that another program changed
// since the editor opened or saved it: another process rewrites the file,
// then the real Save asks, No by default, and No keeps the other version.

#include "editor/frmmain.h"
#include "map/currentmap.h"
#include "map/mapread.h"
#include "map/mapwrite.h"
#include "dialogchecks.h"
#include "testsupport.h"

#include <QAction>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

QByteArray bytesOf(const QString &file)
{
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray("(unreadable)");
}

// What the question showed before the test answered it.
struct QuestionSeen
{
    bool shown = false;
    QString text;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// Answers the next question box with answer, once it is up, for as long as
// poll lives.
void answerNextQuestion(QTimer &poll, QuestionSeen &seen, QMessageBox::StandardButton answer)
{
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&poll, &seen, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        seen = {true, box->text(), box->standardButton(box->defaultButton())};
        box->button(answer)->click();
    });
    poll.start();
}

// Runs the shell script as another program would, with the file and a file
// of other bytes as $1 and $2.
bool runOtherProgram(const QString &script, const QString &file, const QString &other)
{
    if (script.isEmpty())
        return true;
    QProcess shell;
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"), file, other});
    return shell.waitForFinished(10000) && shell.exitStatus() == QProcess::NormalExit && shell.exitCode() == 0;
}

TileMap namedMap(const QString &name)
{
    TileMap map;
    map.name = name;
    map.cells[7] = {1, 2, 3, QStringLiteral("MSG=hello")};
    return map;
}

} // namespace

class tst_Replace : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init() { SetMapName({}); }

    void aFileChangedOnDiskIsReplacedOnlyOnYes_data()
    {
        QTest::addColumn<QString>("known");
        QTest::addColumn<QString>("otherProgram");
        QTest::addColumn<bool>("throughMenu");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("yes");
        // The other version has the same size, and the other program gives
        // the file its old time back: only the bytes tell the change.
        const QString sameSizeAndTime = QStringLiteral("cp -p \"$1\" \"$1.time\" && cat \"$2\" > \"$1\""
                                                       " && touch -r \"$1.time\" \"$1\" && rm \"$1.time\"");
        const QString renamedOver = QStringLiteral("cp \"$2\" \"$1.new\" && mv \"$1.new\" \"$1\"");
        QTest::newRow("opened, rewritten at the same size and time, No")
            << "opened" << sameSizeAndTime << true << true << false;
        QTest::newRow("opened, rewritten at the same size and time, Yes")
            << "opened" << sameSizeAndTime << true << true << true;
        QTest::newRow("saved, another file renamed over it, No") << "saved" << renamedOver << true << true << false;
        QTest::newRow("saved, rewritten, SaveMap itself, No") << "saved" << sameSizeAndTime << false << true << false;
        QTest::newRow("opened, only touched") << "opened" << "touch \"$1\"" << true << false << true;
        QTest::newRow("saved, unchanged") << "saved" << "" << true << false << true;
        QTest::newRow("opened, then removed") << "opened" << "rm \"$1\"" << true << false << true;
    }
    void aFileChangedOnDiskIsReplacedOnlyOnYes()
    {
        QFETCH(QString, known);
        QFETCH(QString, otherProgram);
        QFETCH(bool, throughMenu);
        QFETCH(bool, asked);
        QFETCH(bool, yes);
        const QString file = m_dir.filePath(QStringLiteral("T.cms"));
        const QString other = m_dir.filePath(QStringLiteral("other.cms"));
        QFile::remove(file);
        QVERIFY(WriteMapFile(other, namedMap(QStringLiteral("Fell"))).ok());
        FakeDialogs dialogs;
        frmMain window;
        if (known == u"opened") {
            QVERIFY(WriteMapFile(file, namedMap(QStringLiteral("Tarn"))).ok());
            window.OpenMapFile(file);
            QCOMPARE(MapName, QStringLiteral("Tarn"));
        } else {
            dialogs.replies = {file};
            window.findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();
            QVERIFY(QFile::exists(file));
        }
        QVERIFY(runOtherProgram(otherProgram, file, other));
        const QByteArray onDisk = bytesOf(file);
        const QDateTime changed = QFileInfo(file).lastModified();
        SetMapName(QStringLiteral("Mine"));
        QuestionSeen seen;
        QTimer poll;
        answerNextQuestion(poll, seen, yes ? QMessageBox::Yes : QMessageBox::No);
        dialogs.offeredNames.clear();
        dialogs.replies = {file};

        const bool saved = throughMenu ? (window.findChild<QAction *>(QStringLiteral("mnuSave"))->trigger(), true)
                                       : window.SaveMap(file);

        QCOMPARE(seen.shown, asked);
        if (asked) {
            QCOMPARE(seen.text,
                     QStringLiteral("T.cms was changed by another program since it was opened or saved here; it was "
                                    "changed at %1.\nReplacing it loses the other program's changes. Do you want to "
                                    "replace it?")
                         .arg(changed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
            QCOMPARE(seen.defaultButton, QMessageBox::No);
        }
        if (yes) {
            QVERIFY(saved);
            TileMap read;
            QVERIFY(ReadMapFile(file, read).ok());
            QCOMPARE(read.name, QStringLiteral("Mine"));
        } else {
            QCOMPARE(bytesOf(file), onDisk);
            if (throughMenu)
                QCOMPARE(dialogs.offeredNames.size(), 2); // back to the dialog, then cancelled
            else
                QVERIFY(!saved);
        }
    }

    // In the file dialog, a file changed on disk gets the editor's question
    // in place of the dialog's own, which any other existing file still
    // gets; a No goes back to the dialog, and nothing is written.
    void theFileDialogAsksOneQuestion_data()
    {
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("question");
        QTest::newRow("changed by another program") << true << "was changed by another program";
        QTest::newRow("unchanged") << false << "already exists";
    }
    void theFileDialogAsksOneQuestion()
    {
        QFETCH(bool, changed);
        QFETCH(QString, question);
        const QString file = m_dir.filePath(QStringLiteral("dialog.cms"));
        QVERIFY(WriteMapFile(file, namedMap(QStringLiteral("Tarn"))).ok());
        frmMain window;
        window.OpenMapFile(file);
        if (changed)
            QVERIFY(runOtherProgram(QStringLiteral("printf 'Fell\\r\\n' > \"$1\""), file, QString()));
        const QByteArray onDisk = bytesOf(file);

        QStringList questions;
        bool accepting = false;
        bool stillOpen = false;
        QTimer poll;
        poll.setInterval(10);
        connect(&poll, &QTimer::timeout, this, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (auto *box = qobject_cast<QMessageBox *>(modal)) {
                questions << box->text();
                box->button(QMessageBox::No)->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(modal); dialog && questions.isEmpty()) {
                if (std::exchange(accepting, true))
                    return;
                dialog->findChild<QLineEdit *>()->setText(QFileInfo(file).fileName());
                // Asks its question before it returns.
                QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
            } else if (dialog) {
                stillOpen = dialog->isVisible();
                poll.stop();
                dialog->reject();
            }
        });
        poll.start();

        window.findChild<QAction *>(QStringLiteral("mnuSave"))->trigger();

        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.first().contains(question), qPrintable(questions.first()));
        QVERIFY(stillOpen);
        QCOMPARE(bytesOf(file), onDisk);
    }
};

QTEST_MAIN(tst_Replace)
#include "tst_replace.moc"
