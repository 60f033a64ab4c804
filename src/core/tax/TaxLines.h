#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace wbq {

// One line of the income-tax return that a kind can be mapped to.
struct TaxLine {
    QString code;        // "35a-3", "SA-KIST"
    QString section;     // "Sonderausgaben"
    QString name;        // "Kirchensteuer"
    bool income = false; // a line of receipts (interest); else of expenses
    int ratePercent = 0; // the credit on the labour costs (§ 35a), else 0
    qint64 capCents = 0; // the most the credit can be
    // a line of § 35a: only the labour share of its vouchers counts
    bool labour() const { return ratePercent > 0; }
};

// A flat amount of the law that applies where a section's sum is smaller
// (the Arbeitnehmer-Pauschbetrag for the work expenses).
struct TaxFlat {
    QString section;
    QString name;
    qint64 cents = 0;
    QString remark; // for whom it holds
};

// The catalogue of one tax year: the rows of the latest year up to it in the
// program's tables (a change of the law is a new year's rows). Lines in the
// order of the return, sections in the order of their first line.
struct TaxCatalogue {
    int year = 0;
    QList<TaxLine> lines;
    QList<TaxFlat> flats;

    const TaxLine* find(const QString& code) const;
    QStringList sections() const;
    const TaxFlat* flat(const QString& section) const;
};

TaxCatalogue LoadTaxCatalogue(int year);

// Whether a code is a line of any year's catalogue (case as written).
bool IsKnownTaxCode(const QString& code);
// The code as the catalogue writes it ("35A-3" -> "35a-3"); empty for none.
QString CanonicalTaxCode(const QString& code);
// Whether the code is a § 35a line in any year.
bool IsLabourTaxCode(const QString& code);

// The line a standard kind carries where it is unambiguous (the medical
// kinds, the interest received, the repairs of house and flat); empty for
// the others.
QString StandardKindTaxLine(const QString& kindName);

} // namespace wbq
