// Draws Tessellon's built-in pictures: the four terrain tiles, the window icon
// and the icon of map files.
//
// Everything is computed from a fixed seed with plain arithmetic (no libm
// transcendentals, no std random distributions), so every machine writes the
// same bytes and the checked-in PNGs can always be reproduced.

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr int TileSize = 23;
constexpr int IconSize = 32;

// splitmix64: tiny, well mixed, and fully defined by its seed.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : state(seed) {}

    std::uint64_t next()
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), built from the top 53 bits.
    double unit() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint64_t state;
};

struct Rgb {
    double r, g, b;
};

Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
Rgb operator*(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

using Picture = std::vector<Rgb>; // TileSize * TileSize, row major

// Smooth bump that falls to zero at the radius; polynomial so it rounds the
// same everywhere, unlike exp().
double bump(double distSq, double radius)
{
    const double t = 1.0 - distSq / (radius * radius);
    return t > 0.0 ? t * t : 0.0;
}

// Squared distance on the torus, so blobs run over the edges and the tiles
// join without seams when laid side by side.
double wrappedDistSq(double x, double y, double cx, double cy, double xStretch)
{
    double dx = std::abs(x - cx);
    double dy = std::abs(y - cy);
    dx = std::min(dx, TileSize - dx) * xStretch;
    dy = std::min(dy, TileSize - dy);
    return dx * dx + dy * dy;
}

// A few soft light and dark blobs, scaled into -1..1. A smaller xStretch
// makes them wider than tall.
std::vector<double> blobField(Rng &rng, int count, double minRadius, double maxRadius,
                              double xStretch = 1.0)
{
    std::vector<double> field(TileSize * TileSize, 0.0);
    for (int i = 0; i < count; ++i) {
        const double cx = rng.range(0, TileSize);
        const double cy = rng.range(0, TileSize);
        const double radius = rng.range(minRadius, maxRadius);
        // Alternate signs so light and dark patches balance out.
        const double amp = (i % 2 ? -1.0 : 1.0) * rng.range(0.6, 1.0);
        for (int y = 0; y < TileSize; ++y)
            for (int x = 0; x < TileSize; ++x)
                field[y * TileSize + x] += amp * bump(wrappedDistSq(x, y, cx, cy, xStretch), radius);
    }
    double peak = 0.0;
    for (double v : field)
        peak = std::max(peak, std::abs(v));
    if (peak > 0.0)
        for (double &v : field)
            v /= peak;
    return field;
}

Picture grass(Rng &rng)
{
    const std::vector<double> field = blobField(rng, 9, 2.5, 5.5);
    Picture pic(field.size());
    for (std::size_t i = 0; i < pic.size(); ++i) {
        // Only red and green vary: blue stays at zero, so the clamp there
        // never drags the average.
        Rgb c = Rgb{37, 144, 0} + Rgb{16, 38, 0} * field[i];
        c = c + Rgb{4, 10, 0} * rng.range(-1, 1);
        if (rng.unit() < 0.10)
            c = c + Rgb{-14, -34, 0};
        pic[i] = c;
    }
    return pic;
}

Picture sand(Rng &rng)
{
    const std::vector<double> field = blobField(rng, 8, 2.5, 5.0);
    Picture pic(field.size());
    for (std::size_t i = 0; i < pic.size(); ++i) {
        Rgb c = Rgb{175, 144, 78} + Rgb{26, 24, 18} * field[i];
        c = c + Rgb{5, 5, 4} * rng.range(-1, 1);
        // Scattered grit: mostly dark brown pebbles, some pale grains.
        const double roll = rng.unit();
        if (roll < 0.07)
            c = c + Rgb{-50, -48, -34};
        else if (roll < 0.11)
            c = c + Rgb{24, 24, 22};
        pic[i] = c;
    }
    return pic;
}

Picture snow(Rng &rng)
{
    const std::vector<double> field = blobField(rng, 7, 2.5, 5.0);
    Picture pic(field.size());
    for (std::size_t i = 0; i < pic.size(); ++i) {
        // Pale blue gathers in the hollows of the drift, and ice flecks show
        // mostly there too, so they clump instead of spreading evenly.
        const double hollow = std::max(-field[i], 0.0);
        Rgb c = Rgb{250, 252, 255} + Rgb{-26, -16, -4} * hollow;
        if (rng.unit() < 0.03 + 0.22 * hollow)
            c = c + Rgb{-34, -20, -4};
        pic[i] = c;
    }
    return pic;
}

Picture water(Rng &rng)
{
    // Wide, flat blobs read as ripples.
    const std::vector<double> field = blobField(rng, 12, 2.0, 4.5, 0.4);
    Picture pic(field.size());
    for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
            const int i = y * TileSize + x;
            Rgb c = Rgb{2, 60, 190} + Rgb{4, 20, 26} * field[i];
            // The sky's reflection: a soft glow in the top-left corner with a
            // brighter gleam inside it, drawn out across the diagonal.
            const double glow = bump(double(x * x + y * y), 13.0);
            const double dx = x - 5.5, dy = y - 5.5;
            const double across = dx + dy, along = dx - dy;
            const double gleam = bump(0.5 * across * across + 0.12 * along * along, 3.2);
            c = c + Rgb{30, 55, 35} * glow + Rgb{60, 80, 45} * gleam;
            pic[i] = c;
        }
    }
    return pic;
}

Rgb mean(const Picture &pic)
{
    Rgb sum{0, 0, 0};
    for (const Rgb &c : pic)
        sum = sum + c;
    return sum * (1.0 / double(pic.size()));
}

double clampChannel(double v) { return std::clamp(v, 0.0, 255.0); }

// Shifts every pixel until the average matches the target. Clamping at 0 and
// 255 eats part of each shift, so repeat until it settles.
void settleMean(Picture &pic, Rgb target)
{
    for (int pass = 0; pass < 50; ++pass) {
        const Rgb m = mean(pic);
        const Rgb d{target.r - m.r, target.g - m.g, target.b - m.b};
        if (std::abs(d.r) < 0.05 && std::abs(d.g) < 0.05 && std::abs(d.b) < 0.05)
            return;
        for (Rgb &c : pic)
            c = {clampChannel(c.r + d.r), clampChannel(c.g + d.g), clampChannel(c.b + d.b)};
    }
}

int toByte(double v) { return int(clampChannel(v) + 0.5); }

QImage toImage(const Picture &pic)
{
    QImage img(TileSize, TileSize, QImage::Format_RGB888);
    for (int y = 0; y < TileSize; ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < TileSize; ++x) {
            const Rgb &c = pic[y * TileSize + x];
            line[3 * x] = uchar(toByte(c.r));
            line[3 * x + 1] = uchar(toByte(c.g));
            line[3 * x + 2] = uchar(toByte(c.b));
        }
    }
    return img;
}

// Averaged from the saved pixels themselves, after rounding.
Rgb imageMean(const QImage &img)
{
    Rgb sum{0, 0, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            sum = sum + Rgb{double(qRed(p)), double(qGreen(p)), double(qBlue(p))};
        }
    return sum * (1.0 / double(img.width() * img.height()));
}

// --- icon -------------------------------------------------------------------

enum Ink { Background, Frame, Face, FaceShade, FaceShine, Outline };

const Rgb inkColour[] = {
    {214, 214, 214}, // Background
    {150, 150, 150}, // Frame
    {255, 214, 30},  // Face
    {226, 158, 0},   // FaceShade
    {255, 244, 150}, // FaceShine
    {0, 0, 0},       // Outline
};

// What lies under one point of the icon, in pixel units (0..32).
Ink inkAt(double x, double y)
{
    if (x < 1 || y < 1 || x > IconSize - 1 || y > IconSize - 1)
        return Frame;

    const double cx = 16, cy = 16.5;
    const double dx = x - cx, dy = y - cy;
    const double rr = dx * dx + dy * dy;
    if (rr > 13.5 * 13.5)
        return Background;
    if (rr > 12.2 * 12.2)
        return Outline;

    // Eyes: upright ovals.
    for (double ex : {11.5, 20.5}) {
        const double ox = (x - ex) / 1.9, oy = (y - 12.5) / 2.9;
        if (ox * ox + oy * oy < 1.0)
            return Outline;
    }

    // Smile: a band of a circle centred above the mouth, lower half only.
    const double mx = x - 16, my = y - 15.5;
    const double mr = mx * mx + my * my;
    if (my > 2.0 && mr < 8.0 * 8.0 && mr > 6.6 * 6.6)
        return Outline;

    // Light from the top left: a shine spot there, shade along the lower right.
    const double sx = x - 10.5, sy = y - 9.5;
    if (sx * sx + sy * sy < 2.8 * 2.8)
        return FaceShine;
    const double lx = x - 14, ly = y - 14;
    if (lx * lx + ly * ly > 11.5 * 11.5)
        return FaceShade;
    return Face;
}

// Sixteen colours: the pure inks, then the blends anti-aliased edges need
// most. Every entry is opaque.
QList<QRgb> iconPalette()
{
    QList<QRgb> palette;
    auto add = [&palette](Rgb c) { palette.append(qRgb(toByte(c.r), toByte(c.g), toByte(c.b))); };
    for (const Rgb &c : inkColour)
        add(c);
    const Rgb black = inkColour[Outline];
    for (Ink base : {Face, FaceShade})
        for (double k : {0.25, 0.5, 0.75})
            add(inkColour[base] * (1 - k) + black * k);
    // Background fades to black through the frame grey, so two steps do.
    for (double k : {0.5, 0.75})
        add(inkColour[Background] * (1 - k) + black * k);
    add(inkColour[Face] * 0.5 + inkColour[FaceShine] * 0.5);
    add(inkColour[Face] * 0.5 + inkColour[FaceShade] * 0.5);
    return palette;
}

int nearest(const QList<QRgb> &palette, Rgb c)
{
    int best = 0;
    double bestDist = 1e30;
    for (int i = 0; i < palette.size(); ++i) {
        const double dr = qRed(palette[i]) - c.r;
        const double dg = qGreen(palette[i]) - c.g;
        const double db = qBlue(palette[i]) - c.b;
        const double dist = dr * dr + dg * dg + db * db;
        if (dist < bestDist) {
            bestDist = dist;
            best = i;
        }
    }
    return best;
}

QImage makeIcon()
{
    const QList<QRgb> palette = iconPalette();
    QImage img(IconSize, IconSize, QImage::Format_Indexed8);
    img.setColorCount(palette.size());
    img.setColorTable(palette);

    // 4x4 samples per pixel smooth the face's outline before it is snapped
    // back to the palette.
    constexpr int Sub = 4;
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < Sub; ++sy)
                for (int sx = 0; sx < Sub; ++sx)
                    sum = sum + inkColour[inkAt(x + (sx + 0.5) / Sub, y + (sy + 0.5) / Sub)];
            img.setPixel(x, y, uint(nearest(palette, sum * (1.0 / (Sub * Sub)))));
        }
    }
    return img;
}

// --- map file icon ----------------------------------------------------------

// A page with a folded corner that shows a corner of each tile on a grid of
// two by two cells, as the editor draws a map.
QImage makeMapIcon(const QImage (&tiles)[4])
{
    const QRgb outline = qRgb(96, 96, 96);
    const QRgb fold = qRgb(214, 214, 214);
    const int left = 3, right = 28, top = 1, bottom = 30, foldSize = 7;
    const int foldLeft = right - foldSize;
    const int gridLeft = 5, gridTop = 9, cell = 9;

    QImage img(IconSize, IconSize, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            const int intoFold = x - foldLeft - (y - top);
            if (x > foldLeft && y < top + foldSize && intoFold > 0)
                continue; // cut away by the fold
            const bool edge = x == left || x == right || y == top || y == bottom || intoFold == 0;
            const bool foldEdge = (x == foldLeft || y == top + foldSize) && x >= foldLeft && y <= top + foldSize;
            const bool inFold = x > foldLeft && y < top + foldSize;
            img.setPixel(x, y, edge || foldEdge ? outline : inFold ? fold : qRgb(255, 255, 255));
        }
    }
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 2; ++column) {
            const QImage &tile = tiles[row * 2 + column];
            for (int y = 0; y < cell; ++y)
                for (int x = 0; x < cell; ++x)
                    img.setPixel(gridLeft + 1 + column * (cell + 1) + x, gridTop + 1 + row * (cell + 1) + y,
                                 tile.pixel(x + 7, y + 7));
        }
    }
    const int gridSize = 2 * (cell + 1);
    for (int i = 0; i <= gridSize; ++i) {
        for (int line = 0; line <= gridSize; line += cell + 1) {
            img.setPixel(gridLeft + line, gridTop + i, qRgb(0, 0, 0));
            img.setPixel(gridLeft + i, gridTop + line, qRgb(0, 0, 0));
        }
    }
    return img;
}

bool save(const QImage &img, const QString &dir, const QString &name)
{
    const QString path = dir + QLatin1Char('/') + name;
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "makeassets: cannot write %s\n", qPrintable(path));
        return false;
    }
    const Rgb m = imageMean(img);
    std::printf("%s  average (%.1f, %.1f, %.1f)\n", qPrintable(path), m.r, m.g, m.b);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeassets OUTPUT_DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);

    struct Tile {
        Picture (*draw)(Rng &);
        Rgb target;
    };
    const Tile tiles[] = {
        {grass, {37, 144, 0}},
        {sand, {175, 144, 78}},
        {snow, {238, 243, 252}},
        {water, {6, 66, 197}},
    };

    bool ok = true;
    QImage pictures[std::size(tiles)];
    for (int i = 0; i < int(std::size(tiles)); ++i) {
        // One seed per tile, so retouching one picture leaves the others alone.
        Rng rng(0x7E55E110ull + std::uint64_t(i));
        Picture pic = tiles[i].draw(rng);
        settleMean(pic, tiles[i].target);
        const QImage img = toImage(pic);

        const Rgb m = imageMean(img);
        const Rgb &t = tiles[i].target;
        if (std::abs(m.r - t.r) > 3 || std::abs(m.g - t.g) > 3 || std::abs(m.b - t.b) > 3) {
            std::fprintf(stderr, "makeassets: tile %d average (%.1f, %.1f, %.1f) is off target\n",
                         i, m.r, m.g, m.b);
            ok = false;
        }
        ok = save(img, dir, QStringLiteral("tile%1.png").arg(i)) && ok;
        pictures[i] = img;
    }
    ok = save(makeIcon(), dir, QStringLiteral("icon.png")) && ok;
    ok = save(makeMapIcon(pictures), dir, QStringLiteral("mapicon.png")) && ok;
    return ok ? 0 : 1;
}
