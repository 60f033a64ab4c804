#pragma once

#include "Refusal.h"
#include "data/Database.h"

namespace wbq {

struct KindInput {
    qint64 id = -1;  // -1 for a new kind
    QString name;    // at most 50 characters
    int income = -1; // -1 none chosen, 0 expense, 1 income
    QString remark;
    int symbol = 0;  // icon id, 0 for none
    QString taxLine; // the code of its line of the tax return, empty for none
};

enum KindField { KindName = 0 };

// "Bitte zuerst mind. ein Konto anlegen !!!" while the file has no account.
std::optional<Refusal> CheckKindsAvailable(Database& db);

// Checks and stores a kind: name and direction required, the name unique
// whatever its case (German letters too). Throws DbError.
SaveResult SaveKind(Database& db, const KindInput& input);
int KindSymbol(Database& db, qint64 id);
// The code of a kind's line of the tax return, empty for none.
QString KindTaxLine(Database& db, qint64 id);
// Gives the kind of this name (any case) its line ('code' empty or "none":
// no line). Refused for an unknown kind or code. Throws DbError.
std::optional<Refusal> SetKindTaxLine(Database& db, const QString& kindName, const QString& code);
// The message for a code that is no line of the catalogue.
QString UnknownTaxLineMessage(const QString& code);

// A kind used by vouchers (or, when none, by standing orders) cannot be
// deleted; otherwise it leaves its groups and is deleted, in one transaction.
std::optional<Refusal> DeleteKind(Database& db, qint64 id);

// The user's kinds (internal transfer kinds left out): Name, Bemerkung, INCOME, ID.
SqlQuery KindListQuery();
// ID and name of the user's kinds of one direction (0 expense, 1 income).
SqlQuery KindChoiceQuery(int income);
// Name, INCOME, ID for the kind picker.
SqlQuery KindPickerQuery();

} // namespace wbq
