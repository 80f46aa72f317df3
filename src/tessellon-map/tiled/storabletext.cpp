/*
 * Finds the first text of a map that Windows-1252 cannot hold. UnstorableText tries the name, then
 * the events in cell order, and refusal words the message around the first character that fails.
 */
#include "storabletext.h"

#include "cellwords.h"

#include <QStringEncoder>

#include <optional>

namespace {

const char *const MapFileText = "windows-1252";

bool storable(const QString &text)
{
    QStringEncoder encoder(MapFileText);
    const QByteArray encoded = encoder.encode(text); // encodes only when converted
    return !encoder.hasError();
}

// The first character of text that the map file cannot hold, quoted, with
// its code point.
QString firstUnstorable(const QString &text)
{
    // Going by code points keeps a surrogate pair together, so a character beyond U+FFFF is tested
    // and named whole. Short numbers are padded to four digits: 416 becomes U+0416.
    for (char32_t c : text.toUcs4()) {
        const QString character = QString::fromUcs4(&c, 1);
        if (!storable(character))
            return QStringLiteral("\"%1\" (U+%2)").arg(character, QString::number(uint(c), 16).toUpper().rightJustified(4, u'0'));
    }
    return {};
}

QString refusal(const QString &what, const QString &text)
{
    return QStringLiteral("%1 holds %2, which a map file cannot store: its texts are Windows-1252.")
        .arg(what, firstUnstorable(text));
}

} // namespace

QString UnstorableText(const TileMap &map)
{
    if (!storable(map.name))
        return refusal(QStringLiteral("The map name"), map.name);
    for (int i = 0; i < CellCount; ++i) {
        if (!storable(map.cells[i].Event))
            return refusal(QStringLiteral("The event of ") + CellName(i), map.cells[i].Event);
    }
    return {};
}
