#pragma once

#include "data/Database.h"
#include "masterdata/Refusal.h"

#include <QList>
#include <QString>

#include <functional>

namespace wbq {

struct ImportRow;

// A rule of the statement import: a remark that holds 'text' (compared in
// German upper case, as the search does) gets the kind; a rule with an
// account serves only that account's statements.
struct ImportRule {
    qint64 id = 0;
    QString text;
    qint64 kindId = 0;
    QString kindName;
    int income = 0;
    qint64 accountId = 0; // 0: every account
    QString accountNumber;
};

inline constexpr int RuleTextLength = 50;

// Every rule whose kind (and account) still exists, by text. A file that
// has no rule table yet has no rules. Throws DbError.
QList<ImportRule> LoadImportRules(Database& db);
// Checks and stores a rule; refuses an empty or overlong text, a missing
// kind or account, a transfer kind and a second rule with the same text for
// the same accounts. Throws DbError.
SaveResult AddImportRule(Database& db, QString text, qint64 kindId, qint64 accountId);
void DeleteImportRule(Database& db, qint64 id);
// The kinds a rule can give (ID, name with its direction).
SqlQuery RuleKindChoiceQuery();

// Gives every row that has no kind yet the kind of the first rule that
// matches its remark and the direction of its amount (the account's own
// rules before the general ones, a longer text before a shorter). Returns
// the number of rows assigned.
int ApplyImportRules(const QList<ImportRule>& rules, qint64 accountId, QList<ImportRow>& rows);
// The same for the rows 'which' accepts; the others stay as they are.
int ApplyImportRules(const QList<ImportRule>& rules, qint64 accountId, QList<ImportRow>& rows,
                     const std::function<bool(const ImportRow&)>& which);

// The payees of rows whose kind was chosen by hand and that no rule covers
// yet, once each (at most RuleTextLength characters): what the import offers
// to remember after booking.
QList<ImportRule> ProposeImportRules(const QList<ImportRule>& rules, qint64 accountId,
                                     const QList<ImportRow>& bookedRows);

} // namespace wbq
