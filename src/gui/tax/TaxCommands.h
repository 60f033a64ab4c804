#pragma once

namespace wbq::gui {

class CommandHandlers;

// "Steuerübersicht...": the year's figures for the income-tax return in a
// print window of the document window, saved also as workbook and ZIP.
void RegisterTaxCommands(CommandHandlers& handlers);

} // namespace wbq::gui
