#pragma once
// The explanation shown under the pointer for a piece of a script line: a known command or
// section header with the window its text comes from, a label the server knows or runs, and for a
// label reference how to jump to its definition. Rich text; empty where there is nothing to say.

#include "script/linereader.h"

#include <QString>

namespace script {
class Vocabulary;
}

// What the box says of a command word or section header: the reference's forms, explanation,
// example and note, and the catalogue's explanation with its window; empty for a word neither knows.
QString wordExplanation(const script::Vocabulary &vocabulary, QStringView word);

QString explanationOf(const script::Vocabulary *vocabulary, QStringView line, const script::LineReading &reading,
                      const script::Piece &piece);
