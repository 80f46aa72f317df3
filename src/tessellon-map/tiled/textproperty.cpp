/*
 * Stores a text as a string property and reads it back. Text with characters that xmlCarries
 * refuses is percent-escaped and marked by a suffix on the property's name; other text is stored
 * as it is, percent signs included. The name alone tells PropertyText which form it has.
 */
#include "textproperty.h"

namespace {

const QString EscapedSuffix = QStringLiteral("Escaped");

// TAB and CR survive XML as character references; the other control
// characters are not allowed in XML 1.0 at all.
bool xmlCarries(QChar c)
{
    // A line feed is not let through here, so text with a line break takes the escaped form.
    return c.unicode() >= 0x20 || c == u'\t' || c == u'\r';
}

bool needsEscaping(const QString &text)
{
    for (QChar c : text) {
        if (!xmlCarries(c))
            return true;
    }
    return false;
}

QString escaped(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (QChar c : text) {
        // The percent sign is escaped as well, or unescaped could not tell it from the start of a
        // code: "5%" and a line feed become "5%25%0A".
        if (xmlCarries(c) && c != u'%')
            result += c;
        else
            result += u'%' + QStringLiteral("%1").arg(c.unicode(), 2, 16, QLatin1Char('0')).toUpper();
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
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        // A percent sign without two hex digits after it makes the whole text unreadable, as in
        // "5%" or "%G1".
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

std::optional<QString> PropertyText(const TiledProperty &property, const QString &base)
{
    // Any name other than base is taken as the escaped form, so callers should ask IsTextProperty
    // first.
    if (property.name == base)
        return property.value;
    return unescaped(property.value);
}
