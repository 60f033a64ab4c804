#pragma once

#include <QString>

class QWidget;

namespace wbq::gui {

struct GuiContext;

// "Update": asks the update server for "update.xml" and compares its
// element "version" with the program's version text; a different version
// opens the download "WBQSetup.zip" in the browser.
class UpdateChecker {
public:
    explicit UpdateChecker(const GuiContext& context) : context_(context) {}
    void run();

    int timeoutMs = 20000;

private:
    const GuiContext& context_;
};

} // namespace wbq::gui
