/*
 * Turns a context number into a local help page, falling back to the start page, and passes it to
 * showHelpPage if set, else to openUrl; with neither set the request is dropped.
 */
#include "GuiContext.h"

#include "app/AppCore.h"

#include <QFileInfo>

namespace wbq::gui {

QUrl GuiContext::helpUrl(int context) const {
    const QString dir = app.dataDir() + QLatin1String("help/");
    const QString page = dir + QString::number(context) + QLatin1String(".html");
    if (context > 0 && QFileInfo::exists(page))
        return QUrl::fromLocalFile(page);
    return QUrl::fromLocalFile(dir + QLatin1String("index.html"));
}

void GuiContext::showHelp(int context) const {
    if (showHelpPage)
        showHelpPage(helpUrl(context));
    else if (openUrl)
        openUrl(helpUrl(context));
}

} // namespace wbq::gui
