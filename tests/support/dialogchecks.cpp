/*
 * Compares one control of a window with expected values, and answers modal message boxes from a
 * repeating timer. A modal box holds up the code that opened it, so the timer is started before
 * the action and fires inside the box's own event loop.
 */
#include "dialogchecks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

void verifyControlLayout(const QWidget *window, const QString &title, QSize size, const QString &name,
                         QRect geometry, const QString &text)
{
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), title);
    QCOMPARE(window->size(), size);
    const auto *control = window->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), geometry);
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        QCOMPARE(button->text(), text);
    else if (const auto *box = qobject_cast<const QLineEdit *>(control))
        QCOMPARE(box->text(), text);
}

void pressOkOnNextMessageBox(MessageBoxSeen &seen)
{
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, &seen] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        // Copied before the click, which closes the box and lets the waiting action go on.
        seen = {true, box->windowTitle(), box->text(), box->icon()};
        box->button(QMessageBox::Ok)->click();
    });
    poll->start();
}

MessageBoxSeen verifyErrorBoxShownBy(const std::function<void()> &action)
{
    MessageBoxSeen seen;
    pressOkOnNextMessageBox(seen);
    action();
    // QVERIFY and QCOMPARE leave a failed check with a bare return, which a function returning a
    // value cannot hold, so they sit in a void lambda.
    [&seen] {
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Error"));
        QCOMPARE(seen.icon, QMessageBox::Critical);
    }();
    return seen;
}
