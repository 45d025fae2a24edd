#include "script/labels.h"

#include "platform/asciitext.h"
#include "script/linereader.h"
#include "script/textlines.h"

namespace script {

QList<LabelDefinition> labelDefinitions(QStringView text)
{
    QList<LabelDefinition> found;
    LineCursor lines(text);
    while (lines.next()) {
        const QStringView line = lines.line();
        const LabelName name = labelNameIn(line);
        if (name.found())
            found.append({line.sliced(name.offset, name.length).toString(), lines.number()});
    }
    return found;
}

int findLabelDefinition(QStringView text, QStringView name)
{
    name = name.trimmed();
    LineCursor lines(text);
    while (lines.next()) {
        const QStringView line = lines.line();
        const LabelName found = labelNameIn(line);
        if (found.found() && sameIgnoringAsciiCase(line.sliced(found.offset, found.length), name))
            return lines.number();
    }
    return 0;
}

} // namespace script
