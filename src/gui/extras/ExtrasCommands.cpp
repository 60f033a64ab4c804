/*
 * Registers the command that opens the Sudoku dialog. The dialog is modal and lives on the
 * handler's stack, gone once exec() returns.
 */
#include "ExtrasCommands.h"

#include "SudokuDlg.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"

namespace wbq::gui {

void RegisterExtrasCommands(CommandHandlers& handlers) {
    handlers.add(ID_SUDOKU, {[](const CommandTarget& t) {
                                CSudokuDlg dlg(t.context, t.dialogParent());
                                dlg.exec();
                            },
                            {}});
}

} // namespace wbq::gui
