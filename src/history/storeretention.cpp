/*
 * Trims a history in two passes, first by count of states, then by their total bytes.
 */
#include "storeretention.h"

#include "historybounds.h"
#include "historytables.h"

bool KeepWithinBounds(HistoryTables &tables, qint64 history, qint64 newestSeq, qint64 keptBytes)
{
    if (!tables.dropStatesUpTo(history, newestSeq - HistoryBounds::KeptStates))
        return false;
    const std::optional<QList<HistoryTables::Size>> sizes = tables.sizes(history);
    if (!sizes)
        return false;
    qint64 bytes = 0;
    for (auto size = sizes->crbegin(); size != sizes->crend(); ++size) {
        bytes += size->bytes;
        // With sizes 6, 3 and 4 from the newest back and a bound of 10, the sum reaches 13 at the
        // third, which goes with all older ones.
        if (bytes > keptBytes && size != sizes->crbegin())
            return tables.dropStatesUpTo(history, size->seq);
    }
    return true;
}
