/*
 * Holds the table of commands that the rest of the frame works from, and the lookup of one row by
 * its number. CommandRegistry walks the table once to build its actions, the main frame walks it
 * again whenever it enables or disables them, and a triggered command comes back through
 * findCommand() to learn its route. The order of the rows is therefore also the order of the
 * registry's ids and of the rows on the keyboard page of the customize dialog.
 */
#include "Commands.h"

namespace wbq::gui {

namespace {

// Key texts are read as Latin-1, which is enough for plain names such as "Ctrl+N" or "Shift+F6". A
// row without a key passes {} instead and gets an empty key sequence, so its action has no
// shortcut until the user gives it one.
QKeySequence key(const char* text) { return QKeySequence(QString::fromLatin1(text)); }

} // namespace

// The texts are UTF-8 literals, so a reader has to convert them with QString::fromUtf8(), as the
// registry and the main frame do; read as Latin-1, "Öffnen" would come out garbled. The route in a
// row decides what has to be open: Doc, Child, List and Navi commands stay disabled without a
// document, while App and Frame commands mostly do without one. An empty icon name leaves the
// action without a picture. A new row also needs work behind it, either a feature handler or a
// case in its route's target, or its action stays disabled.
const QList<CommandInfo>& commandTable() {
    // Built on the first call and kept until the program ends, so the reference returned here and
    // the pointers from findCommand() may be held on to. Being local to the function, it is also
    // ready for a caller that runs during static initialisation. It is const: what the user
    // changes, such as a key, lives in the QAction and the settings.
    static const QList<CommandInfo> table = {
        {ID_FILE_NEW, "&Neu", "Neue Datenbasis erstellen", "Neu", key("Ctrl+N"), Route::App,
         "document-new", true},
        {ID_FILE_OPEN, "&Öffnen...", "Vorhandene Datenbasis öffnen", "Öffnen", key("Ctrl+O"),
         Route::App, "document-open", true},
        {ID_FILE_CLOSE, "&Schließen", "Aktive Datenbasis schließen", "Schließen", {}, Route::Frame,
         "window-close", true},
        {ID_FILE_PRINT_SETUP, "Drucker&einstellungen...", "Drucker und Druckoptionen ändern",
         "Drucker", {}, Route::List, "printer", false},
        {ID_FILE_PRINT, "&Druck...", "Belegliste drucken", "Drucken", key("Ctrl+P"), Route::List,
         "document-print", false},
        {ID_FILE_PRINT_PREVIEW, "Druck&vorschau", "Ganze Seiten anzeigen", "Vorschau", {},
         Route::List, "document-print-preview", false},
        {ID_APP_ABOUT, "Über WBQ...", "Programminformationen, Versionsnummer und Copyright anzeigen",
         "Info", {}, Route::App, "help-about", true},
        {ID_APP_EXIT, "&Beenden", "Programm beenden", "Beenden", {}, Route::App, "system-log-out",
         true},
        {ID_NEXT_PANE, "Nächster Bereich", "Zum nächsten Fensterbereich wechseln", "Weiter",
         key("F6"), Route::Frame, "", true},
        {ID_PREV_PANE, "Vorheriger Bereich", "Zum vorherigen Fensterbereich wechseln", "Zurück",
         key("Shift+F6"), Route::Frame, "", true},
        {ID_VIEW_TOOLBAR, "&Toolbar", "Symbolleiste ein- oder ausblenden", "Toolbar", {},
         Route::Frame, "", true},
        {ID_VIEW_STATUS_BAR, "&Statusbar", "Statusleiste ein- oder ausblenden", "Statusbar", {},
         Route::Frame, "", true},
        {ID_WINDOW_LIST, "&Fensterliste", "Geöffnete Fenster verwalten", "Fensterliste", {},
         Route::Frame, "window-list", true},
        {ID_CUSTOMIZE, "&Anpassen...", "Schnellzugriffsleiste und Tastenkürzel anpassen",
         "Anpassen", {}, Route::Frame, "preferences-desktop-keyboard-shortcuts", true},
        {ID_REORGANIZE, "&Reorganisieren", "Datenbasis komprimieren", "Reorganisieren", {},
         Route::Frame, "reorganize", false},
        {ID_BACKUP, "Sicherungskopie", "Komprimierte Sicherungskopie im Programmverzeichnis anlegen",
         "Sicherung", {}, Route::Frame, "backup", false},
        {ID_OPTIONS, "&Optionen", "Programmoptionen einstellen", "Optionen", {}, Route::App,
         "preferences-system", true},
        {ID_SUDOKU, "&Sudoku", "Sudoku spielen", "Sudoku", {}, Route::Frame, "sudoku", false},
        {ID_UPDATE, "&Update", "Im Internet nach einer neueren Programmversion suchen", "Update",
         {}, Route::Frame, "system-software-update", true},
        {ID_HELP, "&Hilfe", "Hilfe zum Programm anzeigen", "Hilfe", key("F1"), Route::App,
         "help-browser", true},
        {ID_INCOME, "&Einnahme", "Einnahmebeleg hinzufügen", "Einnahme", key("Ctrl+E"), Route::Doc,
         "income", false},
        {ID_EXPENSE, "&Ausgaben", "Ausgabebeleg hinzufügen", "Ausgabe", key("Ctrl+A"), Route::Doc,
         "expense", false},
        {ID_EDIT, "&Bearbeiten", "Markierten Beleg bearbeiten", "Bearbeiten", {}, Route::List,
         "edit", false},
        {ID_COPY, "&Kopieren", "Markierten Beleg kopieren", "Kopieren", {}, Route::List,
         "edit-copy", false},
        {ID_SEARCH, "Suchen", "Belege suchen", "Suchen", key("Ctrl+S"), Route::Doc, "edit-find",
         false},
        {ID_DELETE, "&Löschen", "Markierte Belege löschen", "Löschen", {}, Route::List,
         "edit-delete", false},
        {ID_ACCOUNTS, "&Konten", "Konten verwalten", "Konten", key("Ctrl+K"), Route::Doc,
         "accounts", false},
        {ID_KIND, "&Belegarten", "Belegarten verwalten", "Belegarten", key("Ctrl+B"), Route::Doc,
         "kinds", false},
        {ID_KIND_GROUP, "Beleggruppen", "Beleggruppen verwalten", "Gruppen", key("Ctrl+G"),
         Route::Doc, "groups", false},
        {ID_KIND_TO_GROUP, "Gruppenzuordnung", "Belegarten den Beleggruppen zuordnen", "Zuordnung",
         {}, Route::Doc, "assign", false},
        {ID_CRON, "Daueraufträge", "Daueraufträge verwalten", "Daueraufträge", {}, Route::Doc,
         "standing-orders", false},
        {ID_BUDGET, "B&udget", "Budgets der Beleggruppen verwalten", "Budget", {}, Route::Doc,
         "budget", false},
        {ID_REFRESH, "&Aktualisieren", "Ansicht aktualisieren", "Aktualisieren", key("F5"),
         Route::List, "view-refresh", true},
        {ID_CALENDAR, "&Kalender", "Belege im Monatskalender anzeigen", "Kalender", {},
         Route::Child, "office-calendar", false},
        {ID_CHARTS, "G&rafik", "Belege als Grafik anzeigen", "Grafik", {}, Route::List, "charts",
         false},
        {ID_NAVI_DATE, "nach &Datum", "Navigation nach Datum", "Datum", {}, Route::Navi,
         "navi-date", false},
        {ID_NAVI_KIND, "nach Beleg&art", "Navigation nach Belegart", "Belegart", {}, Route::Navi,
         "navi-kind", false},
        {ID_NAVI_GROUP, "nach Beleg&gruppe", "Navigation nach Beleggruppe", "Beleggruppe", {},
         Route::Navi, "navi-group", false},
        {ID_BUDGET_PANE, "&Budgetfenster", "Budgetfenster ein- oder ausblenden", "Budgetfenster",
         {}, Route::Child, "budget-pane", true},
        {ID_HISTORY_PANE, "&Verlaufsfenster", "Verlaufsfenster ein- oder ausblenden",
         "Verlaufsfenster", {}, Route::Child, "history-pane", true},
        {ID_CHANGE_PASSWORD, "&Passwort ändern", "Passwort der Datenbasis ändern", "Passwort", {},
         Route::Doc, "password", true},
        {ID_EXPORT, "&Exportieren", "Belege oder die ganze Datenbasis exportieren", "Export", {},
         Route::Doc, "export", false},
        {ID_IMPORT, "&Importieren", "Belege aus einer CSV-Datei oder Datenbasis importieren",
         "Import", {}, Route::Doc, "import", false},
        {ID_MOVE_VOUCHERS, "&Belege verschieben",
         "Belege einer Belegart oder eines Kontos verschieben", "Verschieben", {}, Route::Doc,
         "move", false},
        {ID_TRANSFER, "&Kontentransfer", "Betrag von einem Konto auf ein anderes übertragen",
         "Transfer", {}, Route::Doc, "transfer", false},
        {ID_DELETE_ALL, "&Alle Löschen", "Alle Belege der Datenbasis löschen", "Alle löschen", {},
         Route::Doc, "delete-all", true},
        {ID_VOUCHERS_OF_KIND, "Belege zur Belegart", "Alle Belege der Belegart anzeigen",
         "Belegart", {}, Route::List, "", false},
        {ID_TAB_CLOSE, "Schließen", "Fenster schließen", "Schließen", {}, Route::Frame, "", true},
        {ID_TAB_CLOSE_OTHERS, "Alle anderen schließen", "Alle anderen Fenster schließen",
         "Andere schließen", {}, Route::Frame, "", true},
    };
    return table;
}

// Gives null for a number without a row, so callers test the result before they use it. For
// example, ID_FILE_MRU (57616) matches no row, the loop runs to its end and null comes back;
// CMainFrame::onCommand() then ignores the command.
const CommandInfo* findCommand(int id) {
    // A plain search from the top, which is cheap for a table of this size. Ids have to be unique:
    // with a number entered twice, this would find the first row while the registry's hash would
    // keep the action of the later one.
    for (const CommandInfo& c : commandTable())
        if (c.id == id)
            return &c;
    return nullptr;
}

} // namespace wbq::gui
