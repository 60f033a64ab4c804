#pragma once

#include <optional>

#include "frame/Balance.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTimer;

namespace wbq::gui {

// The bar at the top of a document window: the balance of the selected
// account, beside it what the bank last said, and, on the right, the
// account selector.
class CWBQMessageBar : public QWidget {
    Q_OBJECT
public:
    explicit CWBQMessageBar(QWidget* parent);

    QComboBox* accountSelector() const { return selector_; }
    QLabel* balanceLabel() const { return balance_; }
    void showBalance(const Balance& balance);
    // The bank's last balance beside the program's for the chosen account
    // (green when equal, red with the difference); empty: none.
    void showBankComparison(const QString& text, bool agrees);
    QLabel* bankLabel() const { return bank_; }
    // A short note beside the balance ("Rückgängig gemacht: ..."), gone
    // after a few seconds.
    void showNote(const QString& text);
    QLabel* noteLabel() const { return note_; }
    const QString& noteText() const { return noteText_; }

    // "Einnahmen:", "Ausgaben:" and the underlined "Bilanz:" in red when
    // negative, green otherwise; amounts as currency.
    static QString balanceMarkup(const Balance& balance);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The whole line where it fits; else the balance alone, which must stay
    // readable (the tooltip holds all three figures).
    void fitBalance();
    void fitNote(int balanceWidth);
    void balanceTip();
    // the width the balance and the note share
    int room() const;
    QLabel* balance_;
    std::optional<Balance> shown_;
    QLabel* bank_;
    QString bankText_;
    bool bankAgrees_ = true;
    QLabel* note_;
    QString noteText_;
    QTimer* noteTimer_;
    QComboBox* selector_;
};

} // namespace wbq::gui
