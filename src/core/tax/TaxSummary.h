#pragma once

#include "TaxLines.h"
#include "data/Database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace wbq {

// The year's figures of one line of the return.
struct TaxLineSum {
    TaxLine line;
    int count = 0;          // the vouchers of the line, refunds among them
    qint64 cents = 0;       // their sum, refunds subtracted
    qint64 labourCents = 0; // § 35a: the labour costs that count
    qint64 creditCents = 0; // § 35a: the credit on them, cut at the cap
    bool capped = false;    // § 35a: the cap applies
};

// A voucher that needs the household's attention.
enum class TaxAttention {
    LabourMissing, // a voucher of § 35a without its labour share
    PaidCash,      // a voucher of § 35a paid from a cash box
};

struct TaxListedVoucher {
    TaxAttention reason = TaxAttention::LabourMissing;
    qint64 id = -1;
    QDate date;
    qint64 cents = 0; // the amount as booked
    QString kind;
    QString remark;
    QString code;
};

// The summary of one tax year: the lines of the year's catalogue that have
// vouchers, in its order, the vouchers to look at, and the notes.
struct TaxSummary {
    int year = 0;
    QList<TaxLineSum> lines;
    QList<TaxListedVoucher> listed;
    QStringList notes;
    QList<qint64> vouchers; // every voucher counted, by day

    const TaxLineSum* line(const QString& code) const;
    qint64 sectionCents(const QString& section) const;
};

// Adds up the vouchers booked in 'year' whose kind carries a line, except
// those left out: expenses add to an expense line, income kinds on it are
// refunds and subtract (and the other way round on a line of receipts). On a
// line of § 35a only the labour shares count, none of a voucher paid from a
// cash box ("Barkasse"); the credit is the line's rate of them, rounded to
// the cent and cut at its cap. Throws DbError.
TaxSummary LoadTaxSummary(Database& db, int year);

// The texts of the listed vouchers' reasons.
QString TaxAttentionText(TaxAttention reason);

// The page of the summary for the print template: per section its lines with
// count and sum, § 35a with labour costs, credit and cap, the vouchers to
// look at, the notes; figures in German notation, texts escaped.
QString TaxSummaryHtml(const TaxSummary& summary, const QString& currency);

// The lines of "wbq-cli tax": per line code, count, sum (decimal point, two
// places), § 35a lines with their labour costs and credit; then per listed
// voucher "fehlt" or "bar", its id, date (yyyy-MM-dd) and amount.
QList<QStringList> TaxSummaryRecords(const TaxSummary& summary);

// The summary as the rows of a sheet (the first row the column names): the
// lines, an empty row, the vouchers to look at, an empty row, the notes.
// Amounts as doubles, dates as dates.
QList<QVariantList> TaxSummarySheet(const TaxSummary& summary);

} // namespace wbq
