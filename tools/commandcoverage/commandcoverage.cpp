// Counts the command lines of a server folder's scripts (every ".txt" under it, lines under #if
// and #act as the script reader reads them, the word after a prefix such as "not" or "s99.") and
// prints how many of them name a word that the command reference explains, then the words it
// does not explain, most frequent first, with the number of files that use each:
//
//     ./build/tools/commandcoverage/command_coverage ../shared/corpus
#include "app/scriptvocabulary.h"
#include "platform/asciitext.h"
#include "script/commandreference.h"
#include "script/linereader.h"
#include "script/scriptfile.h"
#include "script/textlines.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QHash>
#include <QSet>
#include <QTextStream>

#include <algorithm>

namespace {

struct WordUse {
    int lines = 0;
    QSet<QString> files;
};

void countFile(const QString &path, QHash<QString, WordUse> &uses)
{
    const script::ScriptFileText file = script::readScriptFile(path);
    if (!file.ok)
        return;
    script::Section section = script::Section::Outside;
    script::LineCursor lines(file.text);
    while (lines.next()) {
        const QStringView line = lines.line();
        const script::Section before = section;
        const script::LineReading reading = script::readLine(line, section, script::Detail::Labels);
        section = reading.sectionAfter;
        // Commands before the first label are a data list's lines, not a script's.
        if (reading.kind != script::LineKind::Command
            || (before != script::Section::Condition && before != script::Section::Action))
            continue;
        for (const script::Piece &piece : reading.pieces) {
            if (piece.kind != script::PieceKind::Command)
                continue;
            WordUse &use = uses[asciiLowered(script::pieceText(line, piece))];
            ++use.lines;
            use.files.insert(path);
            break;
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList folders = app.arguments().mid(1);
    if (folders.isEmpty()) {
        out << "usage: command_coverage FOLDER...\n";
        return 2;
    }
    QHash<QString, WordUse> uses;
    for (const QString &folder : folders) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
                countFile(path, uses);
        }
    }
    const script::Vocabulary vocabulary = programVocabulary();
    int all = 0, inReference = 0, known = 0;
    QList<QPair<QString, WordUse>> missing;
    for (auto it = uses.cbegin(); it != uses.cend(); ++it) {
        all += it->lines;
        if (script::findCommand(it.key()))
            inReference += it->lines;
        else
            missing.append({it.key(), it.value()});
        if (vocabulary.knows(it.key()))
            known += it->lines;
    }
    std::sort(missing.begin(), missing.end(), [](const auto &a, const auto &b) {
        return a.second.lines != b.second.lines ? a.second.lines > b.second.lines : a.first < b.first;
    });
    const auto share = [all](int n) { return all ? QString::number(100.0 * n / all, 'f', 1) : QStringLiteral("-"); };
    out << "command lines: " << all << ", distinct words: " << uses.size() << '\n';
    out << "explained by the reference (" << script::commandReference().size() << " words): " << inReference << " ("
        << share(inReference) << "%)\n";
    out << "known to the script box (reference and catalogue): " << known << " (" << share(known) << "%)\n";
    out << "words the reference does not explain: " << missing.size() << '\n';
    for (const auto &[word, use] : missing)
        out << "  " << word << "  " << use.lines << " lines, " << use.files.size() << " files\n";
    return 0;
}
