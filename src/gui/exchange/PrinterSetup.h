#pragma once

class QPrinter;
class QWidget;

namespace wbq::gui {

// The printer and page chosen under "Druckereinstellungen...": every print
// and preview starts from them; they are kept in the user's settings
// (A4 upright on the system's printer until one is chosen).
void LoadPrinterSetup(QPrinter& printer);

// The platform's page set-up dialog; its choice is kept. False when cancelled.
bool RunPrinterSetup(QWidget* parent);

} // namespace wbq::gui
