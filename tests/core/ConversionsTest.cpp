/*
 * Pins down the conversions between stored values and the text a German user sees or types:
 * variants, money, cents, dates, delimited fields and numbered HTML pages. Most tests walk a table
 * of inputs and expected results and stream the input into the assertion, so a failing row names
 * itself. Refused input is expected as an empty optional, apart from GetField, which answers with
 * an empty string. The tests share no state and can run in any order.
 */
#include "data/Conversions.h"
#include "QtPrinters.h"
#include "data/DateText.h"
#include "data/HtmlResource.h"
#include "data/TextUtil.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace wbq;

// An empty format picks the default text for the value's type, otherwise the format is applied
// printf-style, or strftime-style for a date. The width in "%05d" counts the sign, so -7 becomes
// -0007. A type without a conversion yields its type name, not its content.
TEST(ConversionsTest, VariantToString) {
    struct Case {
        QVariant value;
        QString format;
        QString expected;
    };
    const Case cases[] = {
        {QVariant(), {}, ""},
        {QVariant(QMetaType(QMetaType::QString)), {}, ""}, // a NULL text column
        {QVariant(42), {}, "42"},
        {QVariant(-7), "%05d", "-0007"},
        {QVariant(qlonglong(5000000000LL)), {}, "5000000000"},
        {QVariant(12.5), {}, "12.500000"},
        {QVariant(12.5), "%.2lf", "12.50"},
        {QVariant(1234.5), "%0.2f", "1234.50"},
        {QVariant(QDateTime(QDate(2009, 7, 3), QTime(0, 0))), {}, "03.07.2009 00:00:00"},
        {QVariant(QDateTime(QDate(2009, 7, 3), QTime(14, 5, 9))), "%Y%m%d", "20090703"},
        {QVariant(QStringLiteral("Übernachung")), {}, "Übernachung"},
        {QVariant(true), {}, "TRUE"},
        {QVariant(false), {}, "FALSE"},
        {QVariant(QByteArray("x")), {}, "QByteArray"},
        // a format that does not fit the value falls back to the default
        {QVariant(12.5), "%s", "12.500000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VariantToString(c.value, c.format), c.expected)
            << c.value.typeName() << " " << c.format.toStdString();
}

TEST(ConversionsTest, CurrencyIsFormattedAndParsedTheGermanWay) {
    // The expected texts need German separators, so a wrong locale stops the test here instead of
    // failing every line below.
    ASSERT_EQ(moneyLocale().language(), QLocale::German);
    EXPECT_EQ(FormatCurrency(1234.5), QStringLiteral("1.234,50 €"));
    EXPECT_EQ(FormatCurrency(-0.1), QStringLiteral("-0,10 €"));
    // In binary 0.1 + 0.2 is slightly more than 0.3; the two decimals must hide that.
    EXPECT_EQ(FormatCurrency(0.1 + 0.2), QStringLiteral("0,30 €"));

    struct Case {
        QString text;
        std::optional<double> amount;
    };
    // Grouping points, the euro sign and outer blanks are optional, and a third decimal survives:
    // 0,125 stays 0.125. Leftover characters refuse the whole text, so 12,3x is not read as 12,3,
    // and empty text is no amount rather than zero.
    const Case cases[] = {
        {"1.234,50 €", 1234.5}, {"1234,5", 1234.5}, {"-12,30", -12.3},     {"0,125", 0.125},
        {"  7 ", 7.0},          {"", std::nullopt}, {"abc", std::nullopt}, {"12,3x", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCurrency(c.text), c.amount) << c.text.toStdString();
    EXPECT_EQ(ParseCurrency(FormatCurrency(98765.43)), 98765.43);
}

TEST(ConversionsTest, RoundCents) {
    EXPECT_DOUBLE_EQ(RoundCents(0.1 + 0.2), 0.3);
    // The doubles nearest to 2.675 and 1.005 lie just below the half cent, so plain rounding of
    // the exact value would give 2.67 and -1.00. Halves go away from zero.
    EXPECT_DOUBLE_EQ(RoundCents(2.675), 2.68);
    EXPECT_DOUBLE_EQ(RoundCents(-1.005), -1.01);
}

TEST(TextUtilTest, FieldsAndCounts) {
    const QString line = QStringLiteral("a;b;;d");
    struct FieldCase {
        int n;
        QString expected;
    };
    // Fields count from 0. An index outside the line, negative or too large, gives the same empty
    // string as the empty field 2.
    const FieldCase fields[] = {{0, "a"}, {1, "b"}, {2, ""}, {3, "d"}, {4, ""}, {7, ""}, {-1, ""}};
    for (const FieldCase& c : fields)
        EXPECT_EQ(GetField(line, QLatin1Char(';'), c.n), c.expected) << c.n;
    // Quotes mean nothing to GetField: the line is cut at the first semicolon, inside the quotes.
    EXPECT_EQ(GetField(QStringLiteral("\"x;y\";z"), QLatin1Char(';'), 1), QStringLiteral("y\""));

    // The result is the number of parts, one more than the separators found: three semicolons give
    // 4, none gives 1, even for a null string.
    EXPECT_EQ(CountChar(line, QLatin1Char(';')), 4);
    EXPECT_EQ(CountChar(QStringLiteral("ohne"), QLatin1Char(';')), 1);
    EXPECT_EQ(CountChar(QString(), QLatin1Char(';')), 1);
    // Again parts, not hits, and hits do not overlap: "aa" fits twice into "aaaa", which makes 3.
    EXPECT_EQ(CountSubstring(QStringLiteral("aaaa"), QStringLiteral("aa")), 3);
    EXPECT_EQ(CountSubstring(QStringLiteral("x--y--z"), QStringLiteral("--")), 3);
}

TEST(HtmlResourceTest, LoadsPagesFromTheResources) {
    EXPECT_EQ(LoadHtmlResource(901), QStringLiteral("<html><body><p>Grüße</p></body></html>\n"));
    EXPECT_EQ(LoadHtmlResource(902), std::nullopt); // empty
    EXPECT_EQ(LoadHtmlResource(903), std::nullopt); // missing
}

TEST(DateTextTest, DatesAreReadAsGermansTypeThem) {
    // Fixed, because missing parts are filled from it: "7" takes its month and year, "0511" its
    // year. It also sets the century: 36 is read as 2036, ten years ahead, while 37 falls back to
    // 1937.
    const QDate today(2026, 12, 14);
    struct Case {
        const char* typed;
        QDate day; // invalid: refused
    };
    // Bare digits are split by their count, so eight, six, four or one can be read but five
    // cannot. Blanks inside the date are refused, one closing point is not.
    const Case cases[] = {
        {"05.11.2026", QDate(2026, 11, 5)},
        {"5.11.2025", QDate(2025, 11, 5)},
        {"24.06.2026", QDate(2026, 6, 24)},
        {"5.11.25", QDate(2025, 11, 5)},
        {"5.11.", QDate(2026, 11, 5)},
        {"5.11", QDate(2026, 11, 5)},
        {"5,11,25", QDate(2025, 11, 5)},
        {"5-11-2025", QDate(2025, 11, 5)},
        {" 5 . 11 . 25 ", {}},
        {"5/11/25", QDate(2025, 11, 5)},
        {"05112025", QDate(2025, 11, 5)},
        {"051125", QDate(2025, 11, 5)},
        {"0511", QDate(2026, 11, 5)},
        {"7", QDate(2026, 12, 7)},
        {"1.1.36", QDate(2036, 1, 1)},
        {"1.1.37", QDate(1937, 1, 1)},
        {"31.12.99", QDate(1999, 12, 31)},
        {"29.02.2024", QDate(2024, 2, 29)},
        {"29.02.2025", {}},
        {"32.1.2025", {}},
        {"1.13.2025", {}},
        {"1.1.202", {}},
        {"", {}},
        {"gestern", {}},
        {"1.1.2025.", QDate(2025, 1, 1)},
        {"1..2025", {}},
        {"12345", {}},
        {"1.1.2025 10:00", {}},
    };
    for (const Case& c : cases) {
        const auto read = ReadDate(QString::fromUtf8(c.typed), today);
        if (c.day.isValid())
            EXPECT_EQ(read, c.day) << c.typed;
        else
            EXPECT_FALSE(read) << c.typed;
    }
    EXPECT_EQ(DateText(QDate(2025, 11, 5)), QStringLiteral("05.11.2025"));
}

TEST(ConversionsTest, GermanCentsText) {
    // The amount is a whole number of cents, and the sign is the true minus U+2212, not the hyphen
    // that FormatCurrency writes.
    EXPECT_EQ(GermanCentsText(-125000), QStringLiteral("\u22121.250,00"));
    EXPECT_EQ(GermanCentsText(5), QStringLiteral("0,05"));
    // More cents than 32 bits can hold.
    EXPECT_EQ(GermanCentsText(123456789012), QStringLiteral("1.234.567.890,12"));
    EXPECT_EQ(GermanCentsText(0), QStringLiteral("0,00"));
}
