#pragma once
// The user's own choices for what the editor adds to the script box, remembered between runs
// (QSettings: a file under ~/.config on Linux, the registry on Windows). Nothing else of the
// program's behaviour is read from there.

#include <QByteArray>

namespace editorsettings {

bool colouring(); // on unless the user turned it off
void setColouring(bool on);

// Where the 命令大全 window was left (QWidget::saveGeometry); empty before it was first closed.
QByteArray referenceWindowPlace();
void setReferenceWindowPlace(const QByteArray &place);

} // namespace editorsettings
