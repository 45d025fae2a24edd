#pragma once
// A script's text as the script box takes it: capitals made small, and the line ends that are not
// "\r\n" noted by line, since the box turns every line end into a block and keeps its kind aside.
// Widget-free, so that a long script can be prepared away from the GUI thread, piece by piece.

#include <QByteArrayView>
#include <QString>

#include <vector>

// The line end that follows a block, as the script box keeps it in the block's user state. Qt starts
// every block at -1, which is "\r\n" too; a block that follows a "\n" or "\r" line is never left at
// -1 once an edit is over, so that there -1 marks a block that the edit in hand has just made.
enum LineEnd : int { Fresh = -1, CrLf = 0, Lf = 1, Cr = 2 };

struct OtherLineEnd {
    int line; // counted from the piece's first line
    LineEnd end;
};

struct ScriptPiece {
    QString text;
    std::vector<OtherLineEnd> otherEnds;
    int lineEnds = 0;        // how many line ends the text holds
    qint64 sourceBytes = 0;  // how many bytes of the file it was decoded from
};

// Makes `text` a piece: capitals made small, line ends noted.
ScriptPiece scriptPieceOf(QString text);

// How much of `bytes` ends with a whole line end that the bytes after it cannot change: up to the last
// "\n", or a lone "\r" followed by something else. Decoding stops there without splitting a GBK
// character or a "\r\n" (neither byte is ever part of a two-byte character). 0 when there is none.
qsizetype wholeLinesLength(QByteArrayView bytes);

// `text` with every line break ("\r\n", "\r", "\n", U+2028, U+2029) made "\r\n", as the box inserts
// a text, appended to `out`; returns how many characters it takes in the box's document, where a
// line break is one.
int withBoxLineEnds(QStringView text, QString &out);
// How many line breaks `text` holds, "\r\n" counting as one.
qsizetype lineBreakCount(QStringView text);
