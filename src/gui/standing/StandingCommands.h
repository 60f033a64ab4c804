#pragma once

class QWidget;

namespace wbq {
class Database;
}

namespace wbq::gui {

class CommandHandlers;
struct GuiContext;

// The commands of this folder's windows and dialogs.
void RegisterStandingCommands(CommandHandlers& handlers);

// The dialog that posts the due standing orders while a data file opens;
// false when it could not start.
bool RunDueStandingOrders(const GuiContext& context, Database& db, QWidget* parent);

} // namespace wbq::gui
