#pragma once

#include <QSize>

class QWidget;

namespace wbq::gui {

// Sizes a top-level window to 'preferred' (none: its present size), never
// larger than the available area of its screen less the window manager's
// frame, and moves it so that it lies wholly within that area.
void FitToScreen(QWidget* window, QSize preferred = {});

// Puts the contents of 'window' (its layout with every widget in it) into a
// scroll area when the area of its screen is smaller than what the contents
// need at the least, so that no field or button lies out of reach. Returns
// whether it did.
bool ScrollWhenTooLarge(QWidget* window);

} // namespace wbq::gui
