#pragma once

#include "data/Database.h"

#include <QList>
#include <QString>

namespace wbq {

// One bar of the budget pane: a budget valid today, or the balance bar last.
struct BudgetBar {
    QString label;   // the short code; "Bilanz" for the balance
    QString tooltip; // "Budget: … / Betrag: …\r\nZeitraum: … - …"
    quint32 colour = 0; // 0xRRGGBB by the percentage
    double percent = 0; // one decimal for a budget, whole for the balance
    qint64 id = -1;     // the budget's ID; -1 for the balance
    bool hasValue = true; // the balance bar without income or expenses has none
};

inline constexpr quint32 BarGreen = 0x28B432;
inline constexpr quint32 BarYellow = 0xDCDC28;
inline constexpr quint32 BarRed = 0xCC0000;
// Green below 90 %, yellow from 90 to 100 %, red above.
quint32 BudgetColour(double percent);

// The bars of the budget pane: every budget whose period holds today (the
// clock's, through WBQ_NOW), ordered by short code, then the balance of all
// expenses against all income. Throws DbError.
QList<BudgetBar> LoadBudgetBars(Database& db);

// "colour name" of a bar colour for text output: green, yellow or red.
QString BudgetColourName(quint32 colour);

} // namespace wbq
