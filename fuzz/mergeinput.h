#pragma once

// How fuzz_merge reads an input: a map file, the base, then the edits of
// ours after a line "#ours" and those of theirs after a line "#theirs", each
// edit a line "N=TEXT" that puts TEXT (CR LF added) in place of line N of the
// base, 1 to 289. Three maps derived from one, as branches derive them.

#include <QByteArray>
#include <QList>

struct MergeInput
{
    QByteArray base;
    QByteArray ours;
    QByteArray theirs;
};

inline QByteArray EditedMap(const QByteArray &base, const QByteArray &edits)
{
    QList<QByteArray> lines = base.split('\n');
    for (const QByteArray &edit : edits.split('\n')) {
        const qsizetype equals = edit.indexOf('=');
        bool ok = false;
        const int line = edit.left(equals).toInt(&ok);
        if (equals > 0 && ok && line >= 1 && line <= lines.size())
            lines[line - 1] = edit.mid(equals + 1) + '\r';
    }
    return lines.join('\n');
}

inline MergeInput SplitMergeInput(const QByteArray &content)
{
    const qsizetype ours = content.indexOf("\n#ours\n");
    const qsizetype theirs = content.indexOf("\n#theirs\n", ours < 0 ? 0 : ours);
    const QByteArray base = content.left(ours < 0 ? (theirs < 0 ? content.size() : theirs) : ours + 1);
    const QByteArray ourEdits = ours < 0 ? QByteArray() : content.mid(ours + 7, theirs < 0 ? -1 : theirs - ours - 7);
    const QByteArray theirEdits = theirs < 0 ? QByteArray() : content.mid(theirs + 9);
    return {base, EditedMap(base, ourEdits), EditedMap(base, theirEdits)};
}
