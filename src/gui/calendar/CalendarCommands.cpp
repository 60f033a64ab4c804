/*
 * Registers the handler that opens the calendar window for the document window a command is aimed
 * at.
 */
#include "CalendarCommands.h"

#include "CalendarDlg.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"

namespace wbq::gui {

void RegisterCalendarCommands(CommandHandlers& handlers) {
    handlers.add(ID_CALENDAR, {[](const CommandTarget& t) {
                                  // one calendar per document window: a new one replaces the old
                                  if (QWidget* old = t.child->calendar())
                                      old->close();
                                  // Nothing here frees the dialog: it deletes itself on closing,
                                  // and the document window as its parent deletes it at the latest
                                  // with itself.
                                  auto* calendar =
                                      new CCalendarDlg(t.context, t.child->document(), t.child);
                                  calendar->show();
                              },
                              {}});
}

} // namespace wbq::gui
