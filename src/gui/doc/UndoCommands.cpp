/*
 * Undo and redo share one piece of code here: step() builds the command for either direction, and
 * its functions capture the flag back to choose the side of the history. Running a command goes
 * through Undo or Redo of the document's core, while its availability and its text are read from
 * the UndoHistory of the open connection. RegisterUndoCommands binds true to undo and false to
 * redo.
 */
#include "UndoCommands.h"

#include "GuiDocument.h"
#include "data/UndoHistory.h"
#include "frame/ChildFrame.h"
#include "frame/CommandHandlers.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/MessageBar.h"
#include "frame/WaitCursor.h"

#include <QStatusBar>

namespace wbq::gui {

namespace {

// Null without a document or without a connection, so callers test the pointer before they ask the
// history.
UndoHistory* historyOf(const CommandTarget& t) {
    Database* db = t.document ? t.document->core().connection() : nullptr;
    return db ? &db->history() : nullptr;
}

CommandHandler step(bool back) {
    return {[back](const CommandTarget& t) {
                std::optional<QString> name;
                {
                    // Held by this inner block only, so the wait cursor is gone before the note
                    // appears.
                    WaitCursor wait;
                    name = back ? t.document->core().Undo() : t.document->core().Redo();
                }
                // Without a name nothing was carried out that could be reported, and both bars
                // keep their text.
                if (!name)
                    return;
                const QString note = (back ? QStringLiteral("Rückgängig gemacht: %1")
                                           : QStringLiteral("Wiederholt: %1"))
                                         .arg(*name);
                // Without a frame the note still reaches the status bar below.
                if (t.document->frame())
                    t.document->frame()->messageBar()->showNote(note);
                // whole in the status bar, where the message bar has to shorten it
                t.mainFrame.statusBar()->showMessage(note, 8000);
            },
            [back](const CommandTarget& t) {
                const UndoHistory* h = historyOf(t);
                return h && (back ? h->canUndo() : h->canRedo());
            },
            [back](const CommandTarget& t) {
                const UndoHistory* h = historyOf(t);
                // Empty text without a step to take; a step named "X" gives "Rückgängig: X" or
                // "Wiederholen: X".
                if (!h || !(back ? h->canUndo() : h->canRedo()))
                    return QString();
                return back ? QStringLiteral("Rückgängig: %1").arg(h->undoName())
                            : QStringLiteral("Wiederholen: %1").arg(h->redoName());
            },
            // the steps are kept while the file is open: a reopened file starts anew
            [back](const CommandTarget&) {
                return back ? QStringLiteral("kein Schritt seit dem Öffnen der Datenbasis "
                                             "(frühere Schritte enden mit dem Schließen)")
                            : QStringLiteral("kein rückgängig gemachter Schritt");
            }};
}

} // namespace

void RegisterUndoCommands(CommandHandlers& handlers) {
    handlers.add(ID_EDIT_UNDO, step(true));
    handlers.add(ID_EDIT_REDO, step(false));
}

} // namespace wbq::gui
