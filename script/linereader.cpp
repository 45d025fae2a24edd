#include "script/linereader.h"

#include "platform/asciitext.h"
#include "script/jumpcommands.h"

#include <algorithm>
#include <array>

namespace script {
namespace {

struct HeaderWord {
    std::u16string_view word; // after the "#", small letters
    Header header;
    Section after;
};

constexpr std::array<HeaderWord, 6> kHeaderWords{{
    {u"if", Header::If, Section::Condition},
    {u"or", Header::Or, Section::Condition},
    {u"act", Header::Act, Section::Action},
    {u"say", Header::Say, Section::Say},
    {u"elseact", Header::ElseAct, Section::Action},
    {u"elsesay", Header::ElseSay, Section::Say},
}};

bool isAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

} // namespace

int closingParenthesis(QStringView text, qsizetype open)
{
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text[i] == u'(')
            ++depth;
        else if (text[i] == u')' && --depth == 0)
            return int(i);
    }
    return -1;
}

namespace {

// Reads one line; the pieces go to `out` in the order of the line.
class Reader
{
public:
    Reader(QStringView line, Detail detail, LineReading &out, int readTo)
        : m_s(line.utf16()), m_n(int(line.size())), m_readTo(std::min(readTo, m_n)), m_full(detail == Detail::Full),
          m_out(out)
    {
    }

    void read(Section before)
    {
        m_out.sectionAfter = before;
        int start = 0;
        while (start < m_n && m_s[start] <= u' ')
            ++start;
        if (start == m_n) {
            m_out.kind = LineKind::Blank;
            return;
        }
        const char16_t first = m_s[start];
        if (first == u';' || first == u'/') {
            m_out.kind = LineKind::Comment;
            add(PieceKind::Comment, start, trimmedEnd() - start);
            return;
        }
        if (first == u'[') {
            readLabelLine(start);
            return;
        }
        if (first == u'#') {
            readHashLine(start);
            return;
        }
        if ((first == u'{' || first == u'}') && isBraceLine(start)) {
            m_out.kind = LineKind::Brace;
            readTrailing(start + 1);
            return;
        }
        switch (before) {
        case Section::Say:
        case Section::Goods:
            m_out.kind = LineKind::Text;
            if (before == Section::Say)
                readText(start, m_n);
            return;
        case Section::Outside:
            if (first == u'(' || first == u'%' || first == u'+') {
                m_out.kind = LineKind::Setting;
                return;
            }
            [[fallthrough]];
        case Section::Condition:
        case Section::Action:
            if (first == u'<' && prefixDot(start, wordEnd(start)) < 0) { // a link or a variable: read it as text
                m_out.kind = LineKind::Text;
                readText(start, m_n);
                return;
            }
            readCommand(start);
            return;
        }
    }

private:
    void add(PieceKind kind, int offset, int length)
    {
        if (length > 0)
            m_out.pieces.append(Piece{kind, offset, length});
    }

    int trimmedEnd() const
    {
        int end = m_n;
        while (end > 0 && m_s[end - 1] <= u' ')
            --end;
        return end;
    }

    int skipBlanks(int i) const
    {
        while (i < m_n && m_s[i] <= u' ')
            ++i;
        return i;
    }

    // "{" or "}" alone (a comment may follow): the bounds of a block that #call takes. A line that
    // starts with a brace and goes on, "{<$NPCNAME>/FCOLOR=250}", is dialogue with markup.
    bool isBraceLine(int brace) const
    {
        const int next = skipBlanks(brace + 1);
        return next == m_n || m_s[next] == u';';
    }

    // The ">" before `end` that closes the "<" at `open`, counting the pairs nested inside; -1 when
    // none does.
    int closingAngle(int open, int end)
    {
        pairAnglesPast(open);
        qsizetype at = m_nextAngle; // asked in the order of the line, mostly
        if (at >= m_angles.size() || m_angles[at].open != open)
            at = std::lower_bound(m_angles.cbegin(), m_angles.cend(), open,
                                  [](const Angle &angle, int offset) { return angle.open < offset; })
                - m_angles.cbegin();
        if (at == m_angles.size() || m_angles[at].open != open)
            return -1;
        m_nextAngle = at + 1;
        const int close = m_angles[at].close;
        return close >= 0 && close < end ? close : -1;
    }

    // Pairs the "<" of the line with the ">" that close them, from the start of the line on, until
    // every "<" up to `offset` is closed or the line ends. One pass however often it is asked:
    // looking for the ">" from each "<" anew would take the square of the line's length on a line
    // of "<" left open.
    void pairAnglesPast(int offset)
    {
        for (; m_pairedUpTo < m_n && (m_pairedUpTo <= offset || !m_openAngles.isEmpty()); ++m_pairedUpTo) {
            const char16_t c = m_s[m_pairedUpTo];
            if (c == u'<') {
                m_openAngles.append(m_angles.size());
                m_angles.append({m_pairedUpTo, -1});
            } else if (c == u'>' && !m_openAngles.isEmpty()) {
                m_angles[m_openAngles.back()].close = m_pairedUpTo;
                m_openAngles.removeLast();
            }
        }
    }

    // Where a word of a command line ends: at a blank outside any "<...>".
    int wordEnd(int i) const
    {
        int depth = 0;
        for (; i < m_n; ++i) {
            const char16_t c = m_s[i];
            if (c == u'<')
                ++depth;
            else if (c == u'>' && depth > 0)
                --depth;
            else if (c <= u' ' && depth == 0)
                break;
        }
        return i;
    }

    // Anything after a header word, a label or a #call: a ";" comment or nothing we colour.
    void readTrailing(int i)
    {
        i = skipBlanks(i);
        if (i < m_n && m_s[i] == u';')
            add(PieceKind::Comment, i, trimmedEnd() - i);
    }

    void readLabelLine(int start)
    {
        const LabelName name = labelNameIn(QStringView(m_s, m_n));
        int close = start + 1;
        while (close < m_n && m_s[close] != u']')
            ++close;
        if (close < m_n && equalsAsciiNoCase(QStringView(m_s + start + 1, close - start - 1).trimmed(), u"goods")) {
            m_out.kind = LineKind::Goods;
            m_out.sectionAfter = Section::Goods;
            const int nameStart = skipBlanks(start + 1);
            add(PieceKind::Header, nameStart, 5);
            readTrailing(close + 1);
            return;
        }
        m_out.kind = LineKind::Label;
        m_out.sectionAfter = Section::Say;
        if (name.found())
            add(PieceKind::LabelDefinition, name.offset, name.length);
        if (close < m_n)
            readTrailing(close + 1);
    }

    void readHashLine(int start)
    {
        int end = start + 1;
        while (end < m_n && isAsciiLetter(m_s[end]))
            ++end;
        const QStringView word(m_s + start + 1, end - start - 1);
        for (const HeaderWord &known : kHeaderWords) {
            if (equalsAsciiNoCase(word, known.word)) {
                m_out.kind = LineKind::Header;
                m_out.header = known.header;
                m_out.sectionAfter = known.after;
                add(PieceKind::Header, start, end - start);
                readTrailing(end);
                return;
            }
        }
        add(PieceKind::Header, start, end - start);
        if (equalsAsciiNoCase(word, u"call")) {
            readCall(end);
            return;
        }
        // #include, #define, #sethome and the like: the server reads them before the labels.
        m_out.kind = LineKind::Directive;
        readArguments(end, -1);
    }

    // "#call [\dir\file.txt] @label": the server puts "#act" and "goto @label" in its place.
    void readCall(int i)
    {
        m_out.kind = LineKind::Call;
        m_out.sectionAfter = Section::Action;
        i = skipBlanks(i);
        if (i < m_n && m_s[i] == u'[') {
            int close = i + 1;
            while (close < m_n && m_s[close] != u']')
                ++close;
            int pathStart = skipBlanks(i + 1);
            int pathEnd = close;
            while (pathEnd > pathStart && m_s[pathEnd - 1] <= u' ')
                --pathEnd;
            add(PieceKind::FilePath, pathStart, pathEnd - pathStart);
            i = close < m_n ? close + 1 : m_n;
        }
        i = skipBlanks(i);
        if (i < m_n && m_s[i] != u';')
            i = readLabelWord(i);
        readTrailing(i);
    }

    // The "." that ends a prefix naming whom a command acts on: "H." (the hero), "M.", "HERO.", a
    // variable holding a player's name ("S99.", "<$STR(S99)>."); -1 when the word has none.
    int prefixDot(int start, int end, bool *isVariable = nullptr)
    {
        int i = start;
        bool variable = false;
        if (m_s[i] == u'<') {
            i = closingAngle(start, end) + 1;
            variable = i > start;
        } else {
            while (i < end && isAsciiLetter(m_s[i]))
                ++i;
            const QStringView letters(m_s + start, i - start);
            while (i < end && isDigit(m_s[i]))
                ++i;
            variable = i > start + letters.size() && !letters.isEmpty();
            if (!variable && !equalsAsciiNoCase(letters, u"h") && !equalsAsciiNoCase(letters, u"m")
                && !equalsAsciiNoCase(letters, u"hero"))
                return -1;
        }
        if (isVariable)
            *isVariable = variable;
        return i > start && i + 1 < end && m_s[i] == u'.' && isAsciiLetter(m_s[i + 1]) ? i : -1;
    }

    // The command word stands after "NOT" or "!" (a condition turned round) and a prefix "H.", "S99.", ...
    int commandWordStart(int start)
    {
        if (m_s[start] == u'!' && start + 1 < m_n && isAsciiLetter(m_s[start + 1]))
            ++start;
        int end = wordEnd(start);
        if (equalsAsciiNoCase(QStringView(m_s + start, end - start), u"not")) {
            const int next = skipBlanks(end);
            if (next < m_n && m_s[next] != u';') {
                start = next;
                end = wordEnd(start);
            }
        }
        bool variable = false;
        const int dot = prefixDot(start, end, &variable);
        if (dot < 0)
            return start;
        if (m_full && variable)
            add(PieceKind::Variable, start, dot - start);
        return dot + 1;
    }

    void readCommand(int start)
    {
        m_out.kind = LineKind::Command;
        start = commandWordStart(start);
        const int end = wordEnd(start);
        add(PieceKind::Command, start, end - start);
        const JumpCommand *jump = findJumpCommand(QStringView(m_s + start, end - start));
        readArguments(end, jump ? jump->labelArgument : -1);
    }

    // The words after a command; a word that starts with ";" begins a comment to the end of the
    // line (the server would take it for one more argument and ignore it).
    void readArguments(int i, int labelArgument)
    {
        if (!m_full && labelArgument < 0)
            return;
        for (int index = 0; m_full || index <= labelArgument; ++index) {
            i = skipBlanks(i);
            if (i >= m_readTo)
                return;
            if (m_s[i] == u';') {
                add(PieceKind::Comment, i, trimmedEnd() - i);
                return;
            }
            if (index == labelArgument) {
                i = readLabelWord(i);
                continue;
            }
            const int end = wordEnd(i);
            if (m_full)
                readArgument(i, end);
            i = end;
        }
    }

    void readArgument(int start, int end)
    {
        int i = start;
        if (m_s[i] == u'-' || m_s[i] == u'+')
            ++i;
        if (i < end && isDigit(m_s[i])) {
            while (i < end && isDigit(m_s[i]))
                ++i;
            if (i == end) {
                add(PieceKind::Number, start, end - start);
                return;
            }
        }
        // S$name, N$name: a named variable of one of the server's kinds.
        if (end - start > 2 && isAsciiLetter(m_s[start]) && m_s[start + 1] == u'$') {
            add(PieceKind::Variable, start, end - start);
            return;
        }
        readWithVariables(start, end, PieceKind::Argument);
    }

    // Text with "<$...>" and "%x" variables in it: the variables as Variable pieces, the rest as
    // `rest` pieces.
    void readWithVariables(int start, int end, PieceKind rest)
    {
        int plain = start;
        int i = start;
        while (i < end) {
            const char16_t c = m_s[i];
            int variableEnd = -1;
            if (c == u'<' && i + 1 < end && m_s[i + 1] == u'$') {
                const int close = closingAngle(i, end);
                if (close >= 0)
                    variableEnd = close + 1;
            } else if (c == u'%' && i + 1 < end && isAsciiLetter(m_s[i + 1])) {
                variableEnd = i + 1;
                while (variableEnd < end && isAsciiLetter(m_s[variableEnd]))
                    ++variableEnd;
            }
            if (variableEnd < 0) {
                ++i;
                continue;
            }
            add(rest, plain, i - plain);
            add(PieceKind::Variable, i, variableEnd - i);
            i = plain = variableEnd;
        }
        add(rest, plain, end - plain);
    }

    enum class LabelStops : quint8 { Word, Link };

    // A label that a command, a link or #call names, from `start`: its name, which ends at "(" or
    // "{" (or a blank in a command, a "," or "/" in a link), then its arguments "(...)" up to the
    // matching ")", commas and blanks included, and markup "{...}". Returns where it ends.
    int readLabel(int start, int end, LabelStops stops)
    {
        int i = start;
        for (int depth = 0; i < end; ++i) {
            const char16_t c = m_s[i];
            if (c == u'<')
                ++depth;
            else if (c == u'>' && depth > 0)
                --depth;
            else if (depth == 0
                     && (c == u'(' || c == u'{'
                         || (stops == LabelStops::Word ? c <= u' ' : (c == u',' || c == u'/'))))
                break;
        }
        add(PieceKind::LabelReference, start, i - start);
        if (i < end && m_s[i] == u'(') {
            const int close = closingParenthesis(QStringView(m_s, end), i);
            const int argumentsEnd = close < 0 ? end : close + 1;
            if (m_full)
                readWithVariables(i, argumentsEnd, PieceKind::Argument);
            i = argumentsEnd;
        }
        if (i < end && m_s[i] == u'{') {
            int close = i + 1;
            while (close < end && m_s[close] != u'}')
                ++close;
            const int markupEnd = close < end ? close + 1 : end;
            if (m_full)
                add(PieceKind::Markup, i, markupEnd - i);
            i = markupEnd;
        }
        return i;
    }

    // A label as a word of a command line or of #call; what follows it in the word is an argument.
    int readLabelWord(int start)
    {
        const int labelEnd = readLabel(start, m_n, LabelStops::Word);
        const int end = std::max(labelEnd, wordEnd(labelEnd));
        if (m_full && end > labelEnd)
            readArgument(labelEnd, end);
        return end;
    }

    // Dialogue: links <text/@label> (several a line; "<text/@label,more>" and "<text/@label/FCOLOR=n>"
    // too), colour markup <text/FCOLOR=n>, and variables <$NAME>. A "<" that no ">" closes on the
    // line is plain text.
    void readText(int i, int end)
    {
        const int startsBefore = std::min(end, m_readTo); // a link that starts before it is read whole
        while (i < startsBefore) {
            if (m_s[i] != u'<') {
                ++i;
                continue;
            }
            const int close = closingAngle(i, end);
            if (close < 0) {
                if (m_out.unclosedLink < 0 && opensLink(i, end))
                    m_out.unclosedLink = i;
                ++i;
                continue;
            }
            if (i + 1 < close && m_s[i + 1] == u'$') {
                if (m_full)
                    add(PieceKind::Variable, i, close + 1 - i);
            } else {
                readAngle(i + 1, close);
            }
            i = close + 1;
        }
    }

    // Whether the "<" at `open`, which no ">" closes, starts a link: a "/@" follows it, with no
    // other "<" before it than variables "<$...>".
    bool opensLink(int open, int end)
    {
        for (int i = open + 1; i + 1 < end; ++i) {
            if (m_s[i] == u'<') {
                const int close = m_s[i + 1] == u'$' ? closingAngle(i, end) : -1;
                if (close < 0)
                    return false;
                i = close;
            } else if (m_s[i] == u'/' && m_s[i + 1] == u'@') {
                return true;
            }
        }
        return false;
    }

    // The inside of "<...>" that is not a variable.
    void readAngle(int start, int end)
    {
        int depth = 0;
        int slash = -1;
        for (int i = start; i < end; ++i) {
            const char16_t c = m_s[i];
            if (c == u'<')
                ++depth;
            else if (c == u'>')
                --depth;
            else if (c == u'/' && depth == 0) {
                if (i + 1 < end && m_s[i + 1] == u'@') {
                    slash = i;
                    break;
                }
                if (slash < 0)
                    slash = i;
            }
        }
        if (slash < 0) {
            if (m_full)
                readWithVariables(start, end, PieceKind::LinkText);
            return;
        }
        if (m_full)
            readWithVariables(start, slash, PieceKind::LinkText);
        if (slash + 1 < end && m_s[slash + 1] == u'@') {
            // An arrow "->" in the text does not close the link: the player sees no link.
            if (m_s[end - 1] == u'-') {
                if (m_out.unclosedLink < 0)
                    m_out.unclosedLink = start - 1;
                --end;
            }
            // After the label, "," gives more to the server and "/" a colour, up to the ">".
            const int labelEnd = readLabel(slash + 1, end, LabelStops::Link);
            if (!m_full || labelEnd == end)
                return;
            if (m_s[labelEnd] == u'/')
                add(PieceKind::Markup, labelEnd, end - labelEnd);
            else
                readWithVariables(m_s[labelEnd] == u',' ? labelEnd + 1 : labelEnd, end, PieceKind::Argument);
            return;
        }
        if (m_full)
            add(PieceKind::Markup, slash, end - slash);
    }

    struct Angle {
        int open;
        int close; // -1: no ">" on the line closes it
    };

    const char16_t *m_s;
    int m_n;
    int m_readTo; // no dialogue link and no argument that starts here or later is read
    bool m_full;
    LineReading &m_out;
    // The "<" paired so far, in the order of the line, and the ones among them still open.
    QVarLengthArray<Angle, 16> m_angles;
    QVarLengthArray<qsizetype, 16> m_openAngles; // in m_angles, innermost last
    int m_pairedUpTo = 0;
    qsizetype m_nextAngle = 0;
};

} // namespace

LineReading readLine(QStringView line, Section before, Detail detail)
{
    LineReading reading;
    Reader(line, detail, reading, int(line.size())).read(before);
    return reading;
}

LineReading readLineStart(QStringView line, Section before, int columns)
{
    LineReading reading;
    Reader(line, Detail::Full, reading, columns).read(before);
    return reading;
}

std::optional<Section> sectionOpenedBy(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    if (i == line.size() || (line[i] != u'[' && line[i] != u'#'))
        return std::nullopt;
    const LineReading reading = readLine(line, Section::Outside, Detail::Labels);
    switch (reading.kind) {
    case LineKind::Label:
    case LineKind::Goods:
    case LineKind::Header:
    case LineKind::Call:
        return reading.sectionAfter;
    default:
        return std::nullopt;
    }
}

const Piece *pieceAt(const LineReading &reading, int column)
{
    const Piece *found = nullptr;
    for (const Piece &piece : reading.pieces) {
        if (piece.offset > column)
            break;
        if (column <= piece.offset + piece.length)
            found = &piece; // a later piece that starts at the column wins over one ending there
    }
    return found;
}

QStringView labelAsWritten(QStringView line, const Piece &reference)
{
    const qsizetype end = reference.offset + reference.length;
    if (end < line.size() && line[end] == u'(') {
        const int close = closingParenthesis(line, end);
        if (close > 0)
            return line.sliced(reference.offset, close + 1 - reference.offset);
    }
    return pieceText(line, reference);
}

LabelName labelNameIn(QStringView line)
{
    const char16_t *s = line.utf16();
    const int n = int(line.size());
    int i = 0;
    while (i < n && s[i] <= u' ')
        ++i;
    if (i == n || s[i] != u'[')
        return {};
    int start = i + 1;
    int close = start;
    while (close < n && s[close] != u']')
        ++close;
    if (close == n)
        return {};
    while (start < close && s[start] <= u' ')
        ++start;
    int end = close;
    while (end > start && s[end - 1] <= u' ')
        --end;
    const QStringView name(s + start, end - start);
    if (name.isEmpty() || equalsAsciiNoCase(name, u"goods"))
        return {};
    return {start, end - start};
}

} // namespace script
