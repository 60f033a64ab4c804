#pragma once

#include "dialogs/DialogEx.h"
#include "exchange/ImportRules.h"
#include "exchange/StatementImport.h"

#include <QPointer>
#include <QSet>

class QLabel;
class QTableWidget;

namespace wbq {
class Database;
}

namespace wbq::gui {

class CSelKindDlg;

// "Kontoauszug importieren": a bank statement (CAMT, MT940) in the import
// grid with the state of every row (neu, vorhanden, vorgemerkt, unlesbar),
// the kinds assigned row after row with the kind window beside it, booking
// the new rows that have a kind, and the bank's movement beside the
// program's afterwards.
class CStatementImportDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 193;
    CStatementImportDlg(const GuiContext& context, Database& db, QWidget* parent);

    // Reads the file and settles each statement's account (asking for the
    // unknown ones); false when the dialog must not be shown (reported).
    bool start(const QString& path);
    bool imported() const { return imported_; }

    QTableWidget* grid() const { return grid_; }
    QLabel* movementLabel() const { return movements_; }
    QLabel* statusLine() const { return status_; }
    CSelKindDlg* kindWindow() const { return kinds_; }
    const StatementImport& statementImport() const { return import_; }

public slots:
    void showKinds();
    void assignKind(qint64 id, const QString& name, int income);
    void book();
    void editRules();

private:
    // after booking: remember the payees whose kind was chosen by hand
    void offerRules(const QList<ImportRow>& booked);
    bool chooseAccounts();
    void applyRules();
    void showRows();
    void showRow(int r);
    void showMovements();
    // the chosen rows: the kind window offers their direction, the status
    // line says why an unreadable one is not booked
    void rowsChosen();
    // the row's context menu: book a row that is there as new after all, or
    // let a voucher of the program stand for a new one
    void bookChosenAsNew();
    void bookChosenAsTransfer();
    void matchChosenRow();

    Database& db_;
    QTableWidget* grid_;
    QLabel* movements_;
    QLabel* status_;
    QPointer<CSelKindDlg> kinds_;
    StatementImport import_;
    QList<ImportRule> rules_;
    QSet<QString> declined_; // payees the user did not want as rules
    bool imported_ = false;
};

} // namespace wbq::gui
