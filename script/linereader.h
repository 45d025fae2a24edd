#pragma once
// Reads one line of an NPC or quest script into its pieces, each with its place in the line, the
// way the game server reads it: a line whose first character is "[" names a label, "#if" and its
// kin open a section, a line that starts with ";" or "/" is skipped, lines under "#if" and "#act"
// are commands, and lines of dialogue hold links "<text/@label>" and variables "<$NAME>". A label
// that a jump or a link names may take arguments and markup: "@label(a,b){FCOLOR=245}" names @label.
//
// What a line means depends on the section it stands in, so the caller hands in the section the
// previous line left (Section::Outside for the first line) and gets the one this line leaves.

#include <QStringView>
#include <QVarLengthArray>

#include <optional>

namespace script {

enum class Section : quint8 {
    Outside,   // before the first label: a merchant's settings, or commands not yet under a label
    Say,       // dialogue: after a label line, #say or #elsesay
    Condition, // after #if or #or
    Action,    // after #act, #elseact or #call
    Goods,     // after [goods]: a merchant's list of goods
};

enum class LineKind : quint8 {
    Blank,
    Comment,   // skipped by the server
    Label,     // "[@name]"; the name may be missing when "]" is
    Goods,     // "[goods]"
    Header,    // #if #or #act #say #elseact #elsesay
    Call,      // #call [file] @label
    Directive, // another "#" line (#include, #define, ...)
    Brace,     // "{" or "}": the bounds of a block that #call takes from a file
    Setting,   // a merchant's "(...)", "%n" or "+n" line before the first label
    Command,
    Text,      // dialogue, goods, or anything else
};

enum class Header : quint8 { None, If, Or, Act, Say, ElseAct, ElseSay };

enum class PieceKind : quint8 {
    Header,          // #if #or #act #say #elseact #elsesay #call, other "#" words, and "goods"
    LabelDefinition, // the name between "[" and "]"
    LabelReference,  // a label that a command, a link or #call names
    FilePath,        // the file between the brackets of #call
    Command,         // the first word of a command line
    Argument,
    Variable,        // <$NAME>, <$STR(S1)>, S$name, %s
    Number,
    LinkText,        // what the player clicks: the "text" of <text/@label>
    Markup,          // a colour after the text: the "/SCOLOR=250" of <text/SCOLOR=250>
    Comment,
};

struct Piece {
    PieceKind kind;
    int offset; // in the line
    int length;
};

struct LineReading {
    LineKind kind = LineKind::Blank;
    Header header = Header::None;
    Section sectionAfter = Section::Outside;
    QVarLengthArray<Piece, 12> pieces; // in the order of the line, never overlapping
    // The "<" of a link "<text/@label" that no ">" closes (an arrow "->" closes none); -1 when none.
    int unclosedLink = -1;
};

// How much of a line to read: everything (for colours), or only what the checks need — label
// lines, headers, #call, the command word and the labels that commands and links name.
enum class Detail : quint8 { Full, Labels };

LineReading readLine(QStringView line, Section before, Detail detail = Detail::Full);

// The pieces of the line that start before `columns`, the same as readLine's (a few that start
// later may follow them), without reading the rest of a line too long to read whole every time
// it is drawn.
LineReading readLineStart(QStringView line, Section before, int columns);

// The section a line opens whatever stood before it ("[@label]" opens dialogue, "#act" actions,
// "#call" actions, "[goods]" goods), or nothing for a line that leaves the section as it found it.
// What readLine(line, before).sectionAfter gives, without reading more than the line's start.
std::optional<Section> sectionOpenedBy(QStringView line);

// The piece at `column` of the line, a column just after a piece counting as in it (where the caret
// stands after typing a word); nullptr where no piece is.
const Piece *pieceAt(const LineReading &reading, int column);

inline QStringView pieceText(QStringView line, const Piece &piece)
{
    return line.sliced(piece.offset, piece.length);
}

// A label reference as written: its name and the arguments "(...)" that follow it, up to the
// matching ")" ("@购买盾牌(铂金盾牌,6400000)"), for messages; the name alone is what the server looks up.
QStringView labelAsWritten(QStringView line, const Piece &reference);

// The ")" that closes the "(" at `open` of `text`, counting the pairs nested inside; -1 when none does.
int closingParenthesis(QStringView text, qsizetype open);

// The characters the server takes off both ends of a line: blanks and control characters.
inline bool isBlank(QChar c) { return c.unicode() <= u' '; }

// The label a line defines, as offset and length in the line, when the line is a label line with
// a name; length -1 when it is not.
struct LabelName {
    int offset = 0;
    int length = -1;
    bool found() const { return length >= 0; }
};
LabelName labelNameIn(QStringView line);

} // namespace script
