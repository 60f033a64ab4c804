#pragma once

#include <QIcon>
#include <QList>

namespace wbq::gui {

// The images of a kind's direction: index 0 expense (a red minus), index 1
// income (a green plus), so that a kind's INCOME value is its image index.
// Drawn in 16 and 32 pixels; also the pictures of "Ausgaben" and "Einnahme".
QList<QIcon> directionIcons();

} // namespace wbq::gui
