#include "storabletext.h"

#include "cellwords.h"

#include "map/maptext.h"

#include <QStringEncoder>

#include <optional>

namespace {

const char *const MapFileText = "windows-1252";

// Half a surrogate pair, which a JSON text can hold ("\ud800"), is no
// character at all: an encoder would keep it waiting for its other half.
bool storable(const QString &text)
{
    QStringEncoder encoder(MapFileText, QStringConverter::Flag::Stateless);
    const QByteArray encoded = encoder.encode(text); // encodes only when converted
    return text.isValidUtf16() && !encoder.hasError();
}

QString codePoint(char32_t c)
{
    return QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0');
}

// The first character of text that the map file cannot hold, quoted, with
// its code point.
QString firstUnstorable(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool pair = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        if (c.isSurrogate() && !pair)
            return codePoint(c.unicode()) + QStringLiteral(", half of a surrogate pair without its other half");
        const QString character = text.mid(i, pair ? 2 : 1);
        if (!storable(character))
            return QStringLiteral("\"%1\" (%2)").arg(character, codePoint(character.toUcs4().first()));
        i += pair ? 1 : 0;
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
