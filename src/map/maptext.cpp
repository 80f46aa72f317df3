#include "maptext.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstring>

namespace {

const char *const Codec = "windows-1252";

// Windows-1252 is Latin-1 but for the bytes 0x80 to 0x9F; the five of them
// it leaves undefined decode to the control character of the same number,
// as Qt's codec decodes them, so that every byte reads as some character.
constexpr char16_t HighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool isHighControl(unsigned code)
{
    return code >= 0x80 && code < 0xA0;
}

// Whether bytes hold any of 0x80 to 0x9F. Most texts are ASCII, so eight
// bytes at a time are first tested for a high bit.
bool hasHighControls(QByteArrayView bytes)
{
    qsizetype i = 0;
    for (quint64 word; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&word, bytes.data() + i, sizeof word);
        if (word & 0x8080808080808080)
            break;
    }
    return std::any_of(bytes.begin() + i, bytes.end(), [](char c) { return isHighControl(uchar(c)); });
}

} // namespace

// Most texts hold none of the bytes where Windows-1252 and Latin-1 differ,
// and Qt converts Latin-1 fastest.
QString MapFileText(QByteArrayView bytes)
{
    QString text = QString::fromLatin1(bytes);
    if (hasHighControls(bytes))
        for (QChar &c : text)
            if (isHighControl(c.unicode()))
                c = QChar(HighControls[c.unicode() - 0x80]);
    return text;
}

QString withoutLineBreaks(QString text)
{
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

// Each text has an encoder of its own: half a surrogate pair at the end of
// one text is no character, and must neither vanish nor be blamed on the
// next text.
std::optional<QByteArray> MapFileBytes(const QString &text)
{
    if (!text.isValidUtf16())
        return std::nullopt;
    QStringEncoder encoder(Codec, QStringConverter::Flag::Stateless);
    const QByteArray bytes = encoder.encode(withoutLineBreaks(text));
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}
