#pragma once

namespace wbq::gui {

class CommandHandlers;

// "Rückgängig" and "Wiederholen" of the active document.
void RegisterUndoCommands(CommandHandlers& handlers);

} // namespace wbq::gui
