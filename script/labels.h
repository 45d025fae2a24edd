#pragma once
// The labels a whole script defines, for jumping to a label and for lists of labels.

#include <QList>
#include <QString>
#include <QStringView>

namespace script {

struct LabelDefinition {
    QString name; // as written between the brackets, e.g. "@main"
    int line;     // 1-based
};

// Every label line of `text` that names a label, in the order of the text ("[goods]" is none).
QList<LabelDefinition> labelDefinitions(QStringView text);

// The line (1-based) of the first definition of `name`, capitals A-Z ignored as the server ignores
// them; 0 when the text defines no such label.
int findLabelDefinition(QStringView text, QStringView name);

// The first "#call [file] @label" line of `text` that takes in `name` (capitals A-Z ignored).
struct CallOfLabel {
    int line = 0; // 1-based; 0 when no #call line takes the label in
    QString path; // as written between the brackets
};
CallOfLabel findCallOfLabel(QStringView text, QStringView name);

} // namespace script
