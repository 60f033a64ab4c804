/*
 * Turns prepared budget, history, balance and expense figures into Qt charts and hands each one to
 * a viewer. Each builder starts from the same styled empty chart, fills its series, sets up the
 * axes and connects the hover signals, so that the viewer can show a tooltip and, for budget bars,
 * remember which budget can be clicked. Series and axes are added to the chart before a series is
 * attached to an axis. Labels at data points come last, because showing a chart makes the viewer
 * forget the labels it had. No state is kept here between calls: what a hover handler needs later
 * is copied into it.
 */
#include "ChartBuilders.h"

#include "ChartViewer.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QDateTimeAxis>
#include <QHorizontalBarSeries>
#include <QHorizontalStackedBarSeries>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <algorithm>

namespace wbq::charts {

namespace {

// Reads the colour as 0xRRGGBB: 0x42AFFF gives red 66, green 175, blue 255. Opacity comes from
// alpha alone, and bits above the lower 24 are ignored.
QColor rgb(quint32 colour, int alpha = 255) {
    return QColor(int((colour >> 16) & 0xFF), int((colour >> 8) & 0xFF), int(colour & 0xFF), alpha);
}

// A chart on the light metal background of every chart of the program.
QChart* newChart(const QString& title = {}) {
    // The chart has no parent yet; it belongs to the viewer once the builder passes it to
    // showChart.
    auto* chart = new QChart;
    QLinearGradient metal(0, 0, 0, 1);
    // In object mode the coordinates run from 0 to 1 over the painted area, so the gradient goes
    // from top to bottom at any chart size.
    metal.setCoordinateMode(QGradient::ObjectMode);
    metal.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
    metal.setColorAt(1, QColor(0xD4, 0xD4, 0xD4));
    chart->setBackgroundBrush(metal);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::German, QLocale::Germany));
    // Hidden by default; ShowGroupTrend turns the legend on again for itself.
    chart->legend()->hide();
    if (!title.isEmpty()) {
        QFont font = chart->titleFont();
        font.setPointSize(13);
        font.setBold(true);
        chart->setTitleFont(font);
        chart->setTitle(ChartText(title));
    }
    return chart;
}

// A bar in a colour of its own: every bar is a set of its own in a stacked
// series, with its value at its category and 0 elsewhere.
QBarSet* ownBar(int index, int count, double value, const QColor& colour) {
    // With index 2, count 4 and value 50 the set holds 0, 0, 50, 0. A stacked series adds up all
    // sets at a category, so the zeros keep this bar from shifting the others, while a set of its
    // own lets each bar have its own colour.
    auto* set = new QBarSet(QString());
    for (int j = 0; j < count; ++j)
        *set << (j == index ? value : 0.0);
    set->setColor(colour);
    set->setBorderColor(colour.darker(130));
    return set;
}

// Connects one bar made by ownBar with the viewer. The index must be the one given to ownBar, as
// the set also has a zero entry at every other category and those must not raise the tooltip.
void hover(CChartViewer& viewer, QBarSet* set, int index, const QString& tooltip,
           const QVariant& parameter) {
    // The viewer is the context object, so the connection ends with the viewer as well as with the
    // set. Tooltip and parameter are copied, since the handler runs long after the builder has
    // returned.
    QObject::connect(set, &QBarSet::hovered, &viewer,
                     [&viewer, index, tooltip, parameter](bool on, int at) {
                         if (at == index)
                             viewer.hoverPoint(on ? tooltip : QString(), parameter);
                     });
}

// The months under a chart, small enough to be read whole.
QBarCategoryAxis* monthAxis(const QStringList& months) {
    auto* axis = new QBarCategoryAxis;
    // The labels must differ from each other: a category axis does not append a duplicate, and the
    // later months would then no longer stand under their bars.
    axis->append(months);
    axis->setTruncateLabels(false);
    QFont font = axis->labelsFont();
    font.setPointSize(7);
    axis->setLabelsFont(font);
    return axis;
}

// Keeps order and length, so that an entry's index still names the same category as the bar's
// index.
QStringList escaped(const QStringList& texts) {
    QStringList list;
    for (const QString& t : texts)
        list << ChartText(t);
    return list;
}

} // namespace

// Draws each budget as a set of its own in a stacked series, which allows a colour per bar. The
// same row mapping serves the bars, the hover check and the labels; changing it in one place alone
// would put texts on the wrong bars.
void ShowBudgetBars(CChartViewer& viewer, const QList<BudgetBar>& bars) {
    QChart* chart = newChart();
    auto* series = new QHorizontalStackedBarSeries;
    series->setBarWidth(0.8);
    const int n = int(bars.size());
    // categories count from the bottom: the first budget goes on top, the
    // balance to the bottom
    const auto row = [n](int i) { return n - 1 - i; };
    // The scale covers at least 100 percent, so small budgets do not fill the pane. With the
    // margin added below, a largest bar of 80 gives a range of 0 to 120, one of 250 gives 0 to
    // 300.
    double top = 100.0;
    QStringList labels;
    for (int i = 0; i < n; ++i)
        top = std::max(top, bars[i].percent);
    // Filled backwards to match row(): with three bars, bars[0] has row 2 and its label is the
    // last of the list.
    for (int i = n - 1; i >= 0; --i)
        labels << bars[i].label;
    for (int i = 0; i < n; ++i) {
        const BudgetBar& b = bars[i];
        // A budget without a value gets a bar of length 0, so its name keeps its row; the label
        // loop at the end leaves it out.
        QBarSet* set = ownBar(row(i), n, b.hasValue ? b.percent : 0.0, rgb(b.colour));
        series->append(set);
        hover(viewer, set, row(i), b.tooltip, QVariant(b.id));
    }
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(escaped(labels));
    QFont bold = names->labelsFont();
    bold.setBold(true);
    bold.setPointSize(8);
    names->setLabelsFont(bold);
    names->setGridLineVisible(false);
    names->setTruncateLabels(false);
    auto* values = new QValueAxis;
    values->setRange(0, top * 1.2);
    values->setVisible(false); // the value axis stays transparent
    chart->addAxis(names, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(names);
    series->attachAxis(values);
    viewer.showChart(chart);
    for (int i = 0; i < n; ++i) {
        if (!bars[i].hasValue)
            continue;
        // With top at 100, a bar of 40 gets its text centred at 20, while a bar of 12 gets it from
        // 12 onwards, where the bar ends.
        const double p = bars[i].percent;
        const QString text = GermanNumber(p, 1) + QLatin1Char('%');
        // inside a long bar, beside a short one
        if (p >= top * 0.3)
            viewer.addLabel(series, QPointF(p / 2, row(i)), text, true);
        else
            viewer.addLabel(series, QPointF(p, row(i)), text, true, Qt::AlignLeft);
    }
}

// Draws either one green or red bar per month for the difference, or the expenses as bars with the
// income or budget as a line mark. Values a and b of a month may each be missing; a missing one is
// drawn as 0 or left out, but the month keeps its place on the axis.
void ShowHistory(CChartViewer& viewer, const History& h, bool differences) {
    QChart* chart = newChart();
    const int n = int(h.months.size());
    QStringList labels;
    // Starting both at 0 keeps the zero line in the range, even if all values lie on one side of
    // it.
    double low = 0.0, high = 0.0;
    for (const HistoryMonth& m : h.months) {
        labels << m.label;
        // the scale of what is drawn: the differences alone, or both series
        const QList<std::optional<double>> drawn =
            differences ? QList<std::optional<double>>{m.difference()}
                        : QList<std::optional<double>>{m.a, m.b};
        for (const auto v : drawn)
            if (v) {
                low = std::min(low, *v);
                high = std::max(high, *v);
            }
    }
    // Looks at both values whatever the mode, so the title does not appear merely because no
    // difference can be formed.
    const bool empty = std::none_of(h.months.cbegin(), h.months.cend(),
                                    [](const HistoryMonth& m) { return m.a || m.b; });
    if (empty)
        chart->setTitle(QStringLiteral("keine Belege vorhanden"));
    auto* months = monthAxis(labels);
    // Low 0 and high 80 give 0 to 100; low -200 and high 500 give -220 to 550. The call to
    // applyNiceNumbers then rounds that range, so it has to follow setRange.
    auto* values = new QValueAxis;
    // at least 0 to 100, so that whole-number ticks never repeat ("1 1 0 0")
    values->setRange(std::min(low * 1.1, 0.0), std::max(high * 1.1, 100.0));
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->applyNiceNumbers();
    values->setTruncateLabels(false);
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    // A missing amount becomes an empty text, so a tooltip can still show the other one.
    const auto money = [](std::optional<double> v) { return v ? GermanNumber(*v, 2) : QString(); };

    // Collected while the bars are built and placed only after showChart, which would otherwise
    // drop them.
    QList<std::pair<QPointF, QString>> dataLabels;
    QAbstractBarSeries* bars = nullptr;
    if (differences) {
        auto* series = new QStackedBarSeries;
        for (int i = 0; i < n; ++i) {
            // A month without a difference gets a zero bar with neither tooltip nor label, which
            // keeps the index equal to the month.
            const auto d = h.months[i].difference();
            QBarSet* set = ownBar(i, n, d.value_or(0.0),
                                  d && *d < 0 ? QColor(0xFF, 0, 0) : QColor(0, 0xFF, 0));
            series->append(set);
            if (d) {
                hover(viewer, set, i,
                      QStringLiteral("Ausgaben: %1 / Budget: %2")
                          .arg(money(h.months[i].a), money(h.months[i].b)),
                      {});
                // Half the value is the middle of the bar, also below zero: a difference of -120
                // puts its text at -60.
                dataLabels.append({QPointF(i, *d / 2), GermanNumber(*d, 0)});
            }
        }
        bars = series;
    } else {
        auto* series = new QBarSeries;
        auto* set = new QBarSet(QStringLiteral("Ausgaben"));
        set->setColor(QColor(0x42, 0xAF, 0xFF, 170));
        set->setBorderColor(QColor(0x77, 0x77, 0x77));
        // All months go into one set here, as they share a colour; the position in the set is the
        // month's index, which the hover handler relies on.
        for (int i = 0; i < n; ++i) {
            const HistoryMonth& m = h.months[i];
            *set << m.a.value_or(0.0);
            if (m.a)
                dataLabels.append({QPointF(i, *m.a / 2), GermanNumber(*m.a, 0)});
        }
        // The history is copied into the handler, because the caller's reference need not outlive
        // this call. An index outside the list yields an empty month through value(), and so no
        // tooltip.
        QObject::connect(set, &QBarSet::hovered, &viewer, [&viewer, h, money](bool on, int i) {
            const HistoryMonth& m = h.months.value(i);
            viewer.hoverPoint(on && m.a ? QStringLiteral("Ausgaben: %1 / Differenz: %2")
                                              .arg(money(m.a), money(m.difference()))
                                        : QString(),
                              {});
        });
        series->append(set);
        series->setBarWidth(0.8);
        bars = series;
    }
    chart->addSeries(bars);
    bars->attachAxis(months);
    bars->attachAxis(values);
    if (!differences) {
        // the income or budget: a thick translucent mark across each month
        for (int i = 0; i < n; ++i) {
            const HistoryMonth& m = h.months[i];
            if (!m.b)
                continue;
            // Category i is centred at x = i and a bar of width 0.8 reaches 0.4 to each side, so
            // the mark from i - 0.42 to i + 0.42 sticks out slightly at both ends.
            auto* mark = new QLineSeries;
            mark->append(i - 0.42, *m.b);
            mark->append(i + 0.42, *m.b);
            QPen pen(QColor(0x00, 0x47, 0xAC, 170));
            pen.setWidth(5);
            mark->setPen(pen);
            chart->addSeries(mark);
            mark->attachAxis(months);
            mark->attachAxis(values);
            const QString tip =
                QStringLiteral("Budget %1 / Differenz: %2").arg(money(m.b), money(m.difference()));
            QObject::connect(mark, &QLineSeries::hovered, &viewer,
                             [&viewer, tip](const QPointF&, bool on) {
                                 viewer.hoverPoint(on ? tip : QString(), {});
                             });
        }
    }
    viewer.showChart(chart);
    for (const auto& [at, text] : dataLabels)
        viewer.addLabel(bars, at, text, true);
}

// Draws the past and the forecast as separate lines over a time axis, since one is solid and the
// other dashed. Amounts arrive in cents and days as dates; both are converted only for drawing.
void ShowBalanceCourse(CChartViewer& viewer, const BalanceCourse& course) {
    // the pane's caption names it: the chart keeps its height for the lines
    QChart* chart = newChart();
    // The time axis counts milliseconds since the epoch. Noon puts each point in the middle of its
    // day, inside an axis that runs from 0:00 of the first day to 23:59 of the last.
    const auto at = [](const QDate& day) {
        return double(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
    };
    const auto euros = [](qint64 cents) { return double(cents) / 100.0; };
    double low = 0.0, high = 0.0;
    auto* past = new QLineSeries;
    // The legend stays hidden in this chart; the names of the lines appear in their tooltips.
    past->setName(QStringLiteral("Kontostand"));
    for (const BalancePoint& p : course.past) {
        past->append(at(p.day), euros(p.cents));
        low = std::min(low, euros(p.cents));
        high = std::max(high, euros(p.cents));
    }
    QPen solid(QColor(0x00, 0x47, 0xAC));
    solid.setWidth(2);
    past->setPen(solid);
    // the forecast keeps its balance until the next day with a change
    auto* ahead = new QLineSeries;
    ahead->setName(QStringLiteral("Vorschau"));
    // Each change adds two points on its day, the old balance and then the new one. With 500 on
    // the 1st and 300 on the 10th the line runs through 500, 500 and 300, that is flat until the
    // 10th and then straight down.
    for (qsizetype i = 0; i < course.ahead.size(); ++i) {
        const BalancePoint& p = course.ahead[i];
        if (i > 0)
            ahead->append(at(p.day), euros(course.ahead[i - 1].cents));
        ahead->append(at(p.day), euros(p.cents));
        low = std::min(low, euros(p.cents));
        high = std::max(high, euros(p.cents));
    }
    // Without past points the axis begins at the first day of the forecast; value(0) gives a
    // default point if that list is empty too.
    const QDate first = course.past.isEmpty() ? course.ahead.value(0).day : course.past.first().day;
    const QDate last = course.ahead.isEmpty() ? first : course.until;
    // Carries the last forecast balance on to the end of the period, where no further change would
    // draw it.
    if (!course.ahead.isEmpty())
        ahead->append(at(last), euros(course.ahead.last().cents));
    QPen dashed(QColor(0x00, 0x47, 0xAC));
    dashed.setWidth(2);
    dashed.setStyle(Qt::DashLine);
    ahead->setPen(dashed);
    auto* days = new QDateTimeAxis;
    days->setFormat(QStringLiteral("MM.yyyy"));
    days->setRange(QDateTime(first, QTime(0, 0)), QDateTime(last, QTime(23, 59)));
    days->setTickCount(9);
    QFont small = days->labelsFont();
    small.setPointSize(7);
    days->setLabelsFont(small);
    days->setTruncateLabels(false);
    auto* values = new QValueAxis;
    // The threshold is part of the lower limit, so a negative one stays in view even if no balance
    // falls that far: -500 euros puts the limit at -550 or lower. A positive one changes nothing,
    // as low is at most 0.
    values->setRange(std::min(low * 1.1, euros(course.thresholdCents) * 1.1),
                     std::max(high * 1.1, 100.0));
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->applyNiceNumbers();
    values->setTruncateLabels(false);
    chart->addAxis(days, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    QList<QLineSeries*> lines{past, ahead};
    // The threshold line is drawn only if the forecast falls below it at some point.
    if (course.firstBelow) {
        // the line the forecast falls below
        auto* threshold = new QLineSeries;
        threshold->setName(QStringLiteral("Grenze"));
        threshold->append(at(first), euros(course.thresholdCents));
        threshold->append(at(last), euros(course.thresholdCents));
        QPen red(QColor(0xCC, 0, 0));
        red.setWidth(1);
        red.setStyle(Qt::DotLine);
        threshold->setPen(red);
        lines << threshold;
    }
    for (QLineSeries* line : lines) {
        chart->addSeries(line);
        line->attachAxis(days);
        line->attachAxis(values);
        const QString name = line->name();
        // The hovered point is a position on the line in chart values, so the date is worked out
        // from x, and between two days the tooltip names the day under the pointer.
        QObject::connect(
            line, &QLineSeries::hovered, &viewer, [&viewer, name](const QPointF& point, bool on) {
                viewer.hoverPoint(on ? QStringLiteral("%1 am %2: %3")
                                           .arg(name,
                                                QDateTime::fromMSecsSinceEpoch(qint64(point.x()))
                                                    .date()
                                                    .toString(QStringLiteral("dd.MM.yyyy")),
                                                GermanNumber(point.y(), 2))
                                     : QString(),
                                  {});
            });
    }
    viewer.showChart(chart);
}

// Expects the kinds sorted by falling amount, because the first three sectors are pulled out by
// position alone. If the total is 0, every percentage is shown as 0 and no sector gets a text
// beside it.
void ShowKindPie(CChartViewer& viewer, const QString& title, const QList<KindAmount>& kinds) {
    QChart* chart = newChart(title);
    auto* pie = new QPieSeries;
    double total = 0;
    for (const KindAmount& k : kinds)
        total += k.amount;
    // where the last text beside a sector stands (degrees from the top)
    double angle = 0, lastLabelled = -360;
    for (int i = 0; i < kinds.size(); ++i) {
        const KindAmount& k = kinds[i];
        const QString text = QStringLiteral("%1: %2 (%3%)")
                                 .arg(k.kind, GermanNumber(k.amount, 2),
                                      GermanNumber(total > 0 ? k.amount * 100 / total : 0, 1));
        QPieSlice* slice = pie->append(ChartText(text), k.amount);
        // the smallest sectors keep their text in the tooltip, not beside
        // them, and so does a small one whose text would lie on its
        // neighbour's (a line of text takes about nine degrees)
        const double span = total > 0 ? k.amount / total * 360 : 0;
        // Amounts of 96, 2 and 2 give sectors of 345.6, 7.2 and 7.2 degrees with middles at 172.8,
        // 349.2 and 356.4. The second is far enough from the first and gets its text; the third is
        // only 7.2 degrees further and keeps it in the tooltip. The angle moves on for unlabelled
        // sectors too, or later middles would be wrong.
        const double middle = angle + span / 2;
        angle += span;
        const bool room = span >= 9 || middle - lastLabelled >= 9;
        const bool labelled = total > 0 && k.amount / total >= 0.015 && room;
        if (labelled)
            lastLabelled = middle;
        slice->setLabelVisible(labelled);
        slice->setBorderColor(Qt::white);
        if (i < 3) // the three largest expenses stand out
            slice->setExploded(true);
        // The tooltip gets the plain text, while the label of the sector went through ChartText.
        QObject::connect(slice, &QPieSlice::hovered, &viewer, [&viewer, text](bool on) {
            viewer.hoverPoint(on ? text : QString(), {});
        });
    }
    pie->setPieSize(0.6);
    chart->addSeries(pie);
    chart->setDropShadowEnabled(true);
    viewer.showChart(chart);
}

// Draws all kinds as one set in the order given. Categories count from the bottom, so the first
// kind is the lowest bar; unlike ShowBudgetBars, nothing is reversed.
void ShowKindBars(CChartViewer& viewer, const QString& title, const QList<KindAmount>& kinds) {
    QChart* chart = newChart(title);
    auto* series = new QHorizontalBarSeries;
    auto* set = new QBarSet(QString());
    QStringList names;
    // Starting high at 1 keeps the value axis from collapsing to an empty range when there are no
    // kinds or only zero amounts.
    double total = 0, high = 1;
    for (const KindAmount& k : kinds) {
        *set << k.amount;
        names << k.kind;
        total += k.amount;
        high = std::max(high, k.amount);
    }
    set->setColor(QColor(0x42, 0x7F, 0xC8));
    set->setBorderColor(QColor(0x2A, 0x55, 0x88));
    series->append(set);
    series->setBarWidth(0.7);
    chart->addSeries(series);
    auto* axis = new QBarCategoryAxis;
    axis->append(escaped(names));
    axis->setTruncateLabels(false);
    auto* values = new QValueAxis;
    values->setRange(0, high * 1.3); // room for the labels beside the bars
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->applyNiceNumbers();
    values->setTruncateLabels(false);
    chart->addAxis(axis, Qt::AlignLeft);
    chart->addAxis(values, Qt::AlignBottom);
    series->attachAxis(axis);
    series->attachAxis(values);
    // Names, texts and bars share one index, which both the tooltip and the labels use.
    QStringList texts;
    for (const KindAmount& k : kinds)
        texts << QStringLiteral("%1 (%2%)")
                     .arg(GermanNumber(k.amount, 2),
                          GermanNumber(total > 0 ? k.amount * 100 / total : 0, 1));
    QObject::connect(set, &QBarSet::hovered, &viewer, [&viewer, names, texts](bool on, int i) {
        viewer.hoverPoint(
            on ? QStringLiteral("%1: %2").arg(names.value(i), texts.value(i)) : QString(), {});
    });
    viewer.showChart(chart);
    for (int i = 0; i < kinds.size(); ++i)
        viewer.addLabel(series, QPointF(kinds[i].amount, i), texts[i], true, Qt::AlignLeft);
}

// Stacks one set per group, with months as categories. The values are read as
// values[group][month], so there must be a row for every group with an entry for every month, and
// at least one month, as the scale comes from the largest total.
void ShowGroupTrend(CChartViewer& viewer, const GroupTrend& t) {
    QChart* chart = newChart(t.title);
    chart->legend()->show();
    chart->legend()->setAlignment(Qt::AlignRight);
    // Stacking goes from the bottom up in the order of the groups, so reversed markers list the
    // topmost segment first.
    chart->legend()->setReverseMarkers(true);
    auto* series = new QStackedBarSeries;
    const int months = int(t.months.size());
    QList<double> totals(months, 0.0);
    for (int g = 0; g < t.groups.size(); ++g) {
        auto* set = new QBarSet(ChartText(t.groups[g]));
        for (int m = 0; m < months; ++m) {
            const double v = t.values[g][m].value_or(0.0);
            *set << v;
            totals[m] += v;
        }
        series->append(set);
    }
    // A loop of its own, because each handler copies the totals: connected in the loop above, it
    // would keep sums that lack the later groups.
    for (int g = 0; g < t.groups.size(); ++g) {
        const QString name = t.groups[g];
        const QList<std::optional<double>> values = t.values[g];
        QObject::connect(
            series->barSets().at(g), &QBarSet::hovered, &viewer,
            [&viewer, name, values, totals](bool on, int m) {
                const auto v = values.value(m);
                viewer.hoverPoint(
                    on && v ? QStringLiteral("%1: %2 (%3%)")
                                  .arg(name, GermanNumber(*v, 2),
                                       GermanNumber(totals[m] > 0 ? *v * 100 / totals[m] : 0, 1))
                            : QString(),
                    {});
            });
    }
    chart->addSeries(series);
    auto* axis = monthAxis(t.months);
    auto* values = new QValueAxis;
    // The lower bound of 1 gives a usable axis if all months are zero; the extra 12 percent leave
    // room for the total above the highest stack.
    values->setRange(0, std::max(1.0, *std::max_element(totals.begin(), totals.end()) * 1.12));
    values->setLabelFormat(QStringLiteral("%.0f"));
    values->applyNiceNumbers();
    values->setTruncateLabels(false);
    chart->addAxis(axis, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    series->attachAxis(axis);
    series->attachAxis(values);
    viewer.showChart(chart);
    for (int m = 0; m < months; ++m) {
        // The lower edge of the current segment. For 300, 20 and 180 the total is 500 and the
        // limit for a text is 40: 300 is labelled at 150, 20 gets none but still raises the base
        // to 320, and 180 is labelled at 410.
        double base = 0;
        for (int g = 0; g < t.groups.size(); ++g) {
            if (const auto v = t.values[g][m]; v && *v > 0) {
                if (*v >= totals[m] * 0.08) // room enough inside the segment
                    viewer.addLabel(series, QPointF(m, base + *v / 2), GermanNumber(*v, 0), false);
                base += *v;
            }
        }
        // Months without expenses get no total, so no "0" stands on the axis.
        if (totals[m] > 0)
            viewer.addLabel(series, QPointF(m, totals[m]), GermanNumber(totals[m], 0), true,
                            Qt::AlignTop);
    }
}

} // namespace wbq::charts
