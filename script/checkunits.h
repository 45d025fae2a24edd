#pragma once
// Every check the checker makes, one row each: its kind, what it looks at (the unit that looks) and
// its message. A new check is a unit in the file of what it looks at, a row here, and a row of the
// fixture folder's table in tests/test_folder_checks.cpp. Where several units look at the same
// thing (a jump, a #call), the first row that finds a fault is the one reported.

#include "script/checker.h"
#include "script/checkkind.h"
#include "script/faultmessages.h"
#include "script/linechecks.h"
#include "script/listchecks.h"
#include "script/referencechecks.h"
#include "script/scriptchecks.h"

#include <array>
#include <initializer_list>
#include <variant>

namespace script {

// What a unit looks at, and how it tells what it finds.
struct LookAtFile { // the bytes of a file: where a zero byte stopped the reading
    void (*find)(qint64 zeroByte, int line, QList<Finding> &found);
};
struct LookAtLine {
    bool (*find)(const LineSight &sight, QStringList &words);
    quint16 lineKinds; // the kinds of line it looks at (onLines): it is not run on the others
};

constexpr quint16 onLines(std::initializer_list<LineKind> kinds)
{
    quint16 mask = 0;
    for (const LineKind kind : kinds)
        mask |= quint16(1u << unsigned(kind));
    return mask;
}
struct LookAtScript {
    void (*find)(const ScriptSight &sight, QList<Finding> &found);
};
struct LookAtCalledFile { // a whole script that #call takes blocks from
    void (*find)(const ScriptSight &sight, QList<Finding> &found);
};
struct LookAtReference { // a jump or link whose label is not where the server looks for it
    bool (*find)(const ReferenceSight &sight, QStringList &words);
};
struct LookAtCall {
    bool (*find)(const CallSight &sight, QStringList &words);
};
struct LookAtLists {
    void (*find)(const ServerLists &lists, QList<ListFinding> &found);
};

struct CheckUnit {
    CheckKind kind;
    std::variant<LookAtFile, LookAtLine, LookAtScript, LookAtCalledFile, LookAtReference, LookAtCall, LookAtLists>
        looksAt;
    const char16_t *message; // %1, %2, ... from the unit's words
};

void zeroByteFound(qint64 zeroByte, int line, QList<Finding> &found);

inline constexpr std::array kCheckUnits = std::to_array<CheckUnit>({
    {CheckKind::ZeroByte, LookAtFile{zeroByteFound}, messages::kZeroByte},
    {CheckKind::LabelTwice, LookAtScript{labelTwice}, messages::kDuplicateLabel},
    {CheckKind::ElseWithoutIf, LookAtScript{elseWithoutIf}, messages::kElseWithoutIf},
    {CheckKind::LinkReadAsLabel, LookAtLine{linkReadAsLabel, onLines({LineKind::Label})}, messages::kLinkReadAsLabel},
    {CheckKind::CommandInDialogue, LookAtLine{commandInDialogue, onLines({LineKind::Text})},
     messages::kCommandInDialogue},
    // The reader finds a link left open in dialogue only.
    {CheckKind::LinkNotClosed, LookAtLine{linkNotClosed, onLines({LineKind::Text})}, messages::kLinkNotClosed},
    {CheckKind::TextAfterHeader, LookAtLine{textAfterHeader, onLines({LineKind::Header})}, messages::kTextAfterHeader},
    {CheckKind::BraceNotClosed, LookAtCalledFile{braceNotClosed}, messages::kBraceNotClosed},
    {CheckKind::JumpWithoutAt, LookAtReference{jumpWithoutAt}, messages::kJumpWithoutAt},
    {CheckKind::JumpToOtherScript, LookAtReference{jumpToOtherScript}, messages::kJumpToOtherScript},
    {CheckKind::LinkToOtherScript, LookAtReference{linkToOtherScript}, messages::kLinkToOtherScript},
    {CheckKind::JumpToNowhere, LookAtReference{jumpToNowhere}, messages::kJumpToNowhere},
    {CheckKind::LinkToNowhere, LookAtReference{linkToNowhere}, messages::kLinkToNowhere},
    {CheckKind::CallOutsideServer, LookAtCall{callOutsideServer}, messages::kCallOutsideServer},
    {CheckKind::CallFileMissing, LookAtCall{callFileMissing}, messages::kCallFileMissing},
    {CheckKind::CallLabelMissing, LookAtCall{callLabelMissing}, messages::kCallLabelMissing},
    {CheckKind::NpcScriptMissing, LookAtLists{npcScriptMissing}, messages::kNpcScriptMissing},
    {CheckKind::MapLinkToNowhere, LookAtLists{mapLinkToNowhere}, messages::kMapLinkToNowhere},
    {CheckKind::MonsterMapUndefined, LookAtLists{monsterMapUndefined}, messages::kMonsterMapUndefined},
});

// One row for each kind, in the order of the kinds.
static_assert([] {
    for (size_t i = 0; i < kCheckUnits.size(); ++i)
        if (size_t(kCheckUnits[i].kind) != i)
            return false;
    return kCheckUnits.size() == size_t(CheckKind::MonsterMapUndefined) + 1;
}());

// The fault a unit's finding makes: its message with the words put in, once each.
Fault faultOf(CheckKind kind, int line, const QStringList &words);

// The fault of a jump or link whose label is not where the server looks: the first reference unit's.
Fault referenceFault(const ReferenceSight &sight, int line);

// The units that look at `T` (LookAtLine, ...), picked from the table once, when compiling: the
// line units run on every line of every file.
template <typename T>
struct UnitLooking {
    CheckKind kind;
    T unit;
};

template <typename T>
inline constexpr auto kUnitsLookingAt = [] {
    constexpr size_t count = [] {
        size_t n = 0;
        for (const CheckUnit &unit : kCheckUnits)
            n += std::holds_alternative<T>(unit.looksAt) ? 1 : 0;
        return n;
    }();
    std::array<UnitLooking<T>, count> units{};
    size_t i = 0;
    // std::get, not std::get_if: with the sanitizers on, GCC no longer takes a pointer's test against
    // null for a constant expression.
    for (const CheckUnit &unit : kCheckUnits)
        if (std::holds_alternative<T>(unit.looksAt))
            units[i++] = {unit.kind, std::get<T>(unit.looksAt)};
    return units;
}();

// Runs the units that look at `T` with `run(kind, unit)`, in the table's order; stops at the first
// for which `run` returns true.
template <typename T, typename Run>
void forEachUnit(Run &&run)
{
    for (const UnitLooking<T> &unit : kUnitsLookingAt<T>)
        if (run(unit.kind, unit.unit))
            return;
}

} // namespace script
