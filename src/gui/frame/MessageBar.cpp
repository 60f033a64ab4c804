/*
 * Fits income, expense, balance, the bank's figure and a passing note into one line left of a
 * fixed-width account selector. The show methods store their data and then call fitBalance, which
 * measures the candidate texts against room(), takes the first that fits and hands the width used
 * to fitNote. A resize runs the same path from the stored values, so a figure dropped on a narrow
 * bar returns when it widens.
 */
#include "MessageBar.h"

#include "data/Conversions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextDocument>
#include <QTimer>
#include <cmath>

namespace wbq::gui {

CWBQMessageBar::CWBQMessageBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("messageBar"));
    balance_ = new QLabel(this);
    balance_->setObjectName(QStringLiteral("balance"));
    balance_->setTextFormat(Qt::RichText);
    // however long its figures, the bar never takes the panes' room: the
    // label gives way and keeps one line
    balance_->setWordWrap(false);
    balance_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    balance_->setMinimumWidth(0);
    bank_ = new QLabel(this);
    bank_->setObjectName(QStringLiteral("bank"));
    bank_->setTextFormat(Qt::RichText);
    bank_->hide();
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("note"));
    note_->setTextFormat(Qt::PlainText);
    note_->hide();
    noteTimer_ = new QTimer(this);
    noteTimer_->setSingleShot(true);
    noteTimer_->setInterval(5000);
    // Expiry needs no new fit: the balance text is chosen without counting the note, so hiding it
    // changes nothing else.
    connect(noteTimer_, &QTimer::timeout, note_, &QLabel::hide);
    selector_ = new QComboBox(this);
    selector_->setObjectName(QStringLiteral("accountSelector"));
    selector_->setFixedWidth(190);
    selector_->view()->setMinimumWidth(200);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(14);
    font.setWeight(QFont::ExtraBold);
    selector_->setFont(font);
    selector_->setToolTip(QStringLiteral("Konto auswählen"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 6, 10, 6);
    layout->addWidget(balance_, 1);
    layout->addWidget(bank_);
    layout->addWidget(note_);
    layout->addSpacing(10);
    layout->addWidget(selector_);
}

// One multi-argument arg call fills %1 to %5 in a single pass, so a percent sign within an amount
// can't be taken for a placeholder. A balance of exactly zero is green. The amounts are escaped
// because the label reads them as rich text.
QString CWBQMessageBar::balanceMarkup(const Balance& b) {
    const QString pad = QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;");
    return QStringLiteral("<span style=\"font-weight:bold;color:#009900\">%1Einnahmen: %2</span>"
                          "<span style=\"font-weight:bold;color:#CC0000\">%1Ausgaben: %3</span>"
                          "<span style=\"font-weight:bold;color:%4\">%1<u>Bilanz: %5</u></span>")
        .arg(pad, FormatCurrency(b.income).toHtmlEscaped(),
             FormatCurrency(b.expense).toHtmlEscaped(),
             b.balance < 0 ? QStringLiteral("#CC0000") : QStringLiteral("#009900"),
             FormatCurrency(b.balance).toHtmlEscaped());
}

void CWBQMessageBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitBalance();
}

// spacing() can return -1, which max turns into 0. With a bar of 900, a selector of 190, margins
// of 0 and 10 and a spacing of 6, the gaps are 22 and 678 pixels remain.
int CWBQMessageBar::room() const {
    // the bar less the selector, the margins and the gaps between the three
    const int gaps = 2 * std::max(0, layout()->spacing()) + 10;
    const QMargins margins = layout()->contentsMargins();
    return width() - selector_->width() - margins.left() - margins.right() - gaps;
}

void CWBQMessageBar::fitBalance() {
    // Measures with the label's own font and no document margin, which would otherwise add to the
    // width; rounding up keeps a fraction of a pixel from being cut off.
    const auto idealWidth = [](const QString& html, const QFont& font) {
        QTextDocument measure;
        measure.setDefaultFont(font);
        measure.setDocumentMargin(0);
        measure.setHtml(html);
        return int(std::ceil(measure.idealWidth()));
    };
    // the bank's figure for one account: worth more than income and expense
    QString bankHtml;
    int bankWidth = 0;
    if (!bankText_.isEmpty()) {
        bankHtml = QStringLiteral("<span style=\"font-weight:bold;color:%1\">%2</span>")
                       .arg(bankAgrees_ ? QStringLiteral("#009900") : QStringLiteral("#CC0000"),
                            bankText_.toHtmlEscaped());
        // 4 pixels are slack for the label itself and 16 are clearance to its neighbours. A text
        // 120 wide reserves 140, and the label is later fixed at 124.
        bankWidth = idealWidth(bankHtml, bank_->font()) + 4 + 16;
    }
    int used = 0;
    bool withBank = false;
    if (shown_) {
        const QString full = balanceMarkup(*shown_);
        const QString brief =
            QStringLiteral(
                "<span style=\"font-weight:bold;color:%1\">&nbsp;<u>Bilanz: %2</u></span>")
                .arg(shown_->balance < 0 ? QStringLiteral("#CC0000") : QStringLiteral("#009900"),
                     FormatCurrency(shown_->balance).toHtmlEscaped());
        const int fullWidth = idealWidth(full, balance_->font());
        const int briefWidth = idealWidth(brief, balance_->font());
        // the whole line with the bank's; the balance alone with it; the whole
        // line without; the balance alone (the tooltips hold the rest)
        struct Choice {
            const QString* html;
            int width;
            bool bank;
        };
        // The order is the preference, and the first entry that fits wins. With 678 pixels of
        // room, a full line of 500, a brief one of 150 and a bank figure of 200, the first needs
        // 700 and fails; the second needs 350 and is taken.
        const Choice choices[] = {{&full, fullWidth, true},
                                  {&brief, briefWidth, true},
                                  {&full, fullWidth, false},
                                  {&brief, briefWidth, false}};
        // The brief balance is the fallback even when it is wider than the room, so a known
        // balance is never left out.
        const Choice* chosen = &choices[3];
        for (const Choice& c : choices)
            if ((!c.bank || !bankHtml.isEmpty()) &&
                c.width + (c.bank ? bankWidth : 0) <= room()) {
                chosen = &c;
                break;
            }
        balance_->setText(*chosen->html);
        used = chosen->width;
        withBank = chosen->bank;
    } else {
        // Before the first showBalance the bank's figure stands alone, if it fits.
        withBank = !bankHtml.isEmpty() && bankWidth <= room();
    }
    bank_->setVisible(withBank);
    if (withBank) {
        bank_->setText(bankHtml);
        bank_->setFixedWidth(bankWidth - 16);
        used += bankWidth;
    }
    fitNote(used);
}

void CWBQMessageBar::fitNote(int balanceWidth) {
    // the note takes what the balance leaves, shortened where it must be
    const int ideal = note_->fontMetrics().horizontalAdvance(noteText_) + 4;
    // Negative when the balance alone overruns the room; the test below then hides the note.
    const int width = std::min(ideal, room() - balanceWidth);
    // The text outlives its display time, so the running timer decides whether a resize may show
    // the note again. Under 80 pixels too little would be readable.
    if (noteText_.isEmpty() || !noteTimer_->isActive() || width < 80) {
        note_->hide();
        return;
    }
    note_->setFixedWidth(width);
    note_->setText(note_->fontMetrics().elidedText(noteText_, Qt::ElideRight, width - 4));
    note_->setToolTip(noteText_);
    note_->show();
}

void CWBQMessageBar::showNote(const QString& text) {
    noteText_ = text;
    // Must run before fitBalance, since fitNote hides the note while the timer is idle. A second
    // note restarts the full five seconds.
    noteTimer_->start();
    fitBalance();
}

void CWBQMessageBar::showBalance(const Balance& balance) {
    shown_ = balance;
    fitBalance();
    balanceTip();
}

void CWBQMessageBar::showBankComparison(const QString& text, bool agrees) {
    bankText_ = text;
    bankAgrees_ = agrees;
    bank_->setToolTip(text);
    fitBalance();
    // The balance's tooltip repeats the bank's text, so it must be rebuilt here too; it stays
    // reachable when the bank label is dropped for lack of room.
    balanceTip();
}

void CWBQMessageBar::balanceTip() {
    if (!shown_)
        return;
    QString tip = QStringLiteral("Einnahmen: %1\nAusgaben: %2\nBilanz: %3")
                      .arg(FormatCurrency(shown_->income), FormatCurrency(shown_->expense),
                           FormatCurrency(shown_->balance));
    if (!bankText_.isEmpty())
        tip += QLatin1Char('\n') + bankText_;
    balance_->setToolTip(tip);
}

} // namespace wbq::gui
