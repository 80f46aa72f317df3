// The keys people press on the buttons of every window: Enter and Return
// press a focused button as Space does, Escape does nothing, and Enter in a
// text box still starts a new line.

#include "editor/frmmain.h"
#include "events/frmevent.h"
#include "mainwindowtest.h"
#include "testsupport.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// The window a button is on, shown the way the user shows it: by its menu
// item, by the event dialog's opening, or the main window itself.
QWidget *showWindowOf(frmMain &main, const QString &menuItem)
{
    if (menuItem == QStringLiteral("main"))
        return &main;
    if (menuItem == QStringLiteral("event"))
        main.OpenEventDialog(0);
    else
        main.findChild<QAction *>(menuItem)->trigger();
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != &main && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace

class tst_Keys : public MainWindowTest
{
    Q_OBJECT

private slots:
    void keysOnAFocusedButton_data()
    {
        QTest::addColumn<QString>("menuItem");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("clicks");
        const struct {
            const char *menuItem;
            const char *button;
        } buttons[] = {{"mnuHlp", "cmdOK"}, {"event", "cmdAdd"}, {"mnuRndPattern", "cmdGenerate"},
                       {"mnuAdvProp", "cmdExecute"}, {"main", "Command1"}};
        for (const auto &b : buttons) {
            QTest::addRow("%s, Return", b.button) << b.menuItem << b.button << int(Qt::Key_Return) << 0 << 1;
            QTest::addRow("%s, Enter", b.button) << b.menuItem << b.button << int(Qt::Key_Enter)
                                                 << int(Qt::KeypadModifier) << 1;
            QTest::addRow("%s, Escape", b.button) << b.menuItem << b.button << int(Qt::Key_Escape) << 0 << 0;
            QTest::addRow("%s, Ctrl+Return", b.button) << b.menuItem << b.button << int(Qt::Key_Return)
                                                       << int(Qt::ControlModifier) << 0;
        }
    }
    void keysOnAFocusedButton()
    {
        QFETCH(QString, menuItem);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, clicks);
        QWidget *window = showWindowOf(*m_window, menuItem);
        QVERIFY(window);
        window->activateWindow();
        auto *pushButton = window->findChild<QPushButton *>(button);
        QVERIFY(pushButton);
        QVERIFY(!pushButton->isDefault());
        pushButton->setFocus();
        QTRY_VERIFY(pushButton->hasFocus());
        QSignalSpy clicked(pushButton, &QPushButton::clicked);

        QTest::keyClick(pushButton, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        QCOMPARE(clicked.size(), clicks);
        // Escape closes none of these windows.
        if (key == Qt::Key_Escape)
            QVERIFY(window->isVisible());
        if (window != m_window.get())
            window->close();
    }

    // In the message box Return is a new line; the dialog stays and stores nothing.
    void returnInATextBoxIsANewLine()
    {
        SetCellEvent(0, QStringLiteral("MSG=one"));
        QWidget *dialog = showWindowOf(*m_window, QStringLiteral("event"));
        QVERIFY(dialog);
        dialog->activateWindow();
        auto *box = dialog->findChild<QPlainTextEdit *>(QStringLiteral("txtMsg"));
        QVERIFY(box);
        box->setFocus();
        QTRY_VERIFY(box->hasFocus());
        QTest::keyClick(box, Qt::Key_End);

        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, QStringLiteral("two"));

        QCOMPARE(box->toPlainText(), QStringLiteral("one\ntwo"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(Map[0].Event, QStringLiteral("MSG=one"));
        dialog->close();
    }
};

QTEST_MAIN(tst_Keys)
#include "tst_keys.moc"
