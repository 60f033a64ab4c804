#include "DemoData.h"

#include "app/Clock.h"
#include "data/Conversions.h"
#include "data/Database.h"

#include <QHash>
#include <random>

namespace wbq {

namespace {

struct DemoKind {
    const char* name;
    int income;
    double minAmount;
    double maxAmount;
    int weight; // relative frequency among the vouchers
    const char* group;
    const char* remarks[3];
};

const DemoKind Kinds[] = {
    {"Lohn / Gehalt", 1, 2100, 2900, 6, nullptr, {"Gehalt", "Lohn", "Gehalt inkl. Zulage"}},
    {"Habenzinsen", 1, 0.5, 25, 1, nullptr, {"Zinsen Tagesgeld", "Zinsgutschrift", nullptr}},
    {"Steuerrückerstattung", 1, 150, 1200, 1, nullptr, {"Finanzamt", nullptr, nullptr}},
    {"Wohnung Miete", 0, 780, 820, 6, "Wohnen", {"Miete", "Miete inkl. Stellplatz", nullptr}},
    {"Wohnung Nebenkosten", 0, 120, 260, 3, "Wohnen", {"Nebenkosten", "Nachzahlung", nullptr}},
    {"Wohnung Strom", 0, 45, 95, 3, "Wohnen", {"Abschlag Strom", nullptr, nullptr}},
    {"Einkaufen Lebensmittel",
     0,
     8,
     140,
     30,
     "Lebenshaltung",
     {"Wochenmarkt", "Supermarkt", "Bäckerei"}},
    {"Einkaufen Bekleidung", 0, 15, 180, 4, "Lebenshaltung", {"Schuhe", "Jacke", "Kinderkleidung"}},
    {"Restaurant", 0, 12, 95, 6, "Freizeit", {"Pizzeria", "Café", "Essen mit Freunden"}},
    {"Ausgaben Freizeit", 0, 5, 80, 5, "Freizeit", {"Schwimmbad", "Kino", "Zoo"}},
    {"Urlaub Übernachung", 0, 60, 450, 1, "Freizeit", {"Hotel", "Ferienwohnung", nullptr}},
    {"KFZ Tanken", 0, 35, 85, 8, "Auto", {"Tankstelle", "Diesel", nullptr}},
    {"KFZ Versicherung", 0, 380, 520, 1, "Auto", {"Jahresbeitrag", nullptr, nullptr}},
    {"KFZ Reparatur", 0, 90, 900, 1, "Auto", {"Werkstatt", "Reifenwechsel", "TÜV"}},
    {"Versicherung Haftpflicht",
     0,
     60,
     90,
     1,
     "Versicherungen",
     {"Jahresbeitrag", nullptr, nullptr}},
    {"Versicherung Hausrat", 0, 70, 120, 1, "Versicherungen", {"Jahresbeitrag", nullptr, nullptr}},
    {"Telekomunikation Internet", 0, 30, 45, 3, "Telekommunikation", {"DSL", nullptr, nullptr}},
    {"Telekomunikation Mobil", 0, 10, 40, 3, "Telekommunikation", {"Handy", "Prepaid", nullptr}},
    {"Gesundheit Apotheke", 0, 4, 60, 3, nullptr, {"Apotheke", "Rezeptgebühr", nullptr}},
    {"Kontoführung", 0, 3, 9, 2, nullptr, {"Kontoführungsgebühr", nullptr, nullptr}},
    {"Sonstiges", 0, 2, 150, 4, nullptr, {"Geschenk", "Spende", "Porto"}},
};

struct DemoGroup {
    const char* name;
    const char* shortCode;
    double yearlyBudget;
};

const DemoGroup Groups[] = {
    {"Wohnen", "WOHN", 14000}, {"Lebenshaltung", "LEBEN", 7000}, {"Freizeit", "FREI", 2500},
    {"Auto", "AUTO", 3000},    {"Versicherungen", "VERS", 300},  {"Telekommunikation", "TELE", 800},
};

struct DemoAccount {
    const char* number;
    const char* bankCode;
    const char* remark;
};

const DemoAccount Accounts[] = {
    {"1234567890", "37040044", "Girokonto"},
    {"9876543210", "37040044", "Tagesgeld"},
    {"5555000011", "50010517", "Kreditkarte"},
};

} // namespace

void WriteDemoData(Database& db, const Clock& clock, const DemoOptions& options) {
    std::mt19937 rng(options.seed);
    const QDate today = clock.today();
    const QDate first = today.addYears(-std::max(1, options.years)).addDays(1);
    const qint64 span = first.daysTo(today) + 1;

    Transaction tx(db);

    QList<qint64> accountIds;
    for (const DemoAccount& a : Accounts)
        accountIds << db.appendRow(QStringLiteral("ACCOUNTS"),
                                   {{QStringLiteral("KTNR"), QString::fromUtf8(a.number)},
                                    {QStringLiteral("BLZ"), QString::fromUtf8(a.bankCode)},
                                    {QStringLiteral("REM"), QString::fromUtf8(a.remark)}});

    QHash<QString, qint64> groupIds;
    for (const DemoGroup& g : Groups) {
        const qint64 id = db.appendRow(QStringLiteral("GRP"),
                                       {{QStringLiteral("GNAME"), QString::fromUtf8(g.name)},
                                        {QStringLiteral("REM"), QVariant()}});
        groupIds.insert(QString::fromUtf8(g.name), id);
        for (int year = first.year(); year <= today.year(); ++year)
            db.appendRow(QStringLiteral("BUDGET"),
                         {{QStringLiteral("GROUP_ID"), id},
                          {QStringLiteral("SC"), QString::fromUtf8(g.shortCode)},
                          {QStringLiteral("BFROM"), QDate(year, 1, 1)},
                          {QStringLiteral("BTO"), QDate(year, 12, 31)},
                          {QStringLiteral("BUDGET"), g.yearlyBudget}});
    }

    QList<qint64> kindIds;
    std::vector<int> weights;
    for (const DemoKind& k : Kinds) {
        const qint64 id = db.appendRow(QStringLiteral("KIND"),
                                       {{QStringLiteral("KNAME"), QString::fromUtf8(k.name)},
                                        {QStringLiteral("INCOME"), k.income},
                                        {QStringLiteral("REM"), QVariant()},
                                        {QStringLiteral("SYMBL"), 0}});
        kindIds << id;
        weights.push_back(k.weight);
        if (k.group)
            db.appendRow(QStringLiteral("GRP2KIND"),
                         {{QStringLiteral("GRP_ID"), groupIds.value(QString::fromUtf8(k.group))},
                          {QStringLiteral("KIND_ID"), id}});
    }

    // Standing orders, next due after today.
    struct Order {
        const char* name;
        int kind;
        double amount;
        int sequence; // 0 month, 1 quarter, 2 half year, 3 year
        int day;
        int month;
    };
    const Order orders[] = {
        {"Miete", 3, 800, 0, 1, 1},
        {"Gehalt", 0, 2500, 0, 28, 1},
        {"Strom Abschlag", 5, 70, 0, 15, 1},
        {"KFZ-Versicherung", 12, 450, 3, 1, 1},
    };
    for (const Order& o : orders) {
        QDate next(today.year(), today.month(), 1);
        next = next.addMonths(1);
        if (o.sequence == 3)
            next = QDate(today.year() + 1, o.month, 1);
        next = QDate(next.year(), next.month(), std::min(o.day, next.daysInMonth()));
        db.appendRow(QStringLiteral("CRON"), {{QStringLiteral("CNAME"), QString::fromUtf8(o.name)},
                                              {QStringLiteral("INCOME"), Kinds[o.kind].income},
                                              {QStringLiteral("KIND_ID"), kindIds.at(o.kind)},
                                              {QStringLiteral("ACCOUNT_ID"), accountIds.at(0)},
                                              {QStringLiteral("AMOUNT"), o.amount},
                                              {QStringLiteral("SEQUENZE"), o.sequence},
                                              {QStringLiteral("CDAY"), o.day},
                                              {QStringLiteral("NEXT_EXEC"), next},
                                              {QStringLiteral("ACTIVE"), 1},
                                              {QStringLiteral("CMONTH"), o.month}});
    }

    std::discrete_distribution<int> pickKind(weights.begin(), weights.end());
    std::uniform_int_distribution<qint64> pickDay(0, span - 1);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> pickRemark(0, 2);
    std::uniform_int_distribution<int> pickSecond(8 * 3600, 22 * 3600);
    const QString insert = QStringLiteral(
        "INSERT INTO VOUCHER (CREDAT, KIND_ID, ACCOUNT_ID, INCOME, BUDAT, AMOUNT, SPEZIAL, REM) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (int i = 0; i < options.vouchers; ++i) {
        const int k = pickKind(rng);
        const DemoKind& kind = Kinds[k];
        const QDate day = first.addDays(pickDay(rng));
        const double amount =
            RoundCents(kind.minAmount + (kind.maxAmount - kind.minAmount) * unit(rng));
        const double accountRoll = unit(rng);
        const qint64 account = kind.income ? accountIds.at(accountRoll < 0.9 ? 0 : 1)
                                           : accountIds.at(accountRoll < 0.8 ? 0 : 2);
        const char* remark = kind.remarks[pickRemark(rng)];
        if (!remark)
            remark = kind.remarks[0];
        const QDateTime created(day, QTime(0, 0).addSecs(pickSecond(rng)));
        db.ExecSql(insert, {created, kindIds.at(k), account, kind.income, day, amount,
                            unit(rng) < 0.02 ? 1 : 0, QString::fromUtf8(remark)});
    }
    tx.commit();
}

} // namespace wbq
