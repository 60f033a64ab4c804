/*
 * Binds the commands for the about box and the options to functions that run each dialog modally
 * on the stack, with the parent taken from the command's target.
 */
#include "DialogCommands.h"

#include "AboutDlg.h"
#include "OptionsDlg.h"
#include "data/DocumentHooks.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"

namespace wbq::gui {

void RegisterDialogCommands(CommandHandlers& handlers) {
    handlers.add(ID_APP_ABOUT, {[](const CommandTarget& t) {
                                   CAboutDlg dlg(t.context, t.dialogParent());
                                   dlg.exec();
                               },
                               {}});
    // COptionsDlg::accept() has already changed the options when exec() returns, so the refresh
    // reads the new values; cancelling, or having no active child window, skips it.
    handlers.add(ID_OPTIONS, {[](const CommandTarget& t) {
                                 COptionsDlg dlg(t.context, t.dialogParent());
                                 if (dlg.exec() == QDialog::Accepted)
                                     if (CChildFrame* child = t.mainFrame.activeChild())
                                         child->refresh(RefreshList); // display options take effect
                             },
                             {}});
}

} // namespace wbq::gui
