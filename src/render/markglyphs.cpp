/*
 * Holds a small bitmap font and draws text from it as filled squares, so that figures scale with
 * unit. GlyphsWidth measures in squares what DrawGlyphs paints: both skip characters without a
 * glyph and put one square between neighbours, so a box sized by the one fits the other.
 */
#include "markglyphs.h"

#include <QPainter>
#include <QRectF>

#include <array>
#include <cstring>

namespace {

constexpr int GlyphHeight = 5;

struct Glyph
{
    char16_t character;
    // The rows of a glyph must be equally long, since its width is taken from the first.
    std::array<const char *, GlyphHeight> rows; // '#' a square drawn
};

constexpr std::array<Glyph, 17> Glyphs{{
    {u'0', {"###", "#.#", "#.#", "#.#", "###"}},
    {u'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {u'2', {"###", "..#", "###", "#..", "###"}},
    {u'3', {"###", "..#", ".##", "..#", "###"}},
    {u'4', {"#.#", "#.#", "###", "..#", "..#"}},
    {u'5', {"###", "#..", "###", "..#", "###"}},
    {u'6', {"###", "#..", "###", "#.#", "###"}},
    {u'7', {"###", "..#", "..#", ".#.", ".#."}},
    {u'8', {"###", "#.#", "###", "#.#", "###"}},
    {u'9', {"###", "#.#", "###", "..#", "###"}},
    {u'-', {"...", "...", "###", "...", "..."}},
    {u'?', {"###", "..#", ".##", "...", ".#."}},
    {u'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}},
    {u'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
    {u'D', {"###.", "#..#", "#..#", "#..#", "###."}},
    {u'v', {".....", "....#", "...#.", "#.#..", ".#..."}},
    {u'x', {"#...#", ".#.#.", "..#..", ".#.#.", "#...#"}},
}};

const Glyph *glyphOf(QChar c)
{
    for (const Glyph &glyph : Glyphs)
        if (glyph.character == c.unicode())
            return &glyph;
    return nullptr;
}

int widthOf(const Glyph &glyph)
{
    return int(std::strlen(glyph.rows[0]));
}

} // namespace

int GlyphsWidth(QStringView text)
{
    int width = 0;
    for (const QChar c : text)
        if (const Glyph *glyph = glyphOf(c))
            width += (width > 0 ? 1 : 0) + widthOf(*glyph);
    return width;
}

void DrawGlyphs(QPainter &painter, QPointF topLeft, qreal unit, QStringView text, const QColor &colour)
{
    qreal x = topLeft.x();
    for (const QChar c : text) {
        const Glyph *glyph = glyphOf(c);
        if (!glyph)
            continue;
        for (int row = 0; row < GlyphHeight; ++row)
            for (int column = 0; glyph->rows[row][column] != '\0'; ++column)
                if (glyph->rows[row][column] == '#')
                    painter.fillRect(QRectF(x + column * unit, topLeft.y() + row * unit, unit, unit), colour);
        // The step includes the gap; after the last glyph it moves x but paints nothing.
        x += (widthOf(*glyph) + 1) * unit;
    }
}
