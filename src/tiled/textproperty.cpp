/*
 * Turns a map text into a Tiled string property and back. On the way out a scan for control
 * characters chooses the form: the plain name with the text untouched, or the suffixed name with
 * the escaped text. On the way in the property's name alone tells which form it is, so writing and
 * reading must agree on the suffix.
 */
#include "textproperty.h"

namespace {

const QString EscapedSuffix = QStringLiteral("Escaped");

// TAB and CR survive XML as character references; the other control
// characters are not allowed in XML 1.0 at all.
bool xmlCarries(QChar c)
{
    return c.unicode() >= 0x20 || c == u'\t' || c == u'\r';
}

// A "%" alone does not count: "50%" stays plain and is read back without decoding.
bool needsEscaping(const QString &text)
{
    for (QChar c : text) {
        if (!xmlCarries(c))
            return true;
    }
    return false;
}

// Character by character without formatting: the largest map's texts hold
// millions of characters.
QString escaped(const QString &text)
{
    static constexpr char16_t HexDigits[] = u"0123456789ABCDEF";
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        if (xmlCarries(c) && c != u'%') {
            result += c;
            continue;
        }
        // Control characters and "%" take two hex digits.
        result += u'%';
        // Two digits suffice, since only characters below 0x20 and "%" (0x25) get here: a line
        // feed, 0x0A, becomes "%0A".
        result += QChar(HexDigits[c.unicode() >> 4 & 0xf]);
        result += QChar(HexDigits[c.unicode() & 0xf]);
    }
    return result;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    return -1;
}

std::optional<QString> unescaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'%') {
            result += text[i];
            continue;
        }
        // A "%" too near the end gives -1 here, so "%4" is refused like "%zz".
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        result += QChar(char16_t(high * 16 + low));
        i += 2;
    }
    return result;
}

} // namespace

TiledProperty TextProperty(const QString &name, const QString &text)
{
    if (needsEscaping(text))
        return {name + EscapedSuffix, QStringLiteral("string"), escaped(text), {}};
    return {name, QStringLiteral("string"), text, {}};
}

bool IsTextProperty(const QString &name, const QString &base)
{
    return name == base || name == base + EscapedSuffix;
}

// Call it only for a name that IsTextProperty accepts: any name other than base is decoded as
// escaped.
std::optional<QString> PropertyText(const TiledProperty &property, const QString &base)
{
    if (property.name == base)
        return property.value;
    return unescaped(property.value);
}
