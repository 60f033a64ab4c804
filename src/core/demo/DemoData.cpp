/*
 * Fills a data file with an invented household's finances, derived from three fixed tables and a
 * seeded random generator. The vouchers are first worked out in memory, fixed payments before
 * everyday ones, because both the database rows and the later budgets are computed from that one
 * list. Everything is then written in a single transaction: accounts, groups and kinds first,
 * since vouchers, budgets and standing orders refer to the ids these return. The tables are linked
 * by array position and by group name, so reordering or renaming their rows affects the code
 * further down.
 */
#include "DemoData.h"

#include "app/Clock.h"
#include "data/Conversions.h"
#include "data/Database.h"
#include "tax/TaxLines.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>

namespace wbq {

namespace {

// How a kind is paid: on a fixed day every month or year, or now and then.
enum class Rhythm { Monthly, Yearly, Variable };

// One kind of income or expense together with the pattern its vouchers follow. Which fields count
// depends on rhythm; those that do not apply are 0 in the table.
struct DemoKind {
    const char* name;
    // 1 for income, 0 for an expense; written unchanged to the INCOME columns and also used to
    // choose the account of an everyday voucher.
    int income;
    Rhythm rhythm;
    int day;       // Monthly, Yearly: the day of the month (31: the month's last)
    int month;     // Yearly: the month
    double amount; // Monthly, Yearly: the amount; Variable: the sum of a month
    int weight;    // Variable: relative frequency among the vouchers
    // Must equal a DemoGroup name exactly, as the group's id and budget are both found by this
    // text; nullptr leaves the kind without group and budget.
    const char* group;
    // The first entry must be set: fixed payments use it, and it replaces a nullptr drawn for an
    // everyday voucher. With two remarks given, the first therefore turns up about two times in
    // three.
    const char* remarks[3];
};

// Rows are addressed by position: the standing orders at the end of WriteDemoData name indexes 0,
// 3, 5 and 12, so a row inserted earlier means adjusting them.
const DemoKind Kinds[] = {
    {"Lohn / Gehalt", 1, Rhythm::Monthly, 28, 0, 2650, 0, nullptr, {"Gehalt", nullptr, nullptr}},
    {"Habenzinsen",
     1,
     Rhythm::Variable,
     0,
     0,
     6,
     1,
     nullptr,
     {"Zinsen Tagesgeld", "Zinsgutschrift", nullptr}},
    {"Steuerrückerstattung",
     1,
     Rhythm::Yearly,
     20,
     6,
     480,
     0,
     nullptr,
     {"Finanzamt", nullptr, nullptr}},
    {"Wohnung Miete", 0, Rhythm::Monthly, 1, 0, 800, 0, "Wohnen", {"Miete", nullptr, nullptr}},
    {"Wohnung Nebenkosten",
     0,
     Rhythm::Monthly,
     1,
     0,
     180,
     0,
     "Wohnen",
     {"Nebenkosten", nullptr, nullptr}},
    {"Wohnung Strom",
     0,
     Rhythm::Monthly,
     15,
     0,
     70,
     0,
     "Wohnen",
     {"Abschlag Strom", nullptr, nullptr}},
    {"Einkaufen Lebensmittel",
     0,
     Rhythm::Variable,
     0,
     0,
     520,
     30,
     "Lebenshaltung",
     {"Wochenmarkt", "Supermarkt", "Bäckerei"}},
    {"Einkaufen Bekleidung",
     0,
     Rhythm::Variable,
     0,
     0,
     70,
     4,
     "Lebenshaltung",
     {"Schuhe", "Jacke", "Kinderkleidung"}},
    {"Restaurant",
     0,
     Rhythm::Variable,
     0,
     0,
     90,
     6,
     "Freizeit",
     {"Pizzeria", "Café", "Essen mit Freunden"}},
    {"Ausgaben Freizeit",
     0,
     Rhythm::Variable,
     0,
     0,
     60,
     5,
     "Freizeit",
     {"Schwimmbad", "Kino", "Zoo"}},
    {"Urlaub Übernachung",
     0,
     Rhythm::Variable,
     0,
     0,
     60,
     1,
     "Freizeit",
     {"Hotel", "Ferienwohnung", nullptr}},
    {"KFZ Tanken", 0, Rhythm::Variable, 0, 0, 120, 8, "Auto", {"Tankstelle", "Diesel", nullptr}},
    {"KFZ Versicherung",
     0,
     Rhythm::Yearly,
     1,
     1,
     450,
     0,
     "Auto",
     {"Jahresbeitrag", nullptr, nullptr}},
    {"KFZ Reparatur",
     0,
     Rhythm::Variable,
     0,
     0,
     40,
     1,
     "Auto",
     {"Werkstatt", "Reifenwechsel", "TÜV"}},
    {"Versicherung Haftpflicht",
     0,
     Rhythm::Yearly,
     1,
     3,
     75,
     0,
     "Versicherungen",
     {"Jahresbeitrag", nullptr, nullptr}},
    {"Versicherung Hausrat",
     0,
     Rhythm::Yearly,
     1,
     4,
     95,
     0,
     "Versicherungen",
     {"Jahresbeitrag", nullptr, nullptr}},
    {"Telekomunikation Internet",
     0,
     Rhythm::Monthly,
     5,
     0,
     39.99,
     0,
     "Telekommunikation",
     {"DSL", nullptr, nullptr}},
    {"Telekomunikation Mobil",
     0,
     Rhythm::Monthly,
     10,
     0,
     19.99,
     0,
     "Telekommunikation",
     {"Handy", nullptr, nullptr}},
    {"Gesundheit Apotheke",
     0,
     Rhythm::Variable,
     0,
     0,
     25,
     3,
     nullptr,
     {"Apotheke", "Rezeptgebühr", nullptr}},
    {"Kontoführung",
     0,
     Rhythm::Monthly,
     31,
     0,
     4.95,
     0,
     nullptr,
     {"Kontoführungsgebühr", nullptr, nullptr}},
    {"Sonstiges", 0, Rhythm::Variable, 0, 0, 60, 4, nullptr, {"Geschenk", "Spende", "Porto"}},
};

struct DemoGroup {
    const char* name;
    const char* shortCode;
    // A factor on the yearly spending: at 1.04 a group that spends 12600 gets 13104, rounded to
    // 13100; below 1, as 0.95, the budget is smaller than the spending.
    double headroom; // the budget against what the group spends in its year
};

// Most groups keep within their budget; one is a little over.
const DemoGroup Groups[] = {
    {"Wohnen", "WOHN", 1.04}, {"Lebenshaltung", "LEBEN", 1.15}, {"Freizeit", "FREI", 1.3},
    {"Auto", "AUTO", 0.95},   {"Versicherungen", "VERS", 1.1},  {"Telekommunikation", "TELE", 1.2},
};

struct DemoAccount {
    const char* number;
    const char* bankCode;
    const char* remark;
};

// The order matters: index 0 takes the fixed payments and standing orders, index 1 most everyday
// income, and index 2 a fifth of the everyday expenses.
const DemoAccount Accounts[] = {
    {"1234567890", "37040044", "Girokonto"},
    {"9876543210", "37040044", "Tagesgeld"},
    {"5555000011", "50010517", "Kreditkarte"},
};

} // namespace

namespace {

// Shortens the day to the month's length, so day 31 gives 28 February 2023 or 30 April. The month
// must be 1 to 12.
QDate dayOf(int year, int month, int day) {
    const QDate first(year, month, 1);
    return QDate(year, month, std::min(day, first.daysInMonth()));
}

// A voucher to write.
struct Entry {
    QDate day;
    // Index into Kinds, and equally into kindIds and groupOfKind, which are built in the same
    // order.
    int kind;
    double amount;
    int account; // index into the accounts
    const char* remark;
};

} // namespace

// Only adds rows; it neither looks for nor clears existing ones. An exception before the commit
// leaves none of the demo rows behind.
void WriteDemoData(Database& db, const Clock& clock, const DemoOptions& options) {
    // One generator serves all draws, so adding, removing or moving a draw changes everything
    // drawn after it for the same seed.
    std::mt19937 rng(options.seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const QDate today = clock.today();
    const int years = std::max(1, options.years);
    // With one year and today 15 May 2024 the range starts on 16 May 2023, so it touches 13
    // calendar months, the first and last only in part.
    const QDate first = today.addYears(-years).addDays(1);

    // The fixed payments of each month and year, from the newest back, as
    // far as a third of the vouchers reach; the rest are the everyday ones,
    // spread over the same months.
    std::vector<Entry> entries;
    // A negative voucher count ends up as 0 here and again for the everyday vouchers.
    const int fixedLimit = std::max(0, options.vouchers / 3);
    QDate month(today.year(), today.month(), 1);
    QDate covered = month; // the first month with its fixed payments
    for (; month >= QDate(first.year(), first.month(), 1); month = month.addMonths(-1)) {
        std::vector<Entry> thisMonth;
        for (int k = 0; k < int(std::size(Kinds)); ++k) {
            const DemoKind& kind = Kinds[k];
            if (kind.rhythm == Rhythm::Variable ||
                (kind.rhythm == Rhythm::Yearly && kind.month != month.month()))
                continue;
            const QDate day = dayOf(month.year(), month.month(), kind.day);
            // Drops payments still ahead in the current month and those before the range in its
            // oldest month.
            if (day > today || day < first)
                continue;
            // a little more each year, the same all year
            const double raise = std::pow(1.02, today.year() - month.year());
            // Amounts in the table are this year's; older ones are divided by 1.02 per year, so a
            // rent of 800 was 784.31 last year.
            thisMonth.push_back({day, k, RoundCents(kind.amount / raise), 0, kind.remarks[0]});
        }
        // A month goes in whole or not at all, and the first that does not fit ends the search, so
        // the covered months have no gap. With a limit of 10, a current month of 5 payments fits,
        // but the 7 or more of the month before would make at least 12.
        if (int(entries.size() + thisMonth.size()) > fixedLimit)
            break;
        entries.insert(entries.end(), thisMonth.begin(), thisMonth.end());
        covered = month;
    }
    // covered is the first of a month and may lie before the range, hence the later of the two.
    // Neither is after today, so span is at least 1 and pickDay has a valid range.
    const QDate from = std::max(first, covered);
    const qint64 span = from.daysTo(today) + 1;

    // the everyday vouchers: each kind's monthly sum shared among its vouchers
    std::vector<int> weights;
    int weightSum = 0;
    for (const DemoKind& k : Kinds) {
        // Fixed kinds keep a place with weight 0: they are never drawn, and the drawn number is
        // still an index into Kinds.
        weights.push_back(k.rhythm == Rhythm::Variable ? k.weight : 0);
        weightSum += weights.back();
    }
    // The fixed payments take at most a third, so both sorts together make exactly the requested
    // number.
    const int everyday = std::max(0, options.vouchers - int(entries.size()));
    // Counted as at least one month; otherwise a span of a few days would seem to hold very many
    // vouchers a month and shrink each amount.
    const double months = std::max(1.0, double(span) / 30.44);
    std::discrete_distribution<int> pickKind(weights.begin(), weights.end());
    std::uniform_int_distribution<qint64> pickDay(0, span - 1);
    std::uniform_int_distribution<int> pickRemark(0, 2);
    for (int i = 0; i < everyday; ++i) {
        const int k = pickKind(rng);
        const DemoKind& kind = Kinds[k];
        // Expected vouchers of this kind per month. With 630 everyday vouchers over 10 months and
        // weights summing to 63, groceries (weight 30) get 30 a month, averaging 520 / 30 = 17.33.
        // The minimum of 1 keeps a rare kind's average from exceeding its monthly sum.
        const double perMonth = std::max(1.0, everyday * double(kind.weight) / weightSum / months);
        const double mean = kind.amount / perMonth;
        // The factor runs from 0.4 to 1.6 and averages 1, so amounts vary while the monthly sum
        // holds roughly; no voucher is below 0.50.
        const double amount = std::max(0.5, RoundCents(mean * (0.4 + 1.2 * unit(rng))));
        const double roll = unit(rng);
        const int account = kind.income ? (roll < 0.9 ? 1 : 0) : (roll < 0.8 ? 0 : 2);
        const char* remark = kind.remarks[pickRemark(rng)];
        entries.push_back(
            {from.addDays(pickDay(rng)), k, amount, account, remark ? remark : kind.remarks[0]});
    }

    Transaction tx(db);

    QList<qint64> accountIds;
    for (const DemoAccount& a : Accounts)
        accountIds << db.appendRow(QStringLiteral("ACCOUNTS"),
                                   {{QStringLiteral("KTNR"), QString::fromUtf8(a.number)},
                                    {QStringLiteral("BLZ"), QString::fromUtf8(a.bankCode)},
                                    {QStringLiteral("REM"), QString::fromUtf8(a.remark)}});

    QHash<QString, qint64> groupIds;
    for (const DemoGroup& g : Groups)
        groupIds.insert(QString::fromUtf8(g.name),
                        db.appendRow(QStringLiteral("GRP"),
                                     {{QStringLiteral("GNAME"), QString::fromUtf8(g.name)},
                                      {QStringLiteral("REM"), QVariant()}}));

    // the household has mapped its kinds to the lines of its tax return
    const QHash<QString, QString> taxLines = {
        {QStringLiteral("Versicherung Haftpflicht"), QStringLiteral("VA-SONST")},
        {QStringLiteral("KFZ Versicherung"), QStringLiteral("VA-SONST")},
        {QStringLiteral("Kontoführung"), QStringLiteral("WK-KONTO")},
    };
    QList<qint64> kindIds;
    for (const DemoKind& k : Kinds) {
        const QString name = QString::fromUtf8(k.name);
        // Looked up by the kind's name, the household's own mapping first, then the standard one;
        // respelling a kind can therefore lose its tax line. An empty result is stored as NULL.
        const QString line = taxLines.value(name, StandardKindTaxLine(name));
        const qint64 id = db.appendRow(
            QStringLiteral("KIND"),
            {{QStringLiteral("KNAME"), name},
             {QStringLiteral("INCOME"), k.income},
             {QStringLiteral("REM"), QVariant()},
             {QStringLiteral("SYMBL"), 0},
             {QStringLiteral("TAXLINE"), line.isEmpty() ? QVariant() : QVariant(line)}});
        kindIds << id;
        if (k.group)
            db.appendRow(QStringLiteral("GRP2KIND"),
                         {{QStringLiteral("GRP_ID"), groupIds.value(QString::fromUtf8(k.group))},
                          {QStringLiteral("KIND_ID"), id}});
    }

    std::uniform_int_distribution<int> pickSecond(8 * 3600, 22 * 3600);
    const QString insert = QStringLiteral(
        "INSERT INTO VOUCHER (CREDAT, KIND_ID, ACCOUNT_ID, INCOME, BUDAT, AMOUNT, SPEZIAL, REM) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Entry& e : entries) {
        // Created on the booking day itself, at a random time from 8:00 to 22:00.
        const QDateTime created(e.day, QTime(0, 0).addSecs(pickSecond(rng)));
        db.ExecSql(insert,
                   {created, kindIds.at(e.kind), accountIds.at(e.account), Kinds[e.kind].income,
                    e.day, e.amount, unit(rng) < 0.02 ? 1 : 0, QString::fromUtf8(e.remark)});
    }

    // Budget years that end with the current month; each budget is what its
    // group spends in such a year (the current one reckoned to its end) with
    // the group's headroom, so that the current bars stand where a household
    // that keeps its budgets stands.
    const QDate end = dayOf(today.year(), today.month(), 31);
    const int groups = int(std::size(Groups));
    std::vector<int> groupOfKind;
    for (const DemoKind& k : Kinds) {
        int index = -1;
        for (int g = 0; g < groups; ++g)
            if (k.group && qstrcmp(k.group, Groups[g].name) == 0)
                index = g;
        // -1 marks a kind without a group, whose vouchers count towards no budget.
        groupOfKind.push_back(index);
    }
    // what each group spent in each budget year (0: the one ending this month)
    std::vector<double> spent(size_t(groups) * size_t(years), 0.0);
    const int thisMonth = today.year() * 12 + today.month();
    for (const Entry& e : entries) {
        // Whole years back, counted in months: in May 2024, June 2023 is 11 months back and gives
        // 0, while May 2023 is 12 back and gives 1. That oldest partial month can thus fall past
        // the last budget year, which the check on y below keeps out of the array.
        const int y = (thisMonth - (e.day.year() * 12 + e.day.month())) / 12;
        const int g = groupOfKind[size_t(e.kind)];
        if (g >= 0 && y < years)
            spent[size_t(g) * size_t(years) + size_t(y)] += e.amount;
    }
    for (int g = 0; g < groups; ++g) {
        const qint64 group = groupIds.value(QString::fromUtf8(Groups[g].name));
        for (int y = 0; y < years; ++y) {
            const QDate to = dayOf(end.year() - y, end.month(), 31);
            // Twelve full months: an end on 31 May 2024 gives a start on 1 June 2023.
            const QDate start = QDate(to.year(), to.month(), 1).addMonths(-11);
            // A budget year that ended before the first voucher gets no row, and the following
            // ones are older still.
            if (to < from)
                break;
            // the current year so far: its budget is for the whole year
            const double shareOfYear =
                double(start.daysTo(std::min(to, today)) + 1) / double(start.daysTo(to) + 1);
            // Past years have a share of 1. On 15 May 2024, 350 of the 366 days have gone, so the
            // spending is scaled up by 366 / 350.
            const double yearly = spent[size_t(g) * size_t(years) + size_t(y)] / shareOfYear;
            // Rounded to tens and never below 100, so a group without spending still gets a
            // budget.
            db.appendRow(QStringLiteral("BUDGET"),
                         {{QStringLiteral("GROUP_ID"), group},
                          {QStringLiteral("SC"), QString::fromUtf8(Groups[g].shortCode)},
                          {QStringLiteral("BFROM"), start},
                          {QStringLiteral("BTO"), to},
                          {QStringLiteral("BUDGET"),
                           std::max(100.0, std::round(yearly * Groups[g].headroom / 10) * 10)}});
        }
    }

    // Standing orders for the fixed payments, due next on their day: this
    // month when the day is still ahead
    struct Order {
        const char* name;
        int kind;
        int sequence; // 0 month, 3 year
    };
    // The second value is the row in Kinds that supplies day, month, amount and income flag.
    const Order orders[] = {
        {"Miete", 3, 0}, {"Gehalt", 0, 0}, {"Strom Abschlag", 5, 0}, {"KFZ-Versicherung", 12, 3}};
    for (const Order& o : orders) {
        const DemoKind& kind = Kinds[o.kind];
        QDate next = o.sequence == 3 ? dayOf(today.year(), kind.month, kind.day)
                                     : dayOf(today.year(), today.month(), kind.day);
        // A payment due today moves on to the next period, because the vouchers above already
        // include today's. The day is taken from the kind again, so one shortened by February
        // would return to its full length in March.
        if (next <= today)
            next = o.sequence == 3
                       ? dayOf(today.year() + 1, kind.month, kind.day)
                       : dayOf(next.addMonths(1).year(), next.addMonths(1).month(), kind.day);
        db.appendRow(QStringLiteral("CRON"),
                     {{QStringLiteral("CNAME"), QString::fromUtf8(o.name)},
                      {QStringLiteral("INCOME"), kind.income},
                      {QStringLiteral("KIND_ID"), kindIds.at(o.kind)},
                      {QStringLiteral("ACCOUNT_ID"), accountIds.at(0)},
                      {QStringLiteral("AMOUNT"), kind.amount},
                      {QStringLiteral("SEQUENZE"), o.sequence},
                      {QStringLiteral("CDAY"), kind.day},
                      {QStringLiteral("NEXT_EXEC"), next},
                      {QStringLiteral("ACTIVE"), 1},
                      {QStringLiteral("CMONTH"), o.sequence == 3 ? kind.month : 1}});
    }
    tx.commit();
}

} // namespace wbq
