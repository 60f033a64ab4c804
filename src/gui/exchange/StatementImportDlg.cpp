/*
 * Imports a bank statement file: start() reads it, settles an account for each statement, applies
 * the rules and fills the grid, and the user then corrects kinds, transfers and matches before
 * booking. All of this works on import_, whose rows have the same index as the lines of the grid;
 * whoever changes a row has to redraw its line with showRow(). The kind window hands its choice
 * back through assignKind(). After booking, the rows are marked again and the kinds just used are
 * offered as rules, which later proposals and rule runs then take from rules_.
 */
#include "StatementImportDlg.h"
#include "app/InputFile.h"
#include "data/Conversions.h"
#include "data/TextUtil.h"

#include "ImpRuleDlg.h"
#include "ImportGrid.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/SqlFunctions.h"
#include "data/SqlValues.h"
#include "frame/WaitCursor.h"
#include "masterdata/AccountStart.h"
#include "masterdata/Accounts.h"
#include "masterdata/DirectionIcons.h"
#include "reconcile/BankBalances.h"
#include "vouchers/SelKindDlg.h"
#include "vouchers/SelKtnrDlg.h"

#include <QAction>
#include <QFile>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

// The wording of a row's state, used for the status column, its tooltip and the status line.
// partnerRow counts from 0 and the user's lines from 1, so a partner at index 4 is shown as "Zeile
// 5"; a negative partnerRow means that the other leg is not in this file.
QString stateText(const ImportRow& row) {
    switch (row.state) {
    case ImportRow::State::New:
        return row.asTransfer && row.partnerRow >= 0
                   ? QStringLiteral("neu – Gegenbuchung in Zeile %1").arg(row.partnerRow + 1)
                   : QStringLiteral("neu");
    case ImportRow::State::Present:
        return row.matchedText.isEmpty() ? QStringLiteral("vorhanden")
                                         : QStringLiteral("vorhanden – %1").arg(row.matchedText);
    case ImportRow::State::Duplicate:
        return QStringLiteral("doppelt (in einem anderen Auszug dieser Datei)");
    case ImportRow::State::Pending:
        return QStringLiteral("vorgemerkt");
    case ImportRow::State::Unreadable:
        return QStringLiteral("unlesbar: %1").arg(row.note);
    }
    return {};
}

QString accountText(Database& db, qint64 id) {
    return GetSqlValue(db, QStringLiteral("coalesce(ACCOUNT_TEXT(KTNR),'')"),
                       QStringLiteral("ACCOUNTS"), QStringLiteral("ID=?"), {id})
        .toString();
}

} // namespace

CStatementImportDlg::CStatementImportDlg(const GuiContext& context, Database& db, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), grid_(new QTableWidget(this)),
      movements_(new QLabel(this)), status_(new QLabel(this)) {
    setObjectName(QStringLiteral("StatementImportDlg"));
    setWindowTitle(QStringLiteral("Kontoauszug importieren"));
    // Six headers but five widths: the last column, the remark, takes the space that is left.
    SetUpImportGrid(grid_,
                    {QStringLiteral("E/A"), QStringLiteral("Datum"), QStringLiteral("Belegart"),
                     QStringLiteral("Betrag"), QStringLiteral("Status"),
                     QStringLiteral("Bemerkung")},
                    {30, 90, 170, 90, 110});
    // With this policy Qt builds the context menu from the grid's own actions, so adding an action
    // to grid_ is enough to make it appear there.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* setKind = new QAction(QStringLiteral("&Belegart festlegen"), grid_);
    connect(setKind, &QAction::triggered, this, &CStatementImportDlg::showKinds);
    grid_->addAction(setKind);
    auto* asNew =
        new QAction(QStringLiteral("Als &neu übernehmen (trotz vorhandenem Beleg)"), grid_);
    asNew->setObjectName(QStringLiteral("bookAsNew"));
    connect(asNew, &QAction::triggered, this, &CStatementImportDlg::bookChosenAsNew);
    grid_->addAction(asNew);
    auto* match = new QAction(QStringLiteral("Einem vorhandenen Beleg &zuordnen..."), grid_);
    match->setObjectName(QStringLiteral("matchByHand"));
    connect(match, &QAction::triggered, this, &CStatementImportDlg::matchChosenRow);
    grid_->addAction(match);
    auto* transfer = new QAction(QStringLiteral("Als &Kontentransfer buchen"), grid_);
    transfer->setObjectName(QStringLiteral("asTransfer"));
    transfer->setToolTip(QStringLiteral("Der Umsatz geht an ein anderes Konto des Haushalts oder "
                                        "kommt von dort: als Paar von Transferbelegen buchen"));
    connect(transfer, &QAction::triggered, this, &CStatementImportDlg::bookChosenAsTransfer);
    grid_->addAction(transfer);
    movements_->setObjectName(QStringLiteral("movements"));
    // showMovements() colours its lines with HTML, so text put into this label has to be escaped
    // first.
    movements_->setTextFormat(Qt::RichText);
    movements_->setWordWrap(true);

    auto* assign = new QPushButton(QStringLiteral("Belegarten zuordnen"), this);
    connect(assign, &QPushButton::clicked, this, &CStatementImportDlg::showKinds);
    auto* rules = new QPushButton(QStringLiteral("Regeln..."), this);
    rules->setObjectName(QStringLiteral("rules"));
    rules->setToolTip(QStringLiteral("Zuordnungsregeln: Belegarten nach Text der Bemerkung"));
    connect(rules, &QPushButton::clicked, this, &CStatementImportDlg::editRules);
    auto* bookButton = new QPushButton(QStringLiteral("Belege importieren"), this);
    bookButton->setObjectName(QStringLiteral("book"));
    connect(bookButton, &QPushButton::clicked, this, &CStatementImportDlg::book);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    connect(close, &QPushButton::clicked, this, &CStatementImportDlg::reject);

    auto* hint = new QLabel(QStringLiteral("Nur neue Umsätze mit Belegart werden importiert; "
                                           "vorhandene, vorgemerkte und unlesbare bleiben "
                                           "grau."),
                            this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(assign);
    buttons->addWidget(rules);
    buttons->addStretch();
    buttons->addWidget(bookButton);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(grid_, 1);
    layout->addWidget(movements_);
    status_->setObjectName(QStringLiteral("status"));
    status_->setWordWrap(true);
    layout->addWidget(status_);
    layout->addLayout(buttons);
    connect(grid_, &QTableWidget::itemSelectionChanged, this, &CStatementImportDlg::rowsChosen);
    resize(900, 560);
}

// Returns false when the dialog has nothing to work on: unreadable file, cancelled account choice
// or database error, each of the failures already reported. The order matters: accounts are
// settled first, since chooseAccounts() also marks the rows that are present, then the rules give
// kinds, and only then is the grid filled.
bool CStatementImportDlg::start(const QString& path) {
    const InputFile file = ReadInputFile(path, MaxStatementBytes);
    if (!file.error.isEmpty()) {
        context().prompter.warning(file.error);
        return false;
    }
    try {
        WaitCursor wait;
        import_ = ReadStatementImport(db_, file.bytes, context().app.options().currency, -1,
                                      context().app.clock().today());
        // An error ends the import, whereas warnings are shown together in one message and the
        // import goes on.
        if (!import_.error.isEmpty()) {
            context().prompter.warning(import_.error);
            return false;
        }
        if (!import_.warnings.isEmpty())
            context().prompter.warning(import_.warnings.join(QLatin1Char('\n')));
        if (!chooseAccounts())
            return false;
        // the first import of an account offers its statement's opening balance
        for (const OpeningOffer& offer : OpeningOffers(db_, import_))
            if (context().prompter.askYesNo(offer.question()))
                SetOpeningBalance(db_, offer.account, offer.day, offer.cents);
        rules_ = LoadImportRules(db_);
        applyRules();
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e,
                       QStringLiteral("StatementImportDlg"), __LINE__);
        return false;
    }
    setWindowTitle(QStringLiteral("Kontoauszug importieren (%1, %2 Umsätze)")
                       .arg(import_.format)
                       .arg(import_.rows.size()));
    showRows();
    showMovements(); // also when every row is there already
    // Created last, so kinds_ is still null while the grid is being filled; showKinds(),
    // assignKind() and rowsChosen() test for that.
    kinds_ = new CSelKindDlg(
        context(),
        [this](qint64 id, const QString& name, int income) { assignKind(id, name, income); }, db_,
        this);
    return kinds_->start();
}

// Gives every statement an account: import_.accounts runs parallel to import_.statements, and an
// entry below 1 is still open. Open ones take the account of an earlier statement with the same
// number, then a newly created account, then one picked by the user. Returns false as soon as the
// user cancels a selection or declines the summary.
bool CStatementImportDlg::chooseAccounts() {
    // The IBAN goes before the plain account number, both for comparing statements and for the
    // number of a new account.
    const auto numberOf = [](const BankStatement& s) {
        return s.iban.isEmpty() ? s.accountNumber : s.iban;
    };
    for (int i = 0; i < import_.statements.size(); ++i) {
        if (import_.accounts[i] > 0)
            continue;
        // a later statement of an account already settled goes the same way
        for (int j = 0; j < i && import_.accounts[i] < 1; ++j)
            if (numberOf(import_.statements[j]) == numberOf(import_.statements[i]))
                import_.accounts[i] = import_.accounts[j];
        if (import_.accounts[i] > 0)
            continue;
        // an account the program does not know: made with the statement's
        // number, or one of the program's chosen
        const BankStatement& s = import_.statements[i];
        const QString number = numberOf(s);
        // A German IBAN has 22 characters: "DE", two check digits, eight digits of bank code and
        // ten of account number. In DE89370400440532013000, mid(4, 8) gives 37040044.
        QString bank = s.bankCode;
        // a German IBAN holds the bank code
        if (bank.isEmpty() && s.iban.startsWith(QLatin1String("DE")) && s.iban.size() == 22)
            bank = s.iban.mid(4, 8);
        // Creating an account needs both number and bank code; if one is missing, the question is
        // left out and the selection dialog below follows at once.
        if (!number.isEmpty() && !bank.isEmpty() &&
            context().prompter.askYesNo(
                QStringLiteral("Das Konto von %1 ist im Programm nicht vorhanden.\n\nDas Konto "
                               "%2 (BLZ %3) jetzt anlegen?\n(Nein: ein vorhandenes Konto "
                               "auswählen)")
                    .arg(StatementName(s), number, bank))) {
            const SaveResult saved = SaveAccount(db_, {-1, number, bank, {}});
            if (saved.saved()) {
                import_.accounts[i] = saved.id;
                continue;
            }
            // A refused account does not end the import: the reason is shown and the user picks an
            // existing account instead.
            context().prompter.warning(saved.refusal->message);
        }
        CSelKtnrDlg account(context(), db_, this);
        account.setQuestion(QStringLiteral("Auf welches Konto gehört %1?").arg(StatementName(s)));
        if (!account.start() || account.exec() != QDialog::Accepted || account.accountId() < 0)
            return false;
        import_.accounts[i] = account.accountId();
        // an IBAN the program keeps under no account: asked once
        RememberStatementAccount(db_, s.iban, account.accountId());
    }
    // The set below counts different accounts, not statements: three statements of one account
    // give a size of 1 and no question, two accounts give 2 and the summary is shown.
    QStringList lines;
    for (int i = 0; i < import_.statements.size(); ++i)
        lines << QStringLiteral("%1 → Konto %2")
                     .arg(StatementName(import_.statements[i]),
                          accountText(db_, import_.accounts[i]));
    // several accounts in one file: one overview before anything is shown
    if (QSet<qint64>(import_.accounts.begin(), import_.accounts.end()).size() > 1 &&
        !context().prompter.askYesNo(
            QStringLiteral("Die Datei enthält Kontoauszüge mehrerer Konten:\n\n%1\n\nJeden "
                           "Kontoauszug auf sein Konto importieren?")
                .arg(lines.join(QLatin1Char('\n')))))
        return false;
    // Runs once every account is settled and confirmed, so a cancelled choice leaves before any
    // row is marked here.
    MarkPresentRows(db_, import_);
    return true;
}

void CStatementImportDlg::applyRules() {
    ApplyStatementRules(rules_, import_);
}

void CStatementImportDlg::showRows() {
    grid_->setRowCount(int(import_.rows.size()));
    for (int r = 0; r < import_.rows.size(); ++r)
        showRow(r);
}

// Rebuilds all cells of one line from its row in import_. setItem() hands the new cells to the
// grid, which deletes the ones they replace, so pointers to old cells must not be kept.
void CStatementImportDlg::showRow(int r) {
    const ImportRow& row = import_.rows.at(r);
    static const QList<QIcon> directions = directionIcons();
    const bool open = row.state == ImportRow::State::New;
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    // the bank's direction, before any kind is chosen
    auto* direction = ImportGridCell(QString());
    // The sign picks the icon: 1250 cents is a credit and takes icon 1, -1250 a debit and takes
    // icon 0. A zero or unreadable amount has no direction and stays without an icon.
    if (row.cents && *row.cents != 0)
        direction->setIcon(directions.at(*row.cents > 0 ? 1 : 0));
    auto* date = ImportGridCell(row.date ? row.date->toString(QStringLiteral("dd.MM.yyyy"))
                                         : QStringLiteral("?"));
    // The note of an unreadable row is already part of its status text, so it is not repeated at
    // the date. For other rows a note takes precedence over the hint about a future date, as there
    // is one icon and one tooltip for both.
    if (!row.note.isEmpty() && row.state != ImportRow::State::Unreadable) {
        date->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        date->setToolTip(row.note);
    } else if (open && row.date && *row.date > context().app.clock().today()) {
        date->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        date->setToolTip(
            QStringLiteral("Buchungsdatum liegt in der Zukunft: wird nicht importiert"));
    }
    auto* kind = ImportGridCell(row.kindName);
    // A kind set by a rule is named first; the transfer hint appears only for rows no rule has
    // decided.
    if (row.byRule)
        kind->setToolTip(QStringLiteral("durch Regel zugeordnet"));
    else if (row.asTransfer)
        kind->setToolTip(QStringLiteral("%1: als Paar von Transferbelegen auf beiden Konten; "
                                        "stattdessen eine Belegart wählen oder über das "
                                        "Kontextmenü wieder als Kontentransfer")
                             .arg(row.transferText));
    auto* amount = ImportGridCell(row.cents ? GermanCentsText(*row.cents) : QStringLiteral("?"));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const QList<QTableWidgetItem*> cells{
        direction, date, kind, amount, ImportGridCell(stateText(row)), ImportGridCell(row.remark)};
    cells[4]->setToolTip(stateText(row)); // the whole reason, however narrow the column
    for (int c = 0; c < cells.size(); ++c) {
        if (!open) {
            cells[c]->setForeground(grey);
            cells[c]->setFlags(Qt::ItemIsEnabled); // not chosen, not booked
        }
        grid_->setItem(r, c, cells[c]);
    }
}

void CStatementImportDlg::showKinds() {
    if (!kinds_ || import_.rows.isEmpty())
        return;
    // Places the window just beside this one: with the right edge at 1000 and the top at 100 it
    // opens at 1005, 103.
    kinds_->move(frameGeometry().right() + 5, frameGeometry().top() + 3);
    kinds_->show();
    kinds_->raise();
}

// Gives the kind picked in the kind window to the selected new rows; 'income' is 1 for an income
// kind. Rows that are not new are passed over silently, rows of the other direction are counted
// and reported.
void CStatementImportDlg::assignKind(qint64 id, const QString& name, int income) {
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
        return;
    }
    int last = 0;
    // For example, a row of -2550 cents has direction 0, so an income kind (1) skips it and this
    // count goes up. A row without a readable amount has no direction to compare and is not held
    // back by this check.
    int otherDirection = 0;
    for (const QModelIndex& index : selected) {
        ImportRow& row = import_.rows[index.row()];
        if (row.state != ImportRow::State::New)
            continue;
        // the bank's direction stands: a credit takes no expense kind
        if (row.cents && (*row.cents > 0 ? 1 : 0) != income) {
            ++otherDirection;
            continue;
        }
        // a kind declines the transfer (its other leg then waits for a kind too)
        if (row.asTransfer) {
            // Read before SetRowTransfer() is called, since that call may change the pairing and
            // the partner's line has to be redrawn as well.
            const int partner = row.partnerRow;
            SetRowTransfer(import_, index.row(), false);
            if (partner >= 0)
                showRow(partner);
        }
        // Marks the kind as chosen by hand; editRules() clears the kinds of rows that still carry
        // this flag.
        row.byRule = false;
        row.kindId = id;
        row.kindName = name;
        row.income = income;
        showRow(index.row());
        last = std::max(last, index.row());
    }
    if (otherDirection > 0) {
        status_->setText(
            QStringLiteral("\"%1\" ist eine %2-Belegart: %3 markierte Umsätze der "
                           "anderen Richtung bleiben ohne Belegart.")
                .arg(name, income == 1 ? QStringLiteral("Einnahmen") : QStringLiteral("Ausgaben"))
                .arg(otherDirection));
        // Leaves without moving the selection: selectRow() would run rowsChosen(), which sets the
        // status line anew and would wipe out the message just shown.
        return;
    }
    // Moves on to the line after the lowest one changed, so kinds can be given one after the
    // other: after indexes 2 and 4 it selects 5. At the end of the list the selection stays where
    // it is.
    if (last + 1 < import_.rows.size())
        grid_->selectRow(last + 1);
    if (kinds_)
        kinds_->setFocus();
}

void CStatementImportDlg::bookChosenAsNew() {
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) {
        BookRowAsNew(import_.rows[index.row()]);
        showRow(index.row());
    }
    showMovements();
}

// Turns the selected new rows back into transfers, for instance after a kind had been chosen for
// them. A row without another account of the household (transferAccount below 1) is left alone and
// counted for the message.
void CStatementImportDlg::bookChosenAsTransfer() {
    int none = 0;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) {
        const ImportRow& row = import_.rows[index.row()];
        if (row.state != ImportRow::State::New || row.transferAccount < 1) {
            ++none;
            continue;
        }
        // Both legs change their text with the transfer, so the partner's line is redrawn too if
        // the partner is in this file.
        const int partner = row.partnerRow;
        SetRowTransfer(import_, index.row(), true);
        showRow(index.row());
        if (partner >= 0)
            showRow(partner);
    }
    if (none > 0)
        status_->setText(QStringLiteral("%1 markierte Umsätze gehen an kein anderes Konto des "
                                        "Haushalts und bleiben, wie sie sind.")
                             .arg(none));
}

// Ties one new row to a voucher that is already there. It needs exactly one selected row, because
// the candidates are looked up for that row alone.
void CStatementImportDlg::matchChosenRow() {
    const QModelIndexList chosen = grid_->selectionModel()->selectedRows();
    if (chosen.size() != 1 || import_.rows[chosen.first().row()].state != ImportRow::State::New) {
        context().prompter.warning(QStringLiteral("Bitte genau einen neuen Umsatz markieren !!!"));
        return;
    }
    const int r = chosen.first().row();
    QList<MatchCandidate> candidates;
    try {
        candidates = MatchCandidates(db_, import_, r);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e,
                       QStringLiteral("StatementImportDlg"), __LINE__);
        return;
    }
    if (candidates.isEmpty()) {
        context().prompter.information(
            QStringLiteral("Kein Beleg dieses Kontos und dieser Richtung innerhalb von zwei "
                           "Wochen, der noch keinem Umsatz der Bank zugeordnet ist."));
        return;
    }
    QStringList texts;
    for (const MatchCandidate& c : candidates)
        texts << c.text;
    // Tells a cancelled dialog from a choice, which the returned text alone would not show.
    bool ok = false;
    // The list is not editable, so the answer is one of 'texts'. Its index leads back to the
    // voucher, which is why 'texts' has to keep the order of 'candidates'.
    const QString chosenText = QInputDialog::getItem(
        this, QStringLiteral("Beleg zuordnen"),
        QStringLiteral("Welcher Beleg steht für diesen Umsatz der Bank?"), texts, 0, false, &ok);
    if (!ok)
        return;
    MatchRow(db_, import_, r, candidates.at(int(texts.indexOf(chosenText))).voucher);
    showRow(r);
    showMovements();
}

// Follows the selection: shows why an unreadable row cannot be read and tells the kind window
// which direction is selected.
void CStatementImportDlg::rowsChosen() {
    int direction = -2; // none yet; -1 both
    QString reason;
    for (const QModelIndex& index : grid_->selectionModel()->selectedRows()) {
        const ImportRow& row = import_.rows.value(index.row());
        if (row.state == ImportRow::State::Unreadable && reason.isEmpty())
            reason = stateText(row);
        if (!row.cents || row.state != ImportRow::State::New)
            continue;
        const int d = *row.cents > 0 ? 1 : 0;
        // The first row sets the direction, an equal one keeps it and a different one makes it -1,
        // where it then stays: credit, debit, credit gives 1, -1, -1.
        direction = direction == -2 || direction == d ? d : -1;
    }
    // Set even when empty, so that a message about an earlier selection disappears.
    status_->setText(reason);
    // No usable row (-2) and mixed directions (-1) are passed on as the same value, -1.
    if (kinds_)
        kinds_->showDirection(direction < 0 ? -1 : direction);
}

// Books the rows that are ready, then marks and redraws all of them, so the dialog can stay open
// and the remaining rows can be booked in a later round.
void CStatementImportDlg::book() {
    ImportBookResult result;
    // Copies taken before booking, because MarkPresentRows() changes the rows afterwards while
    // offerRules() needs them with the kinds they were booked with.
    QList<ImportRow> booked;
    for (const ImportRow& row : import_.rows)
        if (row.bookable())
            booked << row;
    try {
        WaitCursor wait;
        result = BookStatementImport(db_, context().app.clock(), import_);
        // Stays true once any round has imported something, even if a later one imports nothing.
        // It is set before MarkPresentRows(), so a DbError from there does not lose it.
        imported_ = imported_ || result.imported > 0;
        // what is booked now is "vorhanden"; the kinds of the rest stay
        MarkPresentRows(db_, import_);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e,
                       QStringLiteral("StatementImportDlg"), __LINE__);
        return;
    }
    showRows();
    showMovements();
    context().prompter.information(QStringLiteral("%1 von %2 importiert...")
                                       .arg(VoucherCountText(result.imported))
                                       .arg(result.rows),
                                   QStringLiteral("Informationen"));
    if (result.imported > 0)
        offerRules(booked);
}

void CStatementImportDlg::offerRules(const QList<ImportRow>& booked) {
    // each statement's rows against the rules of its account, each payee once
    QList<ImportRule> proposals;
    // Shared by all statements: a payee proposed for one statement is not proposed again for the
    // next, and the first proposal stands. Texts are compared in the form GermanUpper() gives
    // them, while the proposal keeps its own spelling.
    QSet<QString> seen;
    for (int i = 0; i < import_.statements.size(); ++i) {
        QList<ImportRow> rows;
        for (const ImportRow& row : booked)
            if (row.statement == i)
                rows << row;
        for (const ImportRule& r : ProposeImportRules(rules_, import_.accounts[i], rows))
            if (!seen.contains(GermanUpper(r.text))) {
                seen.insert(GermanUpper(r.text));
                proposals << r;
            }
    }
    try {
        // The rules are loaded again only when some were stored, so the next booking proposes
        // against the current set. declined_ lives as long as the dialog and carries a No over to
        // later rounds.
        if (OfferImportRules(context().prompter, db_, proposals, declined_))
            rules_ = LoadImportRules(db_);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e,
                       QStringLiteral("StatementImportDlg"), __LINE__);
    }
}

// Opens the rules for the account of the first statement, or for 0 if there is none. Rows are
// touched only if the dialog reports a change.
void CStatementImportDlg::editRules() {
    CImpRuleDlg dlg(context(), db_, import_.accounts.value(0, 0), this);
    if (!dlg.start())
        return;
    dlg.exec();
    if (!dlg.changed())
        return;
    // the rows the rules gave a kind are given theirs again
    try {
        // Loaded before any row is cleared: if this fails, the rows keep the kinds they have.
        rules_ = LoadImportRules(db_);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e,
                       QStringLiteral("StatementImportDlg"), __LINE__);
        return;
    }
    // Puts rows with a kind from a rule back to having none, so that a deleted or changed rule
    // leaves no old kind behind. Kinds given by hand have byRule off and are not cleared here.
    for (ImportRow& row : import_.rows)
        if (row.byRule) {
            row.byRule = false;
            row.kindId = -1;
            row.kindName.clear();
            row.income = -1;
        }
    applyRules();
    showRows();
}

// Compares the movements of the statements with the program's and shows one line for each period,
// green where they agree and red where they don't. Entries without a valid first date have no
// period to show and are left out.
void CStatementImportDlg::showMovements() {
    QStringList lines;
    try {
        for (const StatementMovement& m : CompareMovements(db_, import_)) {
            if (!m.first.isValid())
                continue;
            // With all texts passed to a single arg(), the places are filled in one pass, so a
            // "%1" inside a statement's name is not taken for a place. Three statements in one
            // movement read as the first name "und 2 weitere".
            lines << QStringLiteral("<span style=\"color:%1\">%2, %3–%4: %5</span>")
                         .arg(m.agrees() ? QStringLiteral("#1a7f1a") : QStringLiteral("#c00000"),
                              (StatementName(import_.statements[m.statement]) +
                               (m.statements > 1
                                    ? QStringLiteral(" und %1 weitere").arg(m.statements - 1)
                                    : QString()))
                                  .toHtmlEscaped(),
                              m.first.toString(QStringLiteral("dd.MM.yyyy")),
                              m.last.toString(QStringLiteral("dd.MM.yyyy")),
                              m.text().toHtmlEscaped());
        }
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e,
                       QStringLiteral("StatementImportDlg"), __LINE__);
    }
    // Also reached after a DbError: the label is then emptied instead of going on showing an
    // outdated comparison.
    movements_->setText(lines.join(QStringLiteral("<br>")));
}

} // namespace wbq::gui
