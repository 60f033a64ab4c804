#pragma once

#include "vouchers/VoucherList.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QSet>
#include <memory>

namespace wbq::gui {

class IconLibrary;
class LazyVoucherRows;

// The rows of the voucher list: E/A, Datum, Belegart, Betrag, Bank (a check
// when a bank statement confirmed the voucher), Beleg (a paper clip when a
// document is kept with it), Konto, Bemerkung.
class VoucherListModel : public QAbstractTableModel, public VoucherListColumns {
    Q_OBJECT
public:
    static constexpr int IdRole = Qt::UserRole;
    static constexpr int SortRole = Qt::UserRole + 1;

    explicit VoucherListModel(QObject* parent = nullptr);

    void setRows(QVector<VoucherRow> rows);
    // A very long list: its rows are read as they are shown.
    void setLazyRows(std::shared_ptr<const LazyVoucherRows> rows);
    const LazyVoucherRows* lazyRows() const { return lazy_.get(); }
    void setCurrency(const QString& currency) { currency_ = currency; }
    void setDayName(bool on) { dayName_ = on; }
    // The vouchers that have documents (the paper clip).
    void setDocumentVouchers(QSet<qint64> ids);
    bool hasDocuments(qint64 voucherId) const { return withDocuments_.contains(voucherId); }
    // Symbols of the kinds, when shown.
    void setSymbols(const IconLibrary* icons) { icons_ = icons; }

    VoucherRow row(int r) const;
    // The row for a pass over every row, which leaves the rows kept for
    // the rows shown as they are.
    VoucherRow passRow(int r) const;
    // The text of a row's day as the list shows it.
    QString dateText(const VoucherRow& r) const;
    qint64 id(int r) const;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<VoucherRow> rows_;
    std::shared_ptr<const LazyVoucherRows> lazy_;
    QSet<qint64> withDocuments_;
    QString currency_ = QStringLiteral("EUR");
    bool dayName_ = true;
    const IconLibrary* icons_ = nullptr;
    QIcon newestIcon_; // the mark of the newest vouchers, read when first drawn
    QIcon clipIcon_;   // the mark of the vouchers with documents
};

} // namespace wbq::gui
