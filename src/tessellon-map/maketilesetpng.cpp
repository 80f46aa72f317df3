/*
 * Encodes the drawn tileset in memory and writes its bytes out as a C++ array, so that a program
 * built with that source has the picture without drawing it.
 */
#include "render/tiles.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>

#include <cstdio>

// Writes the C++ source of TilesetPng() (tilesetpng.h) to the file named by
// its argument: the tileset picture drawn and encoded as PNG, byte by byte.
int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fputs("usage: maketilesetpng OUTPUT.cpp\n", stderr);
        return 2;
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!QImageWriter(&png, "png").write(TilesetPicture())) {
        std::fputs("maketilesetpng: the tileset picture cannot be encoded\n", stderr);
        return 1;
    }
    QByteArray source = "// Made by maketilesetpng when the tool is built.\n"
                        "#include \"tilesetpng.h\"\n\n"
                        "namespace {\n\nconst unsigned char Png[] = {";
    // A new line starts at i = 0, 16, 32 and so on. Without quint8, a PNG's first byte, 0x89,
    // could come out as -119 instead of 137, which an unsigned char array does not take.
    for (qsizetype i = 0; i < png.data().size(); ++i)
        source += (i % 16 == 0 ? "\n   " : "") + QByteArray(" ") + QByteArray::number(quint8(png.data()[i])) + ',';
    // fromRawData copies nothing; the array it points to is static and lasts as long as the
    // program.
    source += "\n};\n\n} // namespace\n\n"
              "QByteArray TilesetPng()\n{\n"
              "    return QByteArray::fromRawData(reinterpret_cast<const char *>(Png), sizeof(Png));\n}\n";
    QFile file(QString::fromLocal8Bit(argv[1]));
    // QFile buffers what it writes, so a full disk may show only at the flush.
    if (!file.open(QIODevice::WriteOnly) || file.write(source) != source.size() || !file.flush()) {
        std::fputs("maketilesetpng: the output cannot be written\n", stderr);
        return 1;
    }
    return 0;
}
