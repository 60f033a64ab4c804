/*
 * Reads the tables of tax lines and flat amounts from the resources once and answers lookups on
 * them. LoadTaxCatalogue copies the rows that hold for one year into a TaxCatalogue, whose methods
 * search them in table order. The free functions on codes look across the rows of all years
 * instead. Pointers from find and flat point into the catalogue's own lists, so they last only as
 * long as it does and its lists stay unchanged.
 */
#include "TaxLines.h"

#include "data/HtmlResource.h"

#include <QHash>
#include <algorithm>

namespace wbq {

namespace {

// The rows of a table of the resources: tab-separated, '#' starts a comment.
QList<QStringList> tableRows(const QString& path) {
    QList<QStringList> rows;
    const auto bytes = LoadCoreResource(path);
    // A resource that can't be loaded looks like an empty table; no error is raised.
    if (!bytes)
        return rows;
    for (const QString& line : QString::fromUtf8(*bytes).split(QLatin1Char('\n'))) {
        // The '#' counts only as the first character. The line is split untrimmed, so empty cells
        // at its end still count as columns.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        rows << line.split(QLatin1Char('\t'));
    }
    return rows;
}

struct Tables {
    QList<std::pair<int, TaxLine>> lines;
    QList<std::pair<int, TaxFlat>> flats;
};

const Tables& tables() {
    // Built on the first call and shared afterwards. Rows with too few columns are dropped
    // silently.
    static const Tables t = [] {
        Tables result;
        for (const QStringList& r : tableRows(QStringLiteral(":/tax/tax-lines.tsv")))
            if (r.size() >= 7)
                result.lines.append(
                    {r[0].toInt(), TaxLine{r[1], r[2], r[3], r[4] == QLatin1String("E"),
                                           r[5].toInt(), r[6].toLongLong()}});
        for (const QStringList& r : tableRows(QStringLiteral(":/tax/tax-flats.tsv")))
            if (r.size() >= 5)
                result.flats.append({r[0].toInt(), TaxFlat{r[1], r[2], r[3].toLongLong(), r[4]}});
        return result;
    }();
    return t;
}

// The latest year up to 'year' that has rows, 0 for none.
template <typename Row> int yearOfRows(const QList<std::pair<int, Row>>& rows, int year) {
    // With rows for 2023 and 2025, the year 2024 gives 2023 and 2022 gives 0. The rows need not be
    // sorted.
    int best = 0;
    for (const auto& [y, row] : rows)
        if (y <= year && y > best)
            best = y;
    return best;
}

} // namespace

const TaxLine* TaxCatalogue::find(const QString& code) const {
    for (const TaxLine& l : lines)
        if (l.code == code)
            return &l;
    return nullptr;
}

QStringList TaxCatalogue::sections() const {
    QStringList result;
    for (const TaxLine& l : lines)
        if (!result.contains(l.section))
            result << l.section;
    return result;
}

const TaxFlat* TaxCatalogue::flat(const QString& section) const {
    // If a section has several flat amounts, the first one is found.
    for (const TaxFlat& f : flats)
        if (f.section == section)
            return &f;
    return nullptr;
}

TaxCatalogue LoadTaxCatalogue(int year) {
    TaxCatalogue c;
    c.year = year;
    const Tables& t = tables();
    // A year before the first rows gives 0, which skips the loop and leaves 'lines' empty.
    if (const int from = yearOfRows(t.lines, year))
        for (const auto& [y, line] : t.lines)
            if (y == from)
                c.lines << line;
    // each flat amount by its own latest year
    QHash<QString, std::pair<int, TaxFlat>> flats;
    // The hash has no fixed order, so this list keeps the order in which the keys were first met.
    QStringList order;
    for (const auto& [y, flat] : t.flats) {
        if (y > year)
            continue;
        const QString key = flat.section + QLatin1Char('\t') + flat.name;
        if (!flats.contains(key))
            order << key;
        if (!flats.contains(key) || flats[key].first < y)
            flats[key] = {y, flat};
    }
    for (const QString& key : order)
        c.flats << flats[key].second;
    return c;
}

QString CanonicalTaxCode(const QString& code) {
    const QString wanted = code.trimmed();
    for (const auto& [y, line] : tables().lines)
        if (line.code.compare(wanted, Qt::CaseInsensitive) == 0)
            return line.code;
    return {};
}

bool IsKnownTaxCode(const QString& code) {
    return std::any_of(tables().lines.cbegin(), tables().lines.cend(),
                       [&](const auto& row) { return row.second.code == code; });
}

bool IsLabourTaxCode(const QString& code) {
    // One year with a rate is enough, whatever the other years say.
    return std::any_of(tables().lines.cbegin(), tables().lines.cend(), [&](const auto& row) {
        return row.second.code == code && row.second.labour();
    });
}

QString StandardKindTaxLine(const QString& kindName) {
    static const QHash<QString, QString> lines = {
        {QStringLiteral("Gesundheit Apotheke"), QStringLiteral("AGB-KRANKHEIT")},
        {QStringLiteral("Gesundheit Arztkosten"), QStringLiteral("AGB-KRANKHEIT")},
        {QStringLiteral("Habenzinsen"), QStringLiteral("KAP-ZINSEN")},
        {QStringLiteral("Haus Instandhaltung"), QStringLiteral("35a-3")},
        {QStringLiteral("Wohnung Instandhaltung"), QStringLiteral("35a-3")},
    };
    return lines.value(kindName);
}

} // namespace wbq
