/*
 * Defines the command numbers, the route that says which part of the program runs a command, and
 * the table row that ties both to texts, keys and icon. The number is the link between all users:
 * the actions, the feature handlers and the main frame's dispatch look each other up by it.
 */
#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

namespace wbq::gui {

// The program's command numbers.
enum CommandId : int {
    // The numbers also name the saved shortcuts: a changed key for ID_SEARCH is stored under
    // "32795". Renumbering a command would leave such an entry without its command, or give its
    // key to another one. A number needs a row in commandTable() as well, since actions are made
    // from the rows.
    ID_FILE_NEW = 57600,
    ID_FILE_OPEN = 57601,
    ID_FILE_CLOSE = 57602,
    ID_FILE_PRINT_SETUP = 57606,
    ID_FILE_PRINT = 57607,
    ID_FILE_PRINT_PREVIEW = 57609,
    ID_FILE_MRU = 57616,
    ID_EDIT_UNDO = 57643,
    ID_EDIT_REDO = 57644,
    ID_APP_ABOUT = 57664,
    ID_APP_EXIT = 57665,
    ID_NEXT_PANE = 57680,
    ID_PREV_PANE = 57681,
    ID_VIEW_TOOLBAR = 59392,
    ID_VIEW_STATUS_BAR = 59393,
    ID_WINDOW_LIST = 35000,
    ID_CUSTOMIZE = 35001,
    ID_KIND = 32772,
    ID_KIND_GROUP = 32773,
    ID_KIND_TO_GROUP = 32774,
    ID_CRON = 32775,
    ID_INCOME = 32777,
    ID_EXPENSE = 32778,
    ID_EDIT = 32779,
    ID_DELETE = 32780,
    ID_CHANGE_PASSWORD = 32781,
    ID_REORGANIZE = 32782,
    ID_NAVI_DATE = 32784,
    ID_NAVI_KIND = 32785,
    ID_NAVI_GROUP = 32788,
    ID_REFRESH = 32789,
    ID_OPTIONS = 32790,
    ID_BACKUP = 32792,
    ID_SEARCH = 32795,
    ID_HELP = 32797,
    ID_MOVE_VOUCHERS = 32799,
    ID_EXPORT = 32800,
    ID_ACCOUNTS = 32801,
    ID_BUDGET = 32802,
    ID_COPY = 32803,
    ID_BUDGET_PANE = 32804,
    ID_IMPORT = 32811,
    ID_CHARTS = 32814,
    ID_SUDOKU = 32819,
    ID_TAB_CLOSE = 32824,
    ID_TAB_CLOSE_OTHERS = 32825,
    ID_HISTORY_PANE = 32826,
    ID_UPDATE = 32830,
    ID_DELETE_ALL = 32832,
    ID_VOUCHERS_OF_KIND = 32836,
    ID_CALENDAR = 32838,
    ID_TRANSFER = 32841,
    ID_IMPORT_RULES = 32850,
    ID_PROCESS_SPREAD = 32828,
    ID_PROCESS_CUMULATIVE = 32829,
    ID_PROCESS_DIFF = 32834,
    ID_PIVOT = 32837,
    ID_PROCESS_CURYEAR = 32843,
    ID_RIBBON_FOLD = 32860,
    ID_RECONCILE = 32861,
    ID_PROCESS_FORECAST = 32862,
    ID_TAX_SUMMARY = 32863,
    ID_SHOW_DOCUMENT = 32864,
    ID_ADD_DOCUMENT = 32865,
};

// Who handles a command.
enum class Route { App, Frame, Doc, Child, List, Navi };

// The texts are read as UTF-8 when the actions are made.
struct CommandInfo {
    int id;
    const char* text;    // menu text with '&'
    const char* tooltip; // the longer text
    const char* caption; // short caption under a ribbon button
    QKeySequence key;
    Route route;
    const char* icon;         // file name in the theme's icons, empty for none
    QKeySequence altKey = {}; // a second key that does the same
};

const QList<CommandInfo>& commandTable();
// Callers test the result for null before they use the row.
const CommandInfo* findCommand(int id);

} // namespace wbq::gui
