#pragma once

#include "dialogs/DialogEx.h"
#include "exchange/CsvImport.h"
#include "exchange/ImportRules.h"
#include "vouchers/SelKindDlg.h"

#include <QPointer>
#include <QSet>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class QTreeWidget;

namespace wbq::gui {

// "Datenquelle auswählen": a CSV file (0) or another data file (1).
class CImpSrcDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 208;
    CImpSrcDlg(const GuiContext& context, QWidget* parent);
    int source() const; // 0 CSV, 1 another data file, 2 a bank statement
    QRadioButton* statementChoice() const { return statement_; }

private:
    QRadioButton* csv_;
    QRadioButton* wbq_;
    QRadioButton* statement_;
};

// "Import Belege zu Konto %s": the account's settings, reading a statement
// into the grid, the kinds assigned row after row with the kind window
// beside it, and booking the rows that have a kind in one transaction.
class CImportDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 192;
    CImportDlg(const GuiContext& context, Database& db, qint64 accountId, QWidget* parent);

    bool start(); // false when the dialog must not be shown (reported)
    bool imported() const { return imported_; }

    QLineEdit* fileEdit() const { return file_; }
    QComboBox* separatorList() const { return separator_; }
    QComboBox* quoteList() const { return quote_; }
    QSpinBox* skipSpin() const { return skip_; }
    QTreeWidget* columnList() const { return columns_; }
    QTableWidget* grid() const { return grid_; }
    CSelKindDlg* kindWindow() const { return kinds_; }

    void setColumn(int row, int number); // the column assignment, rows 0..5

public slots:
    void chooseFile();
    void saveSettings();
    // "Erkennen": proposes the settings from the chosen file
    void detect();
    void readFile();
    void clearRows();
    void removeRow();
    void showKinds();
    void assignKind(qint64 id, const QString& name, int income);
    void book();
    void editRules();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ImportSettings settings() const;
    // The chosen file's bytes; nullopt after a reported failure.
    std::optional<QByteArray> readChosenFile();
    void showSettings(const ImportSettings& s);
    void showRow(int r);
    void showLeftOut();
    // after booking: remember the payees whose kind was chosen by hand
    void offerRules();
    void takeEditedRemarks(); // the remarks as the user edited them in the grid

    Database& db_;
    qint64 accountId_;
    QLineEdit* file_;
    QComboBox* separator_;
    QComboBox* quote_;
    QSpinBox* skip_;
    QTreeWidget* columns_;
    QTableWidget* grid_;
    QPointer<CSelKindDlg> kinds_;
    QList<ImportRow> rows_;
    QList<LeftOutLine> leftOut_; // shown greyed below the rows, with the reason
    QList<ImportRule> rules_;
    QSet<QString> declined_; // payees the user did not want as rules
    bool imported_ = false;
};

} // namespace wbq::gui
