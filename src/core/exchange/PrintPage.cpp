#include "PrintPage.h"

#include "data/Conversions.h"
#include "data/HtmlResource.h"
#include "vouchers/VoucherList.h"

namespace wbq {

std::optional<PrintPageFrame> MakePrintPageFrame(const PrintPageInput& in) {
    auto page = LoadHtmlResource(172);
    if (!page)
        return std::nullopt;
    QString& p = *page;
    p.replace(QLatin1String("<APPLICATION>"), in.programPath.toHtmlEscaped());
    // the day first, as a German reader reads it
    p.replace(QLatin1String("<DATE_EX>"), in.now.toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    p.replace(QLatin1String("<DATE>"), in.now.toString(QStringLiteral("yyyyMMddhhmmss")));
    p.replace(QLatin1String("<MANDT>"), in.clientName.toHtmlEscaped());
    p.replace(QLatin1String("<HEADER>"), in.header.toHtmlEscaped());
    // <META> and <HTML> hold no placeholder text, so this finds only <LIST>
    const qsizetype at = p.indexOf(QLatin1String("<LIST>"));
    if (at < 0)
        return PrintPageFrame{p, {}, false};
    return PrintPageFrame{p.left(at), p.mid(at + 6), true};
}

std::optional<QString> MakePrintPage(const PrintPageInput& in) {
    const auto frame = MakePrintPageFrame(in);
    if (!frame)
        return std::nullopt;
    if (!frame->hasList)
        return frame->before;
    return frame->before + in.listHtml + frame->after;
}

QString VoucherListPrintHtml(const QStringList& captions, const QList<bool>& rightAligned,
                             const QString& currency, const QString& sumText,
                             const PrintRows& rows) {
    QString html;
    html.reserve(200 + qsizetype(rows.size()) * 420);
    WriteVoucherListPrintHtml(captions, rightAligned, currency, sumText, rows,
                              [&](const QString& portion) { html += portion; });
    return html;
}

void WriteVoucherListPrintHtml(const QStringList& captions, const QList<bool>& rightAligned,
                               const QString& currency, const QString& sumText,
                               const PrintRows& rows,
                               const std::function<void(const QString&)>& portion) {
    constexpr int PortionRows = 500;
    QString html;
    html.reserve(200 + qsizetype(std::min<qsizetype>(rows.size(), PortionRows)) * 420);
    // a little padding of its own: the template's cell padding is not applied
    // by every renderer, and the columns must not run together on paper
    html +=
        QLatin1String("<table border=0 cellpadding=2 cellspacing=0 width='100%'>\n<thead>\n<tr>\n");
    for (qsizetype c = 0; c < captions.size(); ++c)
        html += QStringLiteral("<th %1 style='white-space:nowrap'>%2</th>\n")
                    .arg(rightAligned.value(c) ? QStringLiteral("align='right'")
                                               : QStringLiteral("align='left'"),
                         captions[c].toHtmlEscaped());
    html += QLatin1String("</tr>\n</thead>\n");
    html += QStringLiteral("<tr bgcolor='#dddddd'><th colspan=3 align='right'>Summe [%1]:</th>"
                           "<th align='right'>%2</th><th colspan=2>&nbsp;</th></tr>\n")
                .arg(currency.toHtmlEscaped(), sumText.toHtmlEscaped());
    int n = 0;
    for (const PrintListRow& r : rows) {
        html += n++ % 2 == 0 ? QLatin1String("<tr bgcolor='#ece9d8'>\n") : QLatin1String("<tr>\n");
        if (r.groupRow) {
            html +=
                QStringLiteral("<td colspan=6><b>%1</b></td>\n").arg(r.groupText.toHtmlEscaped());
        } else {
            // the direction: a green arrow to the right for income, a red one to the left
            html += r.income ? QLatin1String("<td><font color='#009900'>&#x2192;</font></td>\n")
                             : QLatin1String("<td><font color='#cc0000'>&#x2190;</font></td>\n");
            html += QStringLiteral("<td style='white-space:nowrap'>%1</td>\n")
                        .arg(r.date.toHtmlEscaped());
            // one line per row, so that no row is cut in half at a page break
            html += QStringLiteral("<td style='white-space:nowrap'>%1</td>\n")
                        .arg(r.kind.toHtmlEscaped());
            html += QStringLiteral("<td align='right' style='white-space:nowrap'><b>%1</b></td>\n")
                        .arg(QString::asprintf("%.2f", r.amount));
            html += QStringLiteral("<td style='white-space:nowrap'>%1</td>\n")
                        .arg(r.account.toHtmlEscaped());
            // the remark takes the room that is left (a fixed 550 pixels would
            // squeeze the other columns on A4)
            html += QStringLiteral("<td class='small'>%1</td>\n").arg(r.remark.toHtmlEscaped());
        }
        html += QLatin1String("</tr>\n");
        if (n % PortionRows == 0) {
            portion(html);
            html.resize(0); // its room kept for the next portion
        }
    }
    html += QLatin1String("</table>\n");
    portion(html);
}

PrintRows PrintRowsOf(const VoucherListResult& list) {
    PrintRows rows;
    rows.reserve(list.rows.size());
    // the rows of a day come together: its text is made once
    QDate day;
    QString dayText;
    for (const VoucherRow& r : list.rows) {
        if (const QDate d = r.bookingDate.date(); d != day || dayText.isNull()) {
            day = d;
            dayText = moneyLocale().toString(d, QStringLiteral("ddd dd.MM.yyyy"));
        }
        rows.append({false, {}, r.income, dayText, r.kindText, r.amount, r.account, r.remark});
    }
    return rows;
}

} // namespace wbq
