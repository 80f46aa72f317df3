/*
 * Walks the raw JSON text once and stops at the first value that goes over a limit, before the
 * real parser spends memory on it. scan() handles the punctuation and passes each value to
 * value(), which counts it and steps into containers; the stack of open containers tells keys from
 * values and tile ids from other items. Text the walk cannot follow ends it without a reason,
 * which leaves the verdict to the parser.
 */
#include "tmjbounds.h"

#include "map/mapmodel.h"

#include <vector>

namespace {

// Deeper than this, Qt's parser refuses the file itself.
constexpr size_t DeepestNesting = 1024;

struct Container
{
    bool array = false;
    bool tiles = false; // the array of a member "data"
    qint64 items = 0;
};

class TmjScan
{
public:
    explicit TmjScan(QByteArrayView content) : m_content(content) {}

    QString run(int &line)
    {
        const QString reason = scan();
        // m_at still stands on the refused value, so the newlines before it give its line.
        if (!reason.isEmpty())
            line = int(m_content.first(m_at).count('\n')) + 1;
        return reason;
    }

private:
    QString scan()
    {
        for (; m_at < m_content.size(); ++m_at) {
            const char c = m_content[m_at];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == ':')
                continue;
            if (c == ',') {
                // After a comma a string is a key only directly inside an object; in an array it
                // is a value.
                m_keyNext = !m_open.empty() && !m_open.back().array;
                continue;
            }
            if (c == ']' || c == '}') {
                if (m_open.empty())
                    return {};
                m_open.pop_back();
                continue;
            }
            if (c == '"' && m_keyNext) {
                if (!readKey())
                    return {};
                continue;
            }
            QString reason = value();
            if (!reason.isEmpty() || m_malformed)
                return reason;
        }
        return {};
    }

    // The member name at m_at; false when the text ends inside it.
    bool readKey()
    {
        const qsizetype end = stringEnd();
        if (end < 0)
            return false;
        m_dataKey = m_content.sliced(m_at + 1, end - m_at - 1) == QByteArrayView("data");
        m_keyNext = false;
        m_at = end;
        return true;
    }

    // Counts the value that starts at m_at and steps over it, or into it.
    QString value()
    {
        if (++m_values > MostTmjValues)
            return QStringLiteral("The file holds more than %1 JSON values; a Tessellon map has fewer than 10,000.")
                .arg(MostTmjValues);
        // Items are counted in every container, but only one marked as tiles is refused, at its
        // 289th item.
        if (!m_open.empty() && ++m_open.back().items > CellCount && m_open.back().tiles)
            return QStringLiteral("The tile layer holds more than the 288 cells of a Tessellon map.");
        // Taken and cleared at once, so the mark reaches just the value after the key: in
        // "data":[[1]] the inner array is not marked.
        const bool tiles = m_dataKey;
        m_dataKey = false;
        const char c = m_content[m_at];
        if (c == '[' || c == '{') {
            m_open.push_back({c == '[', c == '[' && tiles, 0});
            m_keyNext = c == '{';
            m_malformed = m_open.size() > DeepestNesting;
        } else if (c == '"') {
            const qsizetype end = stringEnd();
            m_malformed = end < 0;
            // This may be -1, but then m_malformed makes scan() return before the position is used
            // again.
            m_at = end;
        } else {
            // Stops on the last character of the value, as the loop in scan() moves on by one: for
            // "12," it ends on the 2, and the comma is seen next.
            while (m_at + 1 < m_content.size() && !QByteArrayView(",]} \t\r\n").contains(m_content[m_at + 1]))
                ++m_at;
        }
        return {};
    }

    // Where the string that starts at m_at ends, or -1.
    qsizetype stringEnd() const
    {
        for (qsizetype at = m_at + 1; at < m_content.size(); ++at) {
            // Steps over the escaped character, so \" does not end the string.
            if (m_content[at] == '\\')
                ++at;
            else if (m_content[at] == '"')
                return at;
        }
        return -1;
    }

    QByteArrayView m_content;
    qsizetype m_at = 0;
    std::vector<Container> m_open;
    qint64 m_values = 0;
    bool m_keyNext = false;
    bool m_dataKey = false;
    bool m_malformed = false;
};

} // namespace

QString OversizedTmj(QByteArrayView content, int &line)
{
    return TmjScan(content).run(line);
}
