#pragma once

namespace wbq::gui {

class CommandHandlers;

// "Abgleich…": the bank's balances beside the program's, for the account
// chosen in the document window.
void RegisterReconcileCommands(CommandHandlers& handlers);

} // namespace wbq::gui
