/*
 * Checks which input the one-character layer box accepts and how its text becomes a layer number.
 * Key presses and pastes go into a new box and only the resulting text is compared, so refused
 * input shows as unchanged text. In these cases the box ends up with a digit from 1 to 9 or empty,
 * and PaintLayer turns empty text into layer 1.
 */
#include "widgets/layeredit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

class tst_LayerEdit : public QObject
{
    Q_OBJECT

private slots:
    void typedKeys_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");

        QTest::newRow("digit into empty box") << "" << false << int(Qt::Key_5) << "5" << "5";
        QTest::newRow("digit over a selection") << "1" << true << int(Qt::Key_7) << "7" << "7";
        QTest::newRow("second digit exceeds one character") << "1" << false << int(Qt::Key_7) << "7" << "1";
        QTest::newRow("zero") << "" << false << int(Qt::Key_0) << "0" << "";
        // A refused key must not delete the selection either, so the 4 stays.
        QTest::newRow("zero over a selection") << "4" << true << int(Qt::Key_0) << "0" << "4";
        QTest::newRow("letter") << "" << false << int(Qt::Key_A) << "a" << "";
        QTest::newRow("space") << "" << false << int(Qt::Key_Space) << " " << "";
        QTest::newRow("minus") << "" << false << int(Qt::Key_Minus) << "-" << "";
        QTest::newRow("enter") << "3" << true << int(Qt::Key_Return) << "\r" << "3";
        // Backspace carries a control character as its text, so a filter that refuses whatever is
        // not a digit has to let this key through.
        QTest::newRow("backspace empties") << "3" << false << int(Qt::Key_Backspace) << "\b" << "";
    }
    void typedKeys()
    {
        QFETCH(QString, start);
        QFETCH(bool, selected);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        LayerEdit box;
        box.setText(start);
        // With a selection, an accepted digit replaces the old one. Otherwise the cursor goes to
        // the end, where a digit meets the length limit and Backspace has a character to remove.
        if (selected)
            box.selectAll();
        else
            box.end(false);

        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);

        QCOMPARE(box.text(), expected);
    }

    void pastedText_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("shortcut");
        QTest::addColumn<QString>("expected");
        // The menu results fit a cut to one character followed by the check: "12" leaves 1, while
        // "05" and " 3" leave a zero or a blank, which is refused. Ctrl+V inserts nothing, even
        // for a digit the menu accepts.
        QTest::newRow("shortcut, digit") << "5" << true << "";
        QTest::newRow("menu, digit") << "5" << false << "5";
        QTest::newRow("menu, zero") << "0" << false << "";
        QTest::newRow("menu, two digits cut to one") << "12" << false << "1";
        QTest::newRow("menu, zero first") << "05" << false << "";
        QTest::newRow("menu, letter") << "x" << false << "";
        QTest::newRow("menu, blank and digit") << " 3" << false << "";
    }
    void pastedText()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, shortcut);
        QFETCH(QString, expected);
        LayerEdit box;
        QApplication::clipboard()->setText(clipboard);
        // Reading the clipboard back matters for the rows that expect an empty box, which would
        // also pass if the text had never arrived there.
        QCOMPARE(QApplication::clipboard()->text(), clipboard);

        if (shortcut)
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        else
            box.paste(); // what the context menu's Paste does

        QCOMPARE(box.text(), expected);
    }

    void paintLayer_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("layer");
        QTest::newRow("digit") << "7" << 7;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("nine") << "9" << 9;
    }
    void paintLayer()
    {
        QFETCH(QString, text);
        QFETCH(int, layer);
        QCOMPARE(PaintLayer(text), qint16(layer));
    }
};

QTEST_MAIN(tst_LayerEdit)
#include "tst_layeredit.moc"
