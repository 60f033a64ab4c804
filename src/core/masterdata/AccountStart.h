#pragma once

#include "Refusal.h"

#include <QDate>
#include <QString>
#include <optional>

namespace wbq {

class Database;

// What the program counts an account's balance from, and the overdraft limit
// ("Dispositionsrahmen") the forecast warns of; both optional.
struct AccountStart {
    std::optional<QDate> openingDay; // the balance at the start of this day
    qint64 openingCents = 0;
    std::optional<qint64> limitCents; // how far below zero the account may go
    bool hasOpening() const { return openingDay.has_value(); }
};

// The fields as typed: an empty amount and day mean no opening balance, an
// empty limit none.
struct AccountStartInput {
    QString openingText;
    QString openingDayText;
    QString limitText;
    QDate today; // for dates typed without their year
};

enum AccountStartField { AccountOpening = 2, AccountOpeningDay = 3, AccountLimit = 4 };

AccountStart LoadAccountStart(Database& db, qint64 account);

// Reads the typed fields; a refusal names the field.
std::optional<Refusal> ReadAccountStart(const AccountStartInput& input, AccountStart* start);

// Stores them (within the caller's step to take back). Throws DbError.
void StoreAccountStart(Database& db, qint64 account, const AccountStart& start);

// Sets the opening balance alone, as a step of its own ("Anfangsbestand
// übernommen"), keeping the limit. Throws DbError.
void SetOpeningBalance(Database& db, qint64 account, const QDate& day, qint64 cents);

} // namespace wbq
