#pragma once
// Walks the lines of a script text, whatever its line ends: "\r\n", a lone "\n" or a lone "\r"
// (the script box keeps all three). A final line end does not start a further, empty line.

#include <QStringView>

namespace script {

class LineCursor
{
public:
    explicit LineCursor(QStringView text) : m_text(text) {}

    // Moves to the next line; false once the text is used up.
    bool next()
    {
        if (m_next > m_text.size() || (m_next == m_text.size() && m_number > 0))
            return false;
        if (m_text.isEmpty())
            return false;
        const qsizetype start = m_next;
        qsizetype end = start;
        const char16_t *data = m_text.utf16();
        const qsizetype size = m_text.size();
        while (end < size && data[end] != u'\n' && data[end] != u'\r')
            ++end;
        m_line = m_text.sliced(start, end - start);
        if (end < size && data[end] == u'\r' && end + 1 < size && data[end + 1] == u'\n')
            m_next = end + 2;
        else
            m_next = end + 1;
        ++m_number;
        return true;
    }

    QStringView line() const { return m_line; }
    int number() const { return m_number; } // 1-based; 0 before the first next()

private:
    QStringView m_text;
    QStringView m_line;
    qsizetype m_next = 0;
    int m_number = 0;
};

// The number of the line that a character right after `text` would stand on.
inline int lineAfter(QStringView text)
{
    int line = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' || (text[i] == u'\r' && (i + 1 == text.size() || text[i + 1] != u'\n')))
            ++line;
    }
    return line;
}

} // namespace script
