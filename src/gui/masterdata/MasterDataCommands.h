#pragma once

class QWidget;

namespace wbq {
class Database;
}

namespace wbq::gui {

class CommandHandlers;
struct GuiContext;

// The commands of this folder's windows and dialogs.
void RegisterMasterDataCommands(CommandHandlers& handlers);

// The standard kinds offered at a data file's first use.
void RunStandardKinds(const GuiContext& context, Database& db, QWidget* parent);

} // namespace wbq::gui
