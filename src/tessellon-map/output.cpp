#include "output.h"

#include "map/wholefile.h"

#include <QBuffer>
#include <QImageWriter>

#include <cerrno>
#include <cstdio>

const QString StandardOutput = QStringLiteral("-");

QString SaveContent(const QString &fileName, const QByteArray &content)
{
    const QString reason = SaveWhole(fileName, content);
    return reason.isEmpty() ? QString() : fileName + QStringLiteral(": ") + reason;
}

QString Deliver(const QString &output, const QByteArray &content)
{
    if (output != StandardOutput)
        return SaveContent(output, content);
    if (std::fwrite(content.constData(), 1, size_t(content.size()), stdout) == size_t(content.size())
        && std::fflush(stdout) == 0)
        return {};
    return QStringLiteral("standard output: ") + qt_error_string(errno);
}

QByteArray PngBytes(const QImage &picture)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return buffer.data();
}
