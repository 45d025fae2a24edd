#pragma once
// The commands whose argument is a label of the same NPC script. The server looks the label up in
// the script that runs the command, at once (goto) or after a delay in milliseconds (delaygoto,
// and delaycall, which the server runs through the same code).

#include "platform/asciitext.h"

#include <array>
#include <string_view>

namespace script {

struct JumpCommand {
    std::u16string_view word;  // small letters; the server ignores capitals
    int labelArgument;         // which argument names the label, 0 = the first after the word
};

inline constexpr std::array<JumpCommand, 3> kJumpCommands{{
    {u"goto", 0},
    {u"delaygoto", 1},
    {u"delaycall", 1},
}};

// The jump command `word` is (capitals ignored), or nullptr.
inline const JumpCommand *findJumpCommand(QStringView word)
{
    for (const JumpCommand &jump : kJumpCommands)
        if (equalsAsciiNoCase(word, jump.word))
            return &jump;
    return nullptr;
}

} // namespace script
