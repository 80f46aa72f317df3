#pragma once

// What the crash test's drivers share: their lines on stdout, the record of
// every state the store can have seen, and a run of random steps, each a
// moment after the one before, so that a kill can land between them.

#include "history/storedmap.h"
#include "map/mapmodel.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdio>

inline void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}

inline QByteArray encoded(const TileMap &map)
{
    return StoredMap(map).toBase64();
}

class CrashRun : public QObject
{
public:
    // count steps, then the end; with wait, the driver waits to be killed instead.
    CrashRun(const QString &recordFile, quint32 seed, int count, bool wait)
        : m_random(seed), m_record(recordFile), m_left(count), m_wait(wait)
    {
        if (!m_record.open(QIODevice::Append))
            qFatal("cannot open the record");
    }

protected:
    // One random step of the driver.
    virtual void step() = 0;

    // Prints "ready", then takes the steps, printing "step N" after each.
    void run()
    {
        say("ready");
        next();
    }

    // A state the store may hold from now on, and when it became one; the
    // start state is kept only with a later step, so it has no time.
    void log(const TileMap &state, qint64 time = QDateTime::currentMSecsSinceEpoch())
    {
        m_record.write(QByteArray::number(time) + ' ' + encoded(state) + '\n');
        m_record.flush();
    }

    QRandomGenerator m_random;

private:
    void next()
    {
        if (m_left-- <= 0) {
            if (!m_wait)
                QCoreApplication::quit();
            return;
        }
        QTimer::singleShot(int(m_random.bounded(0, 5)), this, [this] {
            step();
            say("step " + QByteArray::number(++m_steps));
            next();
        });
    }

    QFile m_record;
    int m_left;
    bool m_wait;
    int m_steps = 0;
};
