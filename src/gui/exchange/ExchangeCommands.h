#pragma once

class QString;

namespace wbq::gui {

class CommandHandlers;
struct CommandTarget;

// The commands of this folder's windows and dialogs.
void RegisterExchangeCommands(CommandHandlers& handlers);

// The import of a bank statement file (CAMT, ZIP, MT940) into the target's
// document, as "Importieren" does it: also for a file dropped onto the window.
void ImportStatementFile(const CommandTarget& target, const QString& path);

} // namespace wbq::gui
