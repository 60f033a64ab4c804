#pragma once

#include <QIcon>
#include <QList>
#include <QPair>
#include <QString>

namespace wbq::gui {

// An icon from picture files of known square sizes, read only when it is
// first drawn: the program's ninety command pictures are not decoded at
// start-up, only those a window shows. Files that do not exist are left out.
QIcon LazyFileIcon(const QList<QPair<int, QString>>& sizedFiles);

} // namespace wbq::gui
