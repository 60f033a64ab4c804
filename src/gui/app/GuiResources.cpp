/*
 * Registers the resources through a global helper, since Q_INIT_RESOURCE cannot be used inside a
 * namespace.
 */
#include "GuiResources.h"

#include <QtGlobal>

static void initWbqResources() {
    Q_INIT_RESOURCE(wbq);
}

namespace wbq::gui {

void InitGuiResources() {
    initWbqResources();
}

} // namespace wbq::gui
