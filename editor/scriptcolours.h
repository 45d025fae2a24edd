#pragma once
// The script box's colour for each kind of piece of a script line, chosen to read well on the box's
// pale background. Command words take theirs only when the program knows the word, so that a
// misspelt command stays black; arguments and dialogue keep the box's own text colour.

#include "script/linereader.h"

#include <QRgb>

#include <array>

struct PieceColour {
    script::PieceKind kind;
    QRgb colour;
};

inline constexpr std::array kPieceColours = std::to_array<PieceColour>({
    {script::PieceKind::Header, 0xc24e00},          // #if #act #say #call [goods]: orange
    {script::PieceKind::LabelDefinition, 0xb3261e}, // [@main]: red
    {script::PieceKind::LabelReference, 0x7b2fa8},  // goto @next, <.../@next>: purple
    {script::PieceKind::FilePath, 0x7b2fa8},        // #call [\file.txt]: as the label it names
    {script::PieceKind::Command, 0x1f55a8},         // a known command word: blue
    {script::PieceKind::Variable, 0xa8326e},        // <$USERNAME>, S$name, %s: plum
    {script::PieceKind::Number, 0x0d7d7d},          // 100: teal
    {script::PieceKind::LinkText, 0x1d6f42},        // the text of <text/@label>: green
    {script::PieceKind::Markup, 0xa0703c},          // /FCOLOR=250: tan
    {script::PieceKind::Comment, 0x8a8478},         // ;a comment, which the server skips: grey
});

// The chosen entry of the completion list and of the lists of labels and faults: the skin's
// selection colour, as in the text boxes.
inline constexpr QRgb kChosenEntryColour = 0xb5463b;
