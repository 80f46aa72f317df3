/*
 * Finds where two maps differ and puts the result into words or JSON. CompareMaps works on the raw
 * file fields and keeps only a name flag and cell numbers, so the writers need the same two maps
 * again to look the values up. Both writers go through one table of fields and one test of what
 * changed, so text and JSON tell the same fields of a cell. Cells are decoded one at a time, as
 * each is told.
 */
#include "mapdiff.h"

#include "cellfields.h"
#include "cellnames.h"

#include "map/maptext.h"
#include "map/tilenames.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <optional>

namespace {

// One field of a cell, in words (cellfields.h) and as a JSON value.
struct Field
{
    CellField field;
    std::function<QJsonValue(const MapCell &)> value;
    std::function<bool(const MapCell &)> shownAlone; // worth a word for a map that is new or gone

    QString words(const MapCell &cell) const { return FieldWords(field, cell); }
    QLatin1String name() const { return QLatin1String(FieldName(field)); }
};

// Built on the first call and then shared. The order here is the order of the fields in a line of
// CellChangeWords.
const QList<Field> &fields()
{
    const auto always = [](const MapCell &) { return true; };
    static const QList<Field> all{
        {CellField::Tile, [](const MapCell &c) { return QJsonValue(TileTypeName(c.FXType)); }, always},
        {CellField::Walkable, [](const MapCell &c) { return QJsonValue(c.Walkable); }, always},
        {CellField::Layer, [](const MapCell &c) { return QJsonValue(c.Layer); }, always},
        {CellField::Event, [](const MapCell &c) { return QJsonValue(c.Event); },
         [](const MapCell &c) { return !c.Event.isEmpty(); }},
    };
    return all;
}

// Whether field differs between the sides; against a missing side, whether
// it is worth telling.
bool differs(const Field &field, const MapCell *before, const MapCell *after)
{
    // Compared by the words shown, so that with both sides present no field is told with the same
    // text on each side of the arrow.
    if (before && after)
        return field.words(*before) != field.words(*after);
    // At least one side must exist, as after is dereferenced when before is null. A new cell
    // without an event tells its tile, walkable and layer but no event.
    return field.shownAlone(before ? *before : *after);
}

// A cell as the editor reads it, its event made a text: only for a cell
// that is told.
std::optional<MapCell> cellOf(const RawMap *map, qint16 cell)
{
    if (!map)
        return std::nullopt;
    MapCell read;
    ApplyMapFileCell(map->fields.cells[cell], read);
    return read;
}

// The result points into the optional, so callers keep the optional in a named local for as long
// as they use it.
const MapCell *pointer(const std::optional<MapCell> &cell)
{
    return cell ? &*cell : nullptr;
}

QString nameOf(const RawMap &map)
{
    return MapFileText(map.name());
}

QString nameWords(const RawMap *map)
{
    return map ? QuotedText(nameOf(*map)) : QStringLiteral("-");
}

// A missing map gives JSON null, while a map with an empty name gives an empty string.
QJsonValue nameValue(const RawMap *map)
{
    return map ? QJsonValue(nameOf(*map)) : QJsonValue();
}

} // namespace

MapDiff CompareMaps(const RawMap *before, const RawMap *after)
{
    MapDiff diff;
    if (!before && !after)
        return diff;
    // The null tests come first, so the names are read only when both maps exist.
    diff.nameChanged = !before || !after || before->fields.name != after->fields.name;
    for (qint16 i = 0; i < CellCount; ++i)
        if (!before || !after || !SameCell(before->fields.cells[i], after->fields.cells[i]))
            diff.cells.append(i);
    return diff;
}

QString NameChangeWords(const RawMap *before, const RawMap *after)
{
    // Both texts go into one arg call, which does not search inserted text for markers. With
    // chained calls, a name holding %2 would have the new name put inside it.
    return QStringLiteral("name (line 1): %1 → %2").arg(nameWords(before), nameWords(after));
}

QString CellChangeWords(qint16 cell, const RawMap *before, const RawMap *after)
{
    const std::optional<MapCell> oldCell = cellOf(before, cell), nowCell = cellOf(after, cell);
    const MapCell *old = pointer(oldCell), *now = pointer(nowCell);
    QStringList changes;
    for (const Field &field : fields())
        if (differs(field, old, now))
            changes.append(QStringLiteral("%1 %2 → %3")
                               .arg(field.name(), old ? field.words(*old) : QStringLiteral("-"),
                                    now ? field.words(*now) : QStringLiteral("-")));
    return CellLabel(cell) + QStringLiteral(": ") + changes.join(QStringLiteral(", "));
}

QString DiffWords(const MapDiff &diff, const RawMap *before, const RawMap *after)
{
    QString text;
    if (diff.nameChanged)
        text += NameChangeWords(before, after) + u'\n';
    for (const qint16 cell : diff.cells)
        text += CellChangeWords(cell, before, after) + u'\n';
    // Only cells are counted: a map that was merely renamed ends with "0 cells changed."
    const qsizetype count = diff.cells.size();
    return text + (count == 1 ? QStringLiteral("1 cell changed.\n") : QStringLiteral("%1 cells changed.\n").arg(count));
}

QByteArray DiffJson(const MapDiff &diff, const RawMap *before, const RawMap *after)
{
    QJsonObject document;
    // The key is always written, with null for an unchanged name.
    document.insert(QStringLiteral("name"),
                    diff.nameChanged ? QJsonValue(QJsonObject{{QStringLiteral("old"), nameValue(before)},
                                                              {QStringLiteral("new"), nameValue(after)}})
                                     : QJsonValue());
    QJsonArray cells;
    for (const qint16 cell : diff.cells) {
        const CellPosition position = TilePosition(cell);
        QJsonObject entry{{QStringLiteral("cell"), cell},
                          {QStringLiteral("column"), position.column},
                          {QStringLiteral("row"), position.row},
                          {QStringLiteral("line"), CellLine(cell)}};
        const std::optional<MapCell> oldCell = cellOf(before, cell), nowCell = cellOf(after, cell);
        const MapCell *old = pointer(oldCell), *now = pointer(nowCell);
        // An unchanged field gets no key at all, whereas a null old or new inside a field means
        // that side's map is missing.
        for (const Field &field : fields())
            if (differs(field, old, now))
                entry.insert(field.name(),
                             QJsonObject{{QStringLiteral("old"), old ? field.value(*old) : QJsonValue()},
                                         {QStringLiteral("new"), now ? field.value(*now) : QJsonValue()}});
        cells.append(entry);
    }
    document.insert(QStringLiteral("cells"), cells);
    // QJsonObject keeps its keys sorted, so the order of the inserts above does not show in the
    // output.
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}
