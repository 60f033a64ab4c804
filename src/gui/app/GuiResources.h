#pragma once

namespace wbq::gui {

// Registers the program's built-in resources (start page, program icon);
// needed once because they live in a static library.
void InitGuiResources();

} // namespace wbq::gui
