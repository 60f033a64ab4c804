/*
 * Lets the user choose an import source, and brings a bank statement into one account. The import
 * dialog starts with start(), which loads the account's settings and builds the window for
 * choosing kinds. readFile() then turns the file into rows_, rules or assignKind() give the rows
 * their kinds, and book() writes them and closes the dialog. Grid row r shows rows_[r], and the
 * lines left out follow from row rows_.size() on, so code that changes one side must change the
 * other. Remarks are edited in the grid alone and must be taken back with takeEditedRemarks()
 * before rows are redrawn or booked.
 */
#include "ImportDlg.h"
#include "app/InputFile.h"
#include "data/Conversions.h"
#include "data/TextUtil.h"
#include "exchange/BankStatement.h"

#include "ImportGrid.h"
#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "data/SqlFunctions.h"
#include "data/SqlValues.h"
#include "data/TextRules.h"
#include "exchange/ImpRuleDlg.h"
#include "exchange/ImportDetection.h"
#include "exchange/ImportRules.h"
#include "frame/WaitCursor.h"
#include "masterdata/DirectionIcons.h"
#include "vouchers/SelKindDlg.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace wbq::gui {

// The three radio buttons share this dialog as parent, so Qt keeps them mutually exclusive. With
// CSV checked at the start one of them is chosen at any time, which source() relies on.
CImpSrcDlg::CImpSrcDlg(const GuiContext& context, QWidget* parent)
    : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("ImpSrcDlg"));
    setWindowTitle(QStringLiteral("Datenquelle auswählen"));
    csv_ = new QRadioButton(QStringLiteral("CSV-Datei"), this);
    wbq_ = new QRadioButton(QStringLiteral("WBQ-Datenbasis"), this);
    statement_ = new QRadioButton(QStringLiteral("Kontoauszug (CAMT, MT940)"), this);
    statement_->setToolTip(QStringLiteral("Kontoauszug im Format der Bank: CAMT (XML, auch "
                                          "mehrere in einer ZIP-Datei) oder MT940"));
    csv_->setChecked(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(ok, &QPushButton::clicked, this, &CImpSrcDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CImpSrcDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(csv_);
    layout->addWidget(wbq_);
    layout->addWidget(statement_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

// Tests two buttons only: when neither is checked, the statement button must be, so 2 needs no
// test of its own.
int CImpSrcDlg::source() const {
    return csv_->isChecked() ? 0 : wbq_->isChecked() ? 1 : 2;
}

namespace {

// The position in this array is the row in columns_. The tooltips in the constructor,
// showSettings(), settings() and the checks in readFile() address the rows by number, so a new or
// moved entry has to be followed in each of them. The starred first two are the ones readFile()
// insists on.
const char* const Targets[] = {"Buchungsdatum*", "Betrag*",          "Bemerkung1",
                               "Bemerkung2",     "Soll/Haben (S/H)", "Betrag Haben"};
// Must match the length of Targets and of the numbers array in readFile(), whose loop runs up to
// it.
constexpr int TargetCount = 6;

} // namespace

// Builds the widgets without touching the database. Title, stored settings and the kind window
// come later in start(), which can fail and report it.
CImportDlg::CImportDlg(const GuiContext& context, Database& db, qint64 accountId, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), accountId_(accountId), file_(new QLineEdit(this)),
      separator_(new QComboBox(this)), quote_(new QComboBox(this)), skip_(new QSpinBox(this)),
      columns_(new QTreeWidget(this)), grid_(new QTableWidget(this)) {
    setObjectName(QStringLiteral("ImportDlg"));
    // The item data is the character code, which settings() turns back into a QChar: 59 becomes
    // ';' and 9 the tabulator. The first entry is also the fallback when showSettings() meets a
    // character that is not listed.
    for (const auto& [text, code] : {std::pair{"<Semikolon>", 59}, std::pair{"<Komma>", 44},
                                     std::pair{"<Tabulator>", 9}, std::pair{"<Pipe (|)>", 124}})
        separator_->addItem(QString::fromUtf8(text), code);
    // Code 0 stands for no quoting and becomes a null QChar in settings().
    for (const auto& [text, code] :
         {std::pair{"<keiner>", 0}, std::pair{"\"Daten\"", 34}, std::pair{"'Daten'", 39}})
        quote_->addItem(QString::fromUtf8(text), code);
    skip_->setRange(0, 999);
    columns_->setColumnCount(2);
    columns_->setHeaderLabels({QStringLiteral("Spalte"), QStringLiteral("zuordnen zu")});
    columns_->setRootIsDecorated(false);
    // The tree passed as parent takes the new item over. The empty first text means that no column
    // is assigned yet.
    for (const char* target : Targets)
        new QTreeWidgetItem(columns_, {QString(), QString::fromUtf8(target)});
    columns_->topLevelItem(4)->setToolTip(
        1, QStringLiteral("Spalte mit S (Soll) oder H (Haben), wenn die Beträge kein Vorzeichen "
                          "haben"));
    columns_->topLevelItem(5)->setToolTip(
        1, QStringLiteral("Spalte der Gutschriften, wenn Soll und Haben getrennt stehen; "
                          "\"Betrag\" ist dann die Spalte der Belastungen"));
    // A current row from the start lets the digit keys work at once, since eventFilter() writes
    // into the current item.
    columns_->setCurrentItem(columns_->topLevelItem(0));
    // The filter sees the keys before the tree does, which would otherwise use typed digits to
    // search its items.
    columns_->installEventFilter(this);
    columns_->setToolTip(QStringLiteral("Spaltennummer mit den Zifferntasten eingeben"));

    auto* browse = new QPushButton(QStringLiteral("..."), this);
    connect(browse, &QPushButton::clicked, this, &CImportDlg::chooseFile);
    auto* save = new QPushButton(QStringLiteral("Speichern"), this);
    connect(save, &QPushButton::clicked, this, &CImportDlg::saveSettings);
    auto* detectButton = new QPushButton(QStringLiteral("Erkennen"), this);
    detectButton->setObjectName(QStringLiteral("detect"));
    detectButton->setToolTip(QStringLiteral("Einstellungen aus der gewählten Datei vorschlagen"));
    connect(detectButton, &QPushButton::clicked, this, &CImportDlg::detect);
    auto* read = new QPushButton(QStringLiteral("3. Einlesen der Belege"), this);
    read->setObjectName(QStringLiteral("read"));
    connect(read, &QPushButton::clicked, this, &CImportDlg::readFile);
    auto* clear = new QPushButton(QStringLiteral("Löschen"), this);
    connect(clear, &QPushButton::clicked, this, &CImportDlg::clearRows);
    auto* rules = new QPushButton(QStringLiteral("Regeln..."), this);
    rules->setObjectName(QStringLiteral("rules"));
    rules->setToolTip(QStringLiteral("Zuordnungsregeln: Belegarten nach Text der Bemerkung"));
    connect(rules, &QPushButton::clicked, this, &CImportDlg::editRules);
    auto* assign = new QPushButton(QStringLiteral("Belegarten zuordnen"), this);
    connect(assign, &QPushButton::clicked, this, &CImportDlg::showKinds);
    auto* bookButton = new QPushButton(QStringLiteral("5. Belege Importieren"), this);
    bookButton->setObjectName(QStringLiteral("book"));
    connect(bookButton, &QPushButton::clicked, this, &CImportDlg::book);
    auto* close = new QPushButton(QStringLiteral("Schließen"), this);
    connect(close, &QPushButton::clicked, this, &CImportDlg::reject);

    // Four widths for five headers: the last column, the remark, stretches over the remaining
    // space.
    SetUpImportGrid(grid_,
                    {QStringLiteral("E/A"), QStringLiteral("Datum"), QStringLiteral("Belegart"),
                     QStringLiteral("Betrag"), QStringLiteral("Bemerkung")},
                    {30, 110, 180, 90});
    // With this policy Qt builds the context menu from the actions added to grid_ below.
    grid_->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* setKind = new QAction(QStringLiteral("&Belegart festlegen"), grid_);
    connect(setKind, &QAction::triggered, this, &CImportDlg::showKinds);
    auto* removeOne = new QAction(QStringLiteral("Beleg &löschen"), grid_);
    removeOne->setShortcut(QKeySequence::Delete);
    // Delete removes a voucher only while the grid itself has the focus. In the column list the
    // same key clears a column number, and in an open remark editor it deletes text.
    removeOne->setShortcutContext(Qt::WidgetShortcut);
    connect(removeOne, &QAction::triggered, this, &CImportDlg::removeRow);
    grid_->addActions({setKind, removeOne});

    auto* settingsBox = new QGroupBox(QStringLiteral(" 1. Einstellungen "), this);
    auto* form = new QGridLayout(settingsBox);
    form->addWidget(new QLabel(QStringLiteral("Trennzeichen (CSV):"), this), 0, 0);
    form->addWidget(separator_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Feldbegrenzer (CSV):"), this), 1, 0);
    form->addWidget(quote_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Zeilen überspringen:"), this), 2, 0);
    form->addWidget(skip_, 2, 1);
    form->addWidget(columns_, 0, 2, 4, 1);
    form->addWidget(detectButton, 3, 0);
    form->addWidget(save, 3, 1);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("2. Datei:"), this));
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);
    fileRow->addWidget(read);
    auto* gridBox = new QGroupBox(
        QStringLiteral(
            " 4. Belegarten zuordnen (nur Belege mit Belegart werden später importiert) "),
        this);
    auto* gridLayout = new QVBoxLayout(gridBox);
    gridLayout->addWidget(grid_);
    auto* gridButtons = new QHBoxLayout;
    gridButtons->addWidget(assign);
    gridButtons->addWidget(clear);
    gridButtons->addWidget(rules);
    gridButtons->addStretch();
    gridButtons->addWidget(bookButton);
    gridButtons->addWidget(close);
    gridLayout->addLayout(gridButtons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(settingsBox);
    layout->addLayout(fileRow);
    layout->addWidget(gridBox, 1);
    resize(860, 620);
}

// Stops with a message when there is no account to import into. If no settings are found for the
// account, the widgets keep their first entries, semicolon and no quoting. The final result is
// that of the kind window's own start().
bool CImportDlg::start() {
    try {
        if (CountAccounts(db_) == 0) {
            context().prompter.warning(QStringLiteral("Bitte zuerst mind. ein Konto anlegen !!!"));
            return false;
        }
        // In SQL a NULL operand makes the whole concatenation NULL, so both parts are replaced by
        // an empty text; otherwise an account without BLZ would lose its number in the title as
        // well.
        const QString label =
            GetSqlValue(db_,
                        QStringLiteral("coalesce(ACCOUNT_TEXT(KTNR),'') || ' (' || "
                                       "coalesce(BLZ,'') || ')'"),
                        QStringLiteral("ACCOUNTS"), QStringLiteral("ID=?"), {accountId_})
                .toString();
        setWindowTitle(QStringLiteral("Import Belege zu Konto %1").arg(label));
        if (const auto s = LoadImportSettings(db_, accountId_))
            showSettings(*s);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImportDlg"),
                       __LINE__);
        return false;
    }
    // Calls back into assignKind() when a kind is chosen. The dialog is its parent and destroys
    // it, so the captured this does not dangle; kinds_ is a QPointer and turns null if the window
    // goes first.
    kinds_ = new CSelKindDlg(
        context(),
        [this](qint64 id, const QString& name, int income) { assignKind(id, name, income); }, db_,
        this);
    return kinds_->start();
}

// Zero and negative numbers are shown as blank, and settings() reads a blank as 0, so "not
// assigned" survives the way there and back.
void CImportDlg::setColumn(int row, int number) {
    columns_->topLevelItem(row)->setText(0, number > 0 ? QString::number(number) : QString());
}

// Counterpart of settings(). findData() gives -1 for a character that is not in the list; max()
// turns that into 0, so a stored ':' (58) would show as semicolon instead of leaving the list
// without a choice.
void CImportDlg::showSettings(const ImportSettings& s) {
    separator_->setCurrentIndex(std::max(0, separator_->findData(int(s.separator.unicode()))));
    // A null quote is looked up as 0, the code of the entry for no quoting.
    quote_->setCurrentIndex(
        std::max(0, quote_->findData(s.quote.isNull() ? 0 : int(s.quote.unicode()))));
    skip_->setValue(s.skipLines);
    setColumn(0, s.dateColumn);
    setColumn(1, s.amountColumn);
    setColumn(2, s.remark1);
    setColumn(3, s.remark2);
    setColumn(4, s.signColumn);
    setColumn(5, s.creditColumn);
}

// Reads the current state of the widgets, saved or not. toInt() gives 0 for a blank column text,
// which means no column; whether that is acceptable is decided in readFile().
ImportSettings CImportDlg::settings() const {
    ImportSettings s;
    s.separator = QChar(separator_->currentData().toInt());
    const int quote = quote_->currentData().toInt();
    s.quote = quote ? QChar(quote) : QChar();
    s.skipLines = skip_->value();
    s.dateColumn = columns_->topLevelItem(0)->text(0).toInt();
    s.amountColumn = columns_->topLevelItem(1)->text(0).toInt();
    s.remark1 = columns_->topLevelItem(2)->text(0).toInt();
    s.remark2 = columns_->topLevelItem(3)->text(0).toInt();
    s.signColumn = columns_->topLevelItem(4)->text(0).toInt();
    s.creditColumn = columns_->topLevelItem(5)->text(0).toInt();
    return s;
}

// Edits the column number of the current row by keyboard: "1" followed by "2" gives "12".
// Returning true keeps a handled key from the tree; other keys, and keys pressed without a current
// item, go on to the base class.
bool CImportDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == columns_ && event->type() == QEvent::KeyPress) {
        QTreeWidgetItem* item = columns_->currentItem();
        const auto* key = static_cast<QKeyEvent*>(event);
        if (item) {
            QString number = item->text(0);
            if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
                // Three digits are the limit, so 999 is the highest column. A fourth digit is
                // dropped but still counts as handled.
                if (number.size() < 3)
                    item->setText(0, number + QChar('0' + (key->key() - Qt::Key_0)));
                return true;
            }
            if (key->key() == Qt::Key_Backspace) {
                // chop() leaves an empty text empty, so Backspace on a blank row does no harm.
                number.chop(1);
                item->setText(0, number);
                return true;
            }
            if (key->key() == Qt::Key_Delete) {
                item->setText(0, QString());
                return true;
            }
        }
    }
    return CDialogEx::eventFilter(watched, event);
}

// Cancelling yields an empty path, and the name already in the field stays. Nothing is read here;
// that waits for detect() or readFile().
void CImportDlg::chooseFile() {
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Datendatei auswählen"), QString(),
        QStringLiteral("Datendatei (*.csv);;Textdatei (*.txt);;Alle (*.*)"));
    if (!path.isEmpty())
        file_->setText(path);
}

// Stores what the widgets show for this account. The column numbers are not checked here, so
// settings without a date column get this far; readFile() is where they are refused.
void CImportDlg::saveSettings() {
    try {
        SaveImportSettings(db_, accountId_, settings());
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImportDlg"),
                       __LINE__);
        return;
    }
    context().prompter.information(QStringLiteral("Einstellungen gespeichert..."),
                                   QStringLiteral("Informationen"));
}

// Common entry for detect() and readFile(). Failures are reported here, so callers only stop on
// nullopt and must not report again. The size limit is handed to ReadInputFile() along with the
// path.
std::optional<QByteArray> CImportDlg::readChosenFile() {
    const QString path = file_->text().trimmed();
    const InputFile file = ReadInputFile(path, MaxStatementBytes);
    if (!file.error.isEmpty()) {
        ReportFileError(context().prompter, context().app.log(), file.error,
                        QStringLiteral("ImportDlg"), __LINE__);
        return std::nullopt;
    }
    return file.bytes;
}

// Overwrites the settings shown with the proposal. The stored ones change only through
// saveSettings(), and rows already read stay until the next readFile().
void CImportDlg::detect() {
    if (file_->text().trimmed().isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte zuerst einen Dateinamen angeben !!!"));
        return;
    }
    WaitCursor wait;
    if (const auto bytes = readChosenFile())
        showSettings(DetectImportSettings(*bytes));
}

// Redraws one voucher row from rows_, replacing its five cells. Grid row r must exist already. The
// remark cell is replaced too, so an edit not yet taken by takeEditedRemarks() would be lost.
void CImportDlg::showRow(int r) {
    const ImportRow& row = rows_.at(r);
    // Built on the first call and shared by all later ones, as this runs once per row.
    static const QList<QIcon> directions = directionIcons();
    auto* direction = ImportGridCell(QString());
    // Rows without a kind have no direction, for example -1 after editRules() has reset them. The
    // test also keeps the index within the two icons used.
    if (row.income == 0 || row.income == 1)
        direction->setIcon(directions.at(row.income));
    grid_->setItem(r, 0, direction);
    // A date that could not be read appears as the file has it, so that the user sees what was
    // wrong.
    auto* date =
        ImportGridCell(row.date ? row.date->toString(QStringLiteral("dd.MM.yyyy")) : row.dateText);
    if (!row.date) {
        date->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        date->setToolTip(QStringLiteral("ungültiges Datumsformat"));
    } else if (*row.date > context().app.clock().today()) {
        // Compared with the application's clock: a row dated today passes, one dated tomorrow gets
        // the warning.
        date->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
        date->setToolTip(
            QStringLiteral("Buchungsdatum liegt in der Zukunft: wird nicht importiert"));
    }
    grid_->setItem(r, 1, date);
    auto* kind = ImportGridCell(row.kindName);
    if (row.byRule)
        kind->setToolTip(QStringLiteral("durch Regel zugeordnet"));
    grid_->setItem(r, 2, kind);
    // The amount is kept in cents. Without a valid value the original text is shown, with the
    // tooltip telling why.
    auto* amount = ImportGridCell(row.cents ? GermanCentsText(*row.cents) : row.amountText);
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (!row.cents)
        amount->setToolTip(QStringLiteral("Betrag ungültig"));
    grid_->setItem(r, 3, amount);
    // A plain item keeps Qt's default flags and can therefore be edited, unlike the cells from
    // ImportGridCell().
    auto* remark = new QTableWidgetItem(row.remark);
    grid_->setItem(r, 4, remark);
}

// Checks file name and columns first, and leaves the old rows alone if these are wrong. Once the
// file has been read, rows_, leftOut_ and the grid are replaced, including kinds given by hand to
// the rows before.
void CImportDlg::readFile() {
    const QString path = file_->text().trimmed();
    if (path.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte zuerst einen Dateinamen angeben !!!"));
        return;
    }
    const ImportSettings s = settings();
    const int numbers[] = {s.dateColumn, s.amountColumn, s.remark1,
                           s.remark2,    s.signColumn,   s.creditColumn};
    // Date and amount need a column of at least 1; the other four may be 0 for "not assigned". The
    // message counts from 1, so a missing amount column (i = 1) is reported as row 2.
    for (int i = 0; i < TargetCount; ++i)
        if (numbers[i] < 0 || (i < 2 && numbers[i] <= 0)) {
            context().prompter.warning(
                QStringLiteral("Spaltenzuordnung Zeile %1 ungültig !!!").arg(i + 1));
            return;
        }
    WaitCursor wait;
    const auto bytes = readChosenFile();
    // Clearing the grid keeps rows of an earlier file from being booked while the field names one
    // that could not be read.
    if (!bytes) {
        clearRows();
        return;
    }
    const ImportReadResult read = ReadStatement(*bytes, s);
    rows_ = read.rows;
    int byRule = 0;
    // A database error is reported but does not end the reading: the vouchers still appear, and
    // kinds can be given by hand.
    try {
        rules_ = LoadImportRules(db_);
        byRule = ApplyImportRules(rules_, accountId_, rows_);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImportDlg"),
                       __LINE__);
    }
    leftOut_ = read.leftOut;
    // The rows must exist before cells are set in them. With 20 vouchers and 3 lines left out
    // there are 23 rows, the vouchers in 0 to 19 and the others in 20 to 22.
    grid_->setRowCount(int(rows_.size() + leftOut_.size()));
    for (int r = 0; r < rows_.size(); ++r)
        showRow(r);
    showLeftOut();
    QString message = QStringLiteral("%1 eingelesen...").arg(VoucherCountText(rows_.size()));
    if (!leftOut_.isEmpty())
        message += QStringLiteral("\n(%1 Zeilen ohne Beleg ausgelassen, grau am Ende der Liste)")
                       .arg(leftOut_.size());
    if (byRule > 0)
        message += QStringLiteral("\n(%1 durch Regeln zugeordnet)").arg(VoucherCountText(byRule));
    context().prompter.information(message, QStringLiteral("Informationen"));
}

// Fills the rows below the vouchers and relies on readFile() having set the row count for both
// lists.
void CImportDlg::showLeftOut() {
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int i = 0; i < leftOut_.size(); ++i) {
        const LeftOutLine& l = leftOut_.at(i);
        const int r = int(rows_.size()) + i;
        const QString tip = QStringLiteral("Zeile %1 ausgelassen: %2").arg(l.line).arg(l.reason);
        const QStringList cells{QString(), QStringLiteral("Zeile %1").arg(l.line),
                                QStringLiteral("ausgelassen"), l.reason, l.text};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = ImportGridCell(cells[c]);
            item->setFlags(Qt::NoItemFlags); // neither chosen nor booked
            item->setForeground(grey);
            item->setToolTip(tip);
            grid_->setItem(r, c, item);
        }
    }
}

// Empties both lists together with the grid, so that row numbers never point at entries that are
// gone.
void CImportDlg::clearRows() {
    rows_.clear();
    leftOut_.clear();
    grid_->setRowCount(0);
}

// Removes a single voucher, the first of the selection, even if several are marked. It leaves the
// import list only; the file is not touched.
void CImportDlg::removeRow() {
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return;
    const int r = selected.first().row();
    if (r >= rows_.size())
        return; // a line left out
    // Has to come before the two removals, while grid rows and rows_ still have the same numbers.
    // Removing from both keeps them in step, and the lines left out move up by one.
    takeEditedRemarks();
    rows_.removeAt(r);
    grid_->removeRow(r);
}

// Does nothing before start() or without vouchers. The window is placed just right of the dialog
// so that the grid stays visible.
void CImportDlg::showKinds() {
    if (!kinds_ || rows_.isEmpty())
        return;
    kinds_->move(frameGeometry().right() + 5, frameGeometry().top() + 3);
    kinds_->show();
    kinds_->raise();
}

// Called by the kind window and applied to all selected vouchers. Clearing byRule matters later:
// editRules() resets only rows that still carry that mark, so a choice made by hand survives a
// change of the rules.
void CImportDlg::assignKind(qint64 id, const QString& name, int income) {
    const QModelIndexList selected = grid_->selectionModel()->selectedRows();
    if (selected.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte mind. einen Eintrag markieren !!!"));
        return;
    }
    takeEditedRemarks(); // a remark corrected in the grid stays corrected
    // Highest row assigned, because the selection need not come in row order. With rows 2 and 4
    // marked out of 10, row 5 is selected next; after the last voucher the selection stays where
    // it is.
    int last = 0;
    for (const QModelIndex& index : selected) {
        if (index.row() >= rows_.size())
            continue; // a line left out
        ImportRow& row = rows_[index.row()];
        row.byRule = false; // chosen by hand
        row.kindId = id;
        row.kindName = name;
        row.income = income;
        showRow(index.row());
        last = std::max(last, index.row());
    }
    // the next row, so that kinds can be given row after row
    if (last + 1 < rows_.size())
        grid_->selectRow(last + 1);
    // Selecting a row may be followed at once by the next choice of a kind, without a click back
    // into that window.
    if (kinds_)
        kinds_->setFocus();
}

// Hands all rows to BookImport(), with the duplicate question as a callback. After a database
// error the dialog stays open with its rows, so the user can try again; after success it closes,
// even if nothing was imported.
void CImportDlg::book() {
    if (rows_.isEmpty()) {
        context().prompter.warning(QStringLiteral("Keine Belege zum Import vorhanden !!!"));
        return;
    }
    // BookImport() works on rows_, so remarks changed in the grid would not be booked without
    // this.
    takeEditedRemarks();
    ImportBookResult result;
    try {
        // Ends with the try block, so the normal cursor is back before the result or an error is
        // shown.
        WaitCursor wait;
        // an overlapping month is one answer: "Ja für alle" / "Nein für alle"
        RepeatedQuestion duplicate(context().prompter);
        result = BookImport(db_, context().app.clock(), accountId_, rows_,
                            [&duplicate](const QString& q) { return duplicate.ask(q); });
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImportDlg"),
                       __LINE__);
        return;
    }
    // Once true it stays true; callers ask imported() after the dialog has closed.
    imported_ = imported_ || result.imported > 0;
    context().prompter.information(QStringLiteral("%1 von %2 importiert...")
                                       .arg(VoucherCountText(result.imported))
                                       .arg(result.rows),
                                   QStringLiteral("Informationen"));
    // Must run before accept(), while the dialog is still open behind the question.
    offerRules();
    accept(); // booked: the dialog has done its work
}

// Copies column 4 back into rows_, passing it through CleanRemark(). The loop ends at
// rows_.size(), so the text of lines left out is not taken for a remark. Code that redraws with
// showRow() after the user could edit has to call this first.
void CImportDlg::takeEditedRemarks() {
    for (int r = 0; r < rows_.size(); ++r)
        if (QTableWidgetItem* remark = grid_->item(r, 4))
            rows_[r].remark = CleanRemark(remark->text());
}

// Only bookable rows are a basis for proposals. declined_ is filled by OfferImportRules() when the
// user says no. An error here is reported only: the vouchers are booked already, and book() goes
// on to close the dialog.
void CImportDlg::offerRules() {
    QList<ImportRow> booked;
    for (const ImportRow& row : rows_)
        if (row.bookable())
            booked << row;
    try {
        if (OfferImportRules(context().prompter, db_,
                             ProposeImportRules(rules_, accountId_, booked), declined_))
            rules_ = LoadImportRules(db_);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImportDlg"),
                       __LINE__);
    }
}

// Applies changed rules to the rows already read, so the file need not be read again. If the rule
// dialog changed nothing, rows and grid stay as they are.
void CImportDlg::editRules() {
    CImpRuleDlg dlg(context(), db_, accountId_, this);
    if (!dlg.start())
        return;
    dlg.exec();
    if (!dlg.changed())
        return;
    // the rows the rules gave a kind are given theirs again
    takeEditedRemarks();
    // Loaded before any row is reset, so a failure leaves the kinds as they were.
    try {
        rules_ = LoadImportRules(db_);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ImportDlg"),
                       __LINE__);
        return;
    }
    // A rule may have been deleted or changed and no longer match, so its old result must not
    // linger. The values set here mean "no kind"; rows assigned by hand are passed over.
    for (ImportRow& row : rows_)
        if (row.byRule) {
            row.byRule = false;
            row.kindId = -1;
            row.kindName.clear();
            row.income = -1;
        }
    ApplyImportRules(rules_, accountId_, rows_);
    for (int r = 0; r < rows_.size(); ++r)
        showRow(r);
}

} // namespace wbq::gui
