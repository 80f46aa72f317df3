#include "cellmarks.h"

#include "markglyphs.h"

#include <QPainter>

#include <array>

const QRgb OutlineColour = qRgb(255, 0, 255);

namespace {

// A mark's box: a figure five units high with a unit's margin around it.
constexpr int BoxHeight = 7;
// Where the marks sit: within the outline, a corner each.
constexpr int Inside = OutlineWidth;
constexpr int InsideEnd = CellSize - OutlineWidth;
constexpr int LowerRow = InsideEnd - BoxHeight;
constexpr int EventBarHeight = 2;
constexpr int HatchStep = 4;

// Lengths in units within one cell's rectangle.
struct Units
{
    QRectF cell;

    qreal unit() const { return cell.width() / CellSize; }
    QPointF at(qreal x, qreal y) const { return cell.topLeft() + QPointF(x, y) * unit(); }
    QRectF box(qreal x, qreal y, qreal width, qreal height) const
    {
        return {at(x, y), QSizeF(width, height) * unit()};
    }
};

// figure in a box of background, the box's top left at topLeft.
void drawBox(QPainter &painter, const Units &units, QPointF topLeft, const QString &figure, const QColor &background,
             const QColor &ink)
{
    const int width = GlyphsWidth(figure) + 2;
    painter.fillRect(units.box(topLeft.x(), topLeft.y(), width, BoxHeight), background);
    DrawGlyphs(painter, units.at(topLeft.x() + 1, topLeft.y() + 1), units.unit(), figure, ink);
}

// Diagonal lines of unit squares across the cell, where column + row is
// 2 more than a multiple of HatchStep: squares, as the figures are, so that
// the hatch is the same at every scale.
void drawHatch(QPainter &painter, const Units &units)
{
    for (int row = 0; row < CellSize; ++row)
        for (int column = (HatchStep + 2 - row % HatchStep) % HatchStep; column < CellSize; column += HatchStep)
            painter.fillRect(units.box(column, row, 1, 1), QColor(128, 128, 128));
}

struct EventLook
{
    QString letter;
    QColor colour;
};

EventLook eventLook(EventForm kind)
{
    switch (kind) {
    case EventForm::Message:
        return {QStringLiteral("M"), QColor(0, 80, 200)};
    case EventForm::Warp:
        return {QStringLiteral("W"), QColor(130, 40, 170)};
    case EventForm::Damage:
        return {QStringLiteral("D"), QColor(220, 100, 0)};
    case EventForm::None:
    case EventForm::Unrecognised:
        break;
    }
    return {QStringLiteral("?"), QColor(90, 90, 90)};
}

// One of eight colours far apart, taken from the text's bytes (FNV-1a), the
// same in every run.
QColor textColour(const QString &text)
{
    static const std::array<QColor, 8> colours{QColor(255, 215, 0),  QColor(0, 200, 220), QColor(110, 220, 0),
                                               QColor(255, 120, 190), QColor(0, 0, 0),     QColor(200, 0, 0),
                                               QColor(150, 75, 0),    QColor(0, 120, 110)};
    quint32 hash = 2166136261u;
    for (const QChar c : text)
        hash = (hash ^ c.unicode()) * 16777619u;
    return colours[hash % colours.size()];
}

void drawEvent(QPainter &painter, const Units &units, const QString &event)
{
    const EventForm kind = EventKind(event);
    if (kind == EventForm::None) {
        const QString dash = QStringLiteral("-");
        drawBox(painter, units, QPointF(InsideEnd - GlyphsWidth(dash) - 2, Inside), dash, Qt::white, Qt::black);
        return;
    }
    const EventLook look = eventLook(kind);
    const int width = GlyphsWidth(look.letter) + 2;
    drawBox(painter, units, QPointF(InsideEnd - width, Inside), look.letter, look.colour, Qt::white);
    painter.fillRect(units.box(InsideEnd - width, Inside + BoxHeight, width, EventBarHeight), textColour(event));
}

void drawWalkable(QPainter &painter, const Units &units, qint16 walkable)
{
    const QPointF corner(Inside, LowerRow);
    if (walkable == 1)
        drawBox(painter, units, corner, QStringLiteral("v"), QColor(20, 140, 40), Qt::white);
    else if (walkable == 0)
        drawBox(painter, units, corner, QStringLiteral("x"), QColor(200, 20, 20), Qt::white);
    else
        drawBox(painter, units, corner, QStringLiteral("?"), QColor(240, 170, 0), Qt::black);
}

} // namespace

MarkedFields FieldsThatDiffer(const QList<MapCell> &cells)
{
    MarkedFields fields;
    if (cells.isEmpty())
        return fields;
    const MapCell &first = cells.first();
    for (const MapCell &cell : cells) {
        if (cell.FXType != first.FXType)
            fields |= MarkedField::Tile;
        if (cell.Walkable != first.Walkable)
            fields |= MarkedField::Walkable;
        if (cell.Layer != first.Layer)
            fields |= MarkedField::Layer;
        if (cell.Event != first.Event)
            fields |= MarkedField::Event;
    }
    return fields;
}

void DrawCellMarks(QPainter &painter, const QRectF &cell, const MapCell &value, MarkedFields fields)
{
    const Units units{cell};
    // A layer of five figures is wider than the cell: it is cut at the edge.
    painter.save();
    painter.setClipRect(cell, Qt::IntersectClip);
    if (fields.testFlag(MarkedField::Tile) && !IsTileType(value.FXType))
        drawHatch(painter, units);
    if (fields.testFlag(MarkedField::Layer))
        drawBox(painter, units, QPointF(Inside, Inside), QString::number(value.Layer), Qt::white, Qt::black);
    if (fields.testFlag(MarkedField::Event))
        drawEvent(painter, units, value.Event);
    if (fields.testFlag(MarkedField::Walkable))
        drawWalkable(painter, units, value.Walkable);
    painter.restore();
}

void DrawNumberedOutline(QPainter &painter, const QRectF &cell, int number, QRgb colour)
{
    const Units units{cell};
    for (const QRectF &side : {units.box(0, 0, CellSize, OutlineWidth), units.box(0, InsideEnd, CellSize, OutlineWidth),
                               units.box(0, 0, OutlineWidth, CellSize), units.box(InsideEnd, 0, OutlineWidth, CellSize)})
        painter.fillRect(side, QColor(colour));
    if (number == 0)
        return;
    const QString figure = QString::number(number);
    const int width = GlyphsWidth(figure) + 2;
    drawBox(painter, units, QPointF(CellSize - width, CellSize - BoxHeight), figure, QColor(colour), Qt::white);
}
