#include "historystore.h"

#include "historyfolder.h"
#include "storedmap.h"
#include "storefile.h"
#include "storeretention.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

HistoryStore::HistoryStore(const QString &folder, qint64 keptBytes, QObject *parent)
    : QObject(parent)
    , m_folder(folder)
    , m_keptBytes(keptBytes)
    , m_path(QDir(folder).filePath(fileName()))
    , m_program(QCoreApplication::applicationName())
    , m_database(QStringLiteral("tessellon-history-%1").arg(quintptr(this)))
{
}

HistoryStore::~HistoryStore()
{
    close();
}

void HistoryStore::open(const TileMap &start)
{
    StoreOpening opening;
    if (MakePrivateFolder(m_folder))
        opening = OpenSettingAsideDamaged(m_database, m_path, [this] { return claim(); });
    else
        opening.reason = QStringLiteral("its folder cannot be made");

    if (!opening.asideName.isEmpty())
        say(QStringLiteral("The history store %1 could not be read (%2); it was set aside as %3 and a new one begun.")
                .arg(m_path, opening.damage, opening.asideName));
    if (opening.outcome == StoreOutcome::Busy)
        stopKeeping(QStringLiteral("is in use by another program"));
    else if (opening.outcome != StoreOutcome::Open)
        stopKeeping(QStringLiteral("cannot be used (%1)").arg(opening.reason));
    if (!isOpen()) {
        emit opened({}, {}, false);
        return;
    }
    m_start = start;
    const QList<TileMap> earlier = earlierStates();
    emit opened(earlier, redoTail(earlier), true);
}

bool HistoryStore::claim()
{
    const bool claimed = m_database.inTransaction([this] {
        if (!m_tables.create())
            return false;
        std::optional<ClaimedHistory> history = ClaimHistory(m_tables, m_folder);
        if (history)
            m_history = std::move(*history);
        return history && reclaim();
    });
    if (!claimed)
        m_history = {};
    shrink();
    return claimed;
}

void HistoryStore::record(qint64 key, const TileMap &state)
{
    addPending({key, state});
}

void HistoryStore::move(qint64 key)
{
    addPending({key, std::nullopt});
}

void HistoryStore::keepRedoTail()
{
    m_start.reset();
}

// The steps are written once the thread has taken every step already sent
// to it: the write is queued behind them.
void HistoryStore::addPending(Pending step)
{
    if (!isOpen())
        return;
    m_pending.append(std::move(step));
    if (m_pending.size() == 1)
        QMetaObject::invokeMethod(this, &HistoryStore::flush, Qt::QueuedConnection);
}

void HistoryStore::flush()
{
    const QList<Pending> steps = std::exchange(m_pending, {});
    if (steps.isEmpty() || !isOpen())
        return;
    std::optional<qint64> newest;
    const bool written = m_database.inTransaction([&] {
        if (!writeStart())
            return false;
        for (const Pending &step : steps) {
            if (!writeStep(step))
                return false;
            if (step.state)
                newest = m_history.base + step.key;
        }
        return (!newest || KeepWithinBounds(m_tables, m_history.id, *newest, m_keptBytes))
            && reclaim() && touch();
    });
    if (!written)
        stopKeeping(QStringLiteral("cannot be written (%1)").arg(m_database.reason()));
    shrink();
}

bool HistoryStore::reclaim()
{
    const std::optional<qint64> given = m_tables.reclaim(HistoryBounds::ReclaimedPagesPerWrite);
    m_shrinking = m_shrinking || given.value_or(0) > 0;
    return given.has_value();
}

void HistoryStore::shrink()
{
    if (std::exchange(m_shrinking, false) && isOpen())
        m_tables.checkpoint();
}

bool HistoryStore::writeStep(const Pending &step)
{
    const qint64 seq = m_history.base + step.key;
    if (step.state && !(m_tables.dropStatesFrom(m_history.id, seq) && insertState(seq, *step.state)))
        return false;
    return m_tables.setCurrent(m_history.id, seq);
}

bool HistoryStore::writeStart()
{
    // The start state is written with the session's first step, so that a
    // start that changes nothing writes nothing. Whatever could have been
    // redone at the end of the last session goes as this session's states
    // take its place.
    if (!m_start)
        return true;
    const bool written =
        m_tables.dropStatesFrom(m_history.id, m_history.base) && insertState(m_history.base, *m_start);
    if (written)
        m_start.reset();
    return written;
}

bool HistoryStore::insertState(qint64 seq, const TileMap &state)
{
    return m_tables.insertState(m_history.id, seq, StoredMap(state));
}

bool HistoryStore::touch()
{
    m_wrote = true;
    return m_tables.touch(m_history.id);
}

void HistoryStore::close()
{
    flush();
    // A session that wrote ends as the history touched last: the next start
    // continues the editor closed last.
    if (isOpen() && m_wrote)
        m_database.inTransaction([this] { return touch(); });
    release();
}

void HistoryStore::release()
{
    m_history = {};
    m_database.close();
}

QList<TileMap> HistoryStore::earlierStates()
{
    QList<TileMap> earlier;
    qint64 expected = m_history.base - 1;
    // Keys follow the order of the list: a state that cannot be read ends it,
    // and so does a gap.
    m_tables.readStates(m_history.id, m_history.base, HistoryTables::Direction::Down, HistoryBounds::KeptStates - 1,
                        [&](qint64 seq, const QByteArray &stored) {
                            std::optional<TileMap> state = MapFromStored(stored);
                            if (seq != expected-- || !state || m_stopLoading)
                                return false;
                            if (!earlier.isEmpty())
                                ShareTexts(*state, earlier.first());
                            earlier.prepend(*state);
                            return true;
                        });
    return earlier;
}

// What the last session could have redone: the states stored from the base
// on, as far as they follow each other and can be read.
QList<TileMap> HistoryStore::redoTail(const QList<TileMap> &earlier)
{
    QList<TileMap> tail;
    qint64 expected = m_history.base;
    m_tables.readStates(m_history.id, m_history.base, HistoryTables::Direction::Up, HistoryBounds::KeptStates,
                        [&](qint64 seq, const QByteArray &stored) {
                            std::optional<TileMap> state = MapFromStored(stored);
                            if (seq != expected++ || !state || m_stopLoading)
                                return false;
                            const QList<TileMap> &before = tail.isEmpty() ? earlier : tail;
                            if (!before.isEmpty())
                                ShareTexts(*state, before.last());
                            tail.append(*state);
                            return true;
                        });
    return tail;
}

void HistoryStore::stopKeeping(const QString &why)
{
    say(QStringLiteral("The history store %1 %2; this session keeps no history.").arg(m_path, why));
    m_pending.clear();
    release();
}

void HistoryStore::say(const QString &line) const
{
    // One line whatever the database said.
    QString said = line;
    said.replace(u'\n', u' ');
    std::fputs(qPrintable(m_program + QStringLiteral(": ") + said + u'\n'), stderr);
}
