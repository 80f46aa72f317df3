// Enlarges a picture by a whole factor: every pixel becomes a square block of
// its own colour, so that the larger icons stay as sharp as the drawn one.

#include <QImage>
#include <QString>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s PICTURE ENLARGED FACTOR\n", argv[0]);
        return 2;
    }
    const QImage picture(QString::fromLocal8Bit(argv[1]));
    const int factor = QByteArray(argv[3]).toInt();
    if (picture.isNull() || factor < 1) {
        std::fprintf(stderr, "%s: cannot enlarge %s by %s\n", argv[0], argv[1], argv[3]);
        return 1;
    }
    const QImage enlarged = picture.scaled(picture.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!enlarged.save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
