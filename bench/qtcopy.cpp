// The floor of a textconv process on our stack: the least program that
// links Qt Core alone, starts its application object as tessellon-map
// does, and copies the map it is given to standard output.

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2)
        return 2;
    QFile file(QFile::decodeName(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray content = file.readAll();
    return std::fwrite(content.constData(), 1, size_t(content.size()), stdout) == size_t(content.size()) ? 0 : 1;
}
