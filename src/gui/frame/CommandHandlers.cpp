/*
 * Supplies the parent for a command's dialogs and collects the handlers of the feature folders in
 * one CommandHandlers map, which the main frame fills once while it is being created.
 */
#include "CommandHandlers.h"

#include "ChildFrame.h"
#include "MainFrame.h"
#include "budget/BudgetCommands.h"
#include "calendar/CalendarCommands.h"
#include "dialogs/DialogCommands.h"
#include "doc/GuiDocument.h"
#include "doc/UndoCommands.h"
#include "documents/DocumentCommands.h"
#include "exchange/ExchangeCommands.h"
#include "extras/ExtrasCommands.h"
#include "masterdata/MasterDataCommands.h"
#include "navigation/NavigationCommands.h"
#include "reconcile/ReconcileCommands.h"
#include "standing/StandingCommands.h"
#include "tax/TaxCommands.h"
#include "vouchers/VoucherCommands.h"

namespace wbq::gui {

QWidget* CommandTarget::dialogParent() const {
    return document ? document->dialogParent() : &mainFrame;
}

// Has to run before the main frame first works out which commands are enabled, since a handler in
// the map counts there as work behind the command. CommandHandlers::add inserts by id, so of two
// handlers for the same id the later call in this list wins.
void RegisterFeatureCommands(CommandHandlers& handlers) {
    RegisterBudgetCommands(handlers);
    RegisterCalendarCommands(handlers);
    RegisterDialogCommands(handlers);
    RegisterUndoCommands(handlers);
    RegisterExchangeCommands(handlers);
    RegisterExtrasCommands(handlers);
    RegisterMasterDataCommands(handlers);
    RegisterNavigationCommands(handlers);
    RegisterReconcileCommands(handlers);
    RegisterStandingCommands(handlers);
    RegisterTaxCommands(handlers);
    RegisterDocumentCommands(handlers);
    RegisterVoucherCommands(handlers);
}

} // namespace wbq::gui
