/*
 * Keeps the table of formats and answers every lookup by walking its rows, whether by enum value,
 * name or file suffix. The lists of names and suffixes for messages are built from the same rows,
 * so they follow the table and its order.
 */
#include "tiledformats.h"

#include "tmjformat.h"
#include "tmxformat.h"

#include <QFileInfo>

namespace {

// "a, b or c".
QString oneOf(const QStringList &words)
{
    // Also keeps last() below from running on an empty list.
    if (words.size() < 2)
        return words.join(QString());
    return words.first(words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + words.last();
}

} // namespace

const QList<TiledFormatRow> &TiledFormats()
{
    // Built once, on the first call, so references to its rows stay valid while the program runs.
    static const QList<TiledFormatRow> rows{
        {TiledFormat::Tmx, QStringLiteral("tmx"), QStringLiteral("TMX"), {QStringLiteral("tmx")}, ReadTmx, WriteTmx},
        {TiledFormat::Tmj, QStringLiteral("tmj"), QStringLiteral("JSON"),
         {QStringLiteral("tmj"), QStringLiteral("json")}, ReadTmj, WriteTmj},
    };
    return rows;
}

const TiledFormatRow &TiledFormatRowOf(TiledFormat format)
{
    for (const TiledFormatRow &row : TiledFormats())
        if (row.format == format)
            return row;
    // Reaching this is undefined behaviour, so each value of TiledFormat must have its row in the
    // table.
    Q_UNREACHABLE();
}

std::optional<TiledFormat> TiledFormatNamed(const QString &name)
{
    for (const TiledFormatRow &row : TiledFormats())
        if (row.name == name)
            return row.format;
    return std::nullopt;
}

std::optional<TiledFormat> TiledFormatOf(const QString &fileName)
{
    // Only what follows the last dot counts: "cave.old.TMX" gives "tmx".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    for (const TiledFormatRow &row : TiledFormats())
        if (row.suffixes.contains(suffix))
            return row.format;
    return std::nullopt;
}

QString TiledFormatNames()
{
    QStringList names;
    for (const TiledFormatRow &row : TiledFormats())
        names.append(row.name);
    return oneOf(names);
}

QString TiledSuffixes()
{
    QStringList suffixes;
    for (const TiledFormatRow &row : TiledFormats())
        for (const QString &suffix : row.suffixes)
            suffixes.append(u'.' + suffix);
    return oneOf(suffixes);
}
