#pragma once

namespace wbq::gui {

class CommandHandlers;

// The commands of this folder's windows and dialogs.
void RegisterCalendarCommands(CommandHandlers& handlers);

} // namespace wbq::gui
