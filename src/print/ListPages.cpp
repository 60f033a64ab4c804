#include "ListPages.h"

#include "PdfOutput.h"
#include "app/OutputFile.h"
#include "data/DbError.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>
#include <algorithm>

namespace wbq {

namespace {

// The template's look, in pixels at 96 per inch: 12 px text, remarks 10 px,
// the heading 18 px, cells padded 2 px and 10 px to the right.
constexpr double LayoutDpi = 96;
constexpr double Footer = 24;
constexpr double PadLeft = 2;
constexpr double PadRight = 12;
constexpr double PadY = 2;
const QColor Shaded(0xec, 0xe9, 0xd8);
const QColor SumShade(0xdd, 0xdd, 0xdd);

QFont templateFont(double pixels, bool bold) {
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Tahoma")});
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    return f;
}

enum Column { Direction, Date, Kind, Amount, Account, Remark, Columns };

class Painter {
public:
    Painter(const ListPages& list, QPagedPaintDevice& device, int maxSheets)
        : list_(list), device_(device), maxSheets_(maxSheets), text_(templateFont(12, false)),
          bold_(templateFont(12, true)), small_(templateFont(10, false)), textMetrics_(text_),
          boldMetrics_(bold_), smallMetrics_(small_),
          recorded_(device.paintEngine() && device.paintEngine()->type() == QPaintEngine::Picture) {
    }

    void paint() {
        const QRectF paper = device_.pageLayout().paintRect(QPageLayout::Inch);
        page_ = QSizeF(paper.width() * LayoutDpi, paper.height() * LayoutDpi);
        if (!painter_.begin(&device_))
            return;
        const double scale = device_.width() / page_.width();
        painter_.scale(scale, scale);
        measureColumns();
        const double lineHeight = textMetrics_.height() + 2 * PadY;
        // the heading of the first sheet
        QFont heading = templateFont(18, true);
        heading.setUnderline(true);
        painter_.setFont(heading);
        const QFontMetricsF headingMetrics(heading);
        // a title wider than the sheet is cut, the time of issue then goes
        // below it: neither runs off the paper
        const QString title = headingMetrics.elidedText(
            list_.clientName + QStringLiteral(" - ") + list_.header, Qt::ElideRight, page_.width());
        const double headingWidth = headingMetrics.horizontalAdvance(title);
        painter_.drawText(QPointF(0, headingMetrics.ascent()), title);
        painter_.setFont(bold_);
        const QString issued = QStringLiteral("    Ausgabe vom %1").arg(list_.issued);
        y_ = headingMetrics.height();
        if (headingWidth + boldMetrics_.horizontalAdvance(issued) <= page_.width()) {
            painter_.drawText(QPointF(headingWidth, headingMetrics.ascent()), issued);
        } else {
            painter_.drawText(QPointF(0, y_ + boldMetrics_.ascent()), issued.trimmed());
            y_ += boldMetrics_.height();
        }
        y_ += 12;
        tableHeader();
        // the sum under the header
        painter_.fillRect(QRectF(0, y_, page_.width(), lineHeight), SumShade);
        painter_.setFont(bold_);
        cell(QRectF(0, y_, right(Kind), lineHeight), Qt::AlignRight,
             QStringLiteral("Summe [%1]:").arg(list_.currency), &boldMetrics_);
        cell(column(Amount, lineHeight), Qt::AlignRight, list_.sumText, &boldMetrics_);
        y_ += lineHeight;
        int n = 0;
        for (const PrintListRow& r : list_.rows)
            if (!row(r, n++ % 2 == 0)) {
                // the sheets end short of the list: said at the foot of the last
                painter_.setFont(templateFont(10, false));
                painter_.drawText(
                    QRectF(0, page_.height() - Footer + 6, page_.width(), Footer - 6),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("Die Vorschau zeigt die ersten %1 Seiten; Drucken und "
                                   "Speichern geben alle aus.")
                        .arg(maxSheets_));
                break;
            }
        pageNumber();
        painter_.end();
    }

private:
    double left(int c) const { return c == 0 ? 0 : right(c - 1); }
    double right(int c) const { return edges_[size_t(c)]; }
    QRectF column(int c, double height) const { return {left(c), y_, right(c) - left(c), height}; }
    // A text of a cell shaped once: a list repeats its days, kinds,
    // accounts and many amounts on every sheet.
    struct Shaped {
        QList<QGlyphRun> runs;
        double width = 0;
    };
    const Shaped& shaped(const QString& text, const QFont& font) {
        QHash<QString, Shaped>& cache = shaped_[&font == &bold_ ? 1 : &font == &small_ ? 2 : 0];
        if (const auto it = cache.constFind(text); it != cache.constEnd())
            return *it;
        if (cache.size() >= 20000)
            cache.clear(); // a bound for lists of ever new texts
        QTextLayout layout(text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        return *cache.insert(text, Shaped{layout.glyphRuns(), line.naturalTextWidth()});
    }

    // One line in a cell on its baseline: drawn from its shaped glyphs,
    // without a layout of its own, which would make most of the time of a
    // long list.
    void cell(const QRectF& box, int align, const QString& text,
              const QFontMetricsF* metrics = nullptr) {
        const QFont& font = metrics == &boldMetrics_    ? bold_
                            : metrics == &smallMetrics_ ? small_
                                                        : text_;
        const Shaped& s = shaped(text, font);
        double x = box.left() + PadLeft;
        if (align & Qt::AlignRight)
            x = box.right() - PadRight + PadLeft - s.width;
        // a preview records its sheets: glyphs would go in as outlines, a
        // text as itself
        if (recorded_) {
            const QFontMetricsF& m = metrics ? *metrics : textMetrics_;
            painter_.drawText(QPointF(x, box.top() + PadY + m.ascent()), text);
            return;
        }
        for (const QGlyphRun& run : s.runs)
            painter_.drawGlyphRun(QPointF(x, box.top() + PadY), run);
    }

    // Each column as wide as its widest text (the remark takes the rest;
    // a kind too wide for the sheet is cut with an ellipsis).
    void measureColumns() {
        double widths[Columns] = {};
        for (int c = 0; c < Columns && c < list_.captions.size(); ++c)
            widths[c] = boldMetrics_.horizontalAdvance(list_.captions[c]);
        QHash<QString, double> known;
        const auto widthOf = [&](const QString& text, const QFontMetricsF& metrics) {
            auto it = known.constFind(text);
            if (it == known.constEnd())
                it = known.insert(text, metrics.horizontalAdvance(text));
            return *it;
        };
        widths[Direction] = std::max(widths[Direction], textMetrics_.horizontalAdvance(u'→'));
        for (const PrintListRow& r : list_.rows) {
            if (r.groupRow)
                continue;
            widths[Date] = std::max(widths[Date], widthOf(r.date, textMetrics_));
            widths[Kind] = std::max(widths[Kind], widthOf(r.kind, textMetrics_));
            widths[Amount] = std::max(widths[Amount], shaped(amountText(r.amount), bold_).width);
            widths[Account] = std::max(widths[Account], widthOf(r.account, textMetrics_));
        }
        widths[Amount] = std::max(widths[Amount], boldMetrics_.horizontalAdvance(list_.sumText));
        for (double& w : widths)
            w += PadLeft + PadRight;
        const double remark = 150;
        const double fixed =
            widths[Direction] + widths[Date] + widths[Kind] + widths[Amount] + widths[Account];
        if (fixed + remark > page_.width())
            widths[Kind] = std::max(60.0, widths[Kind] - (fixed + remark - page_.width()));
        double at = 0;
        for (int c = 0; c < Remark; ++c)
            edges_[size_t(c)] = at += widths[c];
        edges_[Remark] = page_.width();
    }

    static QString amountText(double amount) { return QString::asprintf("%.2f", amount); }

    // A kind's name as its column shows it: whole, or cut with an ellipsis.
    const QString& shownKind(const QString& kind) {
        auto it = kinds_.constFind(kind);
        if (it == kinds_.constEnd())
            it = kinds_.insert(
                kind, textMetrics_.elidedText(kind, Qt::ElideRight,
                                              right(Kind) - left(Kind) - PadLeft - PadRight));
        return *it;
    }

    void tableHeader() {
        const double height = boldMetrics_.height() + 2 * PadY;
        painter_.setFont(bold_);
        for (int c = 0; c < Columns && c < list_.captions.size(); ++c)
            cell(column(c, height), list_.rightAligned.value(c) ? Qt::AlignRight : Qt::AlignLeft,
                 list_.captions[c], &boldMetrics_);
        y_ += height;
        painter_.setPen(QPen(Qt::gray, 1));
        painter_.drawLine(QPointF(0, y_), QPointF(page_.width(), y_));
        painter_.setPen(Qt::black);
        y_ += 1;
    }

    // Paints the row, on a new sheet when the sheet is full; false when that
    // would be more sheets than allowed.
    bool row(const PrintListRow& r, bool shaded) {
        const double line = textMetrics_.height() + 2 * PadY;
        const double remarkWidth = right(Remark) - left(Remark) - PadLeft - PadRight;
        double height = line;
        QRectF remarkBox;
        if (!r.groupRow && shaped(r.remark, small_).width > remarkWidth) {
            remarkBox = smallMetrics_.boundingRect(QRectF(0, 0, remarkWidth, 1e6), Qt::TextWordWrap,
                                                   r.remark);
            height = std::max(line, remarkBox.height() + 2 * PadY);
        }
        if (y_ + height > page_.height() - Footer) {
            if (maxSheets_ > 0 && sheet_ >= maxSheets_)
                return false;
            pageNumber();
            device_.newPage();
            ++sheet_;
            y_ = 0;
            tableHeader();
        }
        if (shaded)
            painter_.fillRect(QRectF(0, y_, page_.width(), height), Shaded);
        if (r.groupRow) {
            painter_.setFont(bold_);
            cell(QRectF(0, y_, page_.width(), height), Qt::AlignLeft, r.groupText, &boldMetrics_);
        } else {
            // the direction: a green arrow to the right for income, a red one to the left
            painter_.setFont(text_);
            painter_.setPen(r.income ? QColor(0x00, 0x99, 0x00) : QColor(0xcc, 0x00, 0x00));
            cell(column(Direction, height), Qt::AlignLeft,
                 r.income ? QStringLiteral("→") : QStringLiteral("←"));
            painter_.setPen(Qt::black);
            cell(column(Date, height), Qt::AlignLeft, r.date);
            cell(column(Kind, height), Qt::AlignLeft, shownKind(r.kind));
            cell(column(Account, height), Qt::AlignLeft, r.account);
            painter_.setFont(bold_);
            cell(column(Amount, height), Qt::AlignRight, amountText(r.amount), &boldMetrics_);
            painter_.setFont(small_);
            if (remarkBox.isNull()) {
                cell(column(Remark, height), Qt::AlignLeft, r.remark, &smallMetrics_);
            } else {
                const QRectF box =
                    column(Remark, height).adjusted(PadLeft, PadY, -PadRight + PadLeft, -PadY);
                painter_.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, r.remark);
            }
        }
        y_ += height;
        return true;
    }

    void pageNumber() {
        QFont f = templateFont(10, false);
        painter_.setFont(f);
        painter_.drawText(QRectF(0, page_.height() - Footer + 6, page_.width(), Footer - 6),
                          Qt::AlignRight | Qt::AlignVCenter, QString::number(sheet_));
    }

    const ListPages& list_;
    QPagedPaintDevice& device_;
    int maxSheets_; // 0: as many as the list needs
    QPainter painter_;
    QFont text_, bold_, small_;
    QFontMetricsF textMetrics_, boldMetrics_, smallMetrics_;
    QHash<QString, Shaped> shaped_[3]; // by font: text, bold, small
    QSizeF page_;
    double edges_[Columns] = {};
    double y_ = 0;
    int sheet_ = 1;
    QHash<QString, QString> kinds_;
    bool recorded_; // painted into a recording (the print preview)
};

} // namespace

void PaintListPages(const ListPages& list, QPagedPaintDevice& device, int maxSheets) {
    Painter(list, device, maxSheets).paint();
}

QString WriteListPdf(const ListPages& list, const QString& path, const QString& dataFile) {
    try {
        OutputFile file(path, dataFile);
        {
            QPdfWriter writer(file.writeByName());
            if (!writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                                  QMarginsF(10, 10, 10, 10),
                                                  QPageLayout::Millimeter)))
                return QStringLiteral("Seitenformat A4 nicht verfügbar");
            writer.setTitle(QStringLiteral("Druckausgabe"));
            writer.setCreator(QStringLiteral("WBQ"));
            PaintListPages(list, writer);
        }
        file.commit(OutputKind::Pdf);
    } catch (const FileError& e) {
        return e.message();
    }
    return {};
}

} // namespace wbq
