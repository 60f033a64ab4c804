/*
 * Imports vouchers from another data file into the target database in three steps: open a source,
 * read its vouchers into a grid, import the marked ones. source_ holds the open file, and rows_
 * and the grid run in parallel, row r of one being row r of the other. Check marks live in the
 * grid until importMarked copies them into rows_. start must have succeeded before an import,
 * because it creates the importer. Every step that changes the source or the rows ends in
 * updateControls, which derives the enabled state from both.
 */
#include "ImpWBQDlg.h"
#include "data/TextUtil.h"

#include "ImportGrid.h"
#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "dialogs/DateEdit.h"
#include "dialogs/LogonDlg.h"
#include "frame/WaitCursor.h"
#include "masterdata/DirectionIcons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace wbq::gui {

namespace {

// These two days stand for "no source" in the date fields. Each field shows its special text, a
// blank, while its date equals its minimum, so the days serve as range limits and as values.
const QDate NoSourceFrom(1899, 12, 30);
const QDate NoSourceTo(2500, 12, 31);
const QString Module = QStringLiteral("ImpWBQDlg");

} // namespace

CImpWBQDlg::CImpWBQDlg(const GuiContext& context, Database& target, int targetVersion,
                       QWidget* parent)
    : CDialogEx(context, Id, parent), target_(target), targetVersion_(targetVersion),
      path_(new QLineEdit(this)), from_(new CDateEdit(NoSourceFrom, context.app.clock(), this)),
      to_(new CDateEdit(NoSourceTo, context.app.clock(), this)), kinds_(new QComboBox(this)),
      read_(new QPushButton(QStringLiteral("Einlesen der Belege"), this)),
      duplicates_(new QCheckBox(QStringLiteral("Duplikate importieren"), this)),
      import_(new QPushButton(QStringLiteral("Belege importieren"), this)),
      all_(new QPushButton(QStringLiteral("alle markieren"), this)),
      none_(new QPushButton(QStringLiteral("keinen markieren"), this)),
      grid_(new QTableWidget(this)), status_(new QLabel(this)) {
    setObjectName(QStringLiteral("ImpWBQDlg"));
    setWindowTitle(QStringLiteral("WBQ-Datenbasis importieren"));
    // Kept as a function object so that openSource does not depend on the dialog itself. nullopt
    // means the user cancelled, which differs from an empty password that was confirmed. It
    // captures 'this' and uses this->context(), as the constructor's parameter of the same name is
    // not captured.
    askPassword_ = [this](const QString& client, const QString& file) -> std::optional<QString> {
        CLogonDlg dlg(this->context(), CLogonDlg::Logon, client, file, this);
        if (dlg.exec() != QDialog::Accepted)
            return std::nullopt;
        return dlg.password();
    };
    path_->setReadOnly(true);
    // without a source both date fields stand empty
    from_->setSpecialValueText(QStringLiteral(" "));
    to_->setSpecialValueText(QStringLiteral(" "));
    from_->setDateRange(NoSourceFrom, NoSourceTo);
    // A range of a single day makes that day the minimum, which is what blanks the end date;
    // openSource widens the range again.
    to_->setDateRange(NoSourceTo, NoSourceTo);
    // The item data is the kind's id that readVouchers hands to the source; 0 is the entry for all
    // kinds.
    kinds_->addItem(QStringLiteral("[Alle Belegarten]"), 0);
    duplicates_->setToolTip(
        QStringLiteral("Auch Belege importieren, die mit gleichem Tag, gleicher Belegart und "
                       "gleichem Betrag schon vorhanden sind"));

    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    connect(browse, &QPushButton::clicked, this, &CImpWBQDlg::chooseSource);
    connect(read_, &QPushButton::clicked, this, &CImpWBQDlg::readVouchers);
    connect(import_, &QPushButton::clicked, this, &CImpWBQDlg::importMarked);
    connect(all_, &QPushButton::clicked, this, &CImpWBQDlg::markAll);
    connect(none_, &QPushButton::clicked, this, &CImpWBQDlg::markNone);
    auto* back = new QPushButton(QStringLiteral("Zurück"), this);
    connect(back, &QPushButton::clicked, this, &CImpWBQDlg::reject);

    // showRow fills these columns by fixed index, 0 to 6, and importMarked reads the check mark
    // from column 0. A changed order has to be followed in both.
    SetUpImportGrid(grid_,
                    {QStringLiteral("E/A"), QStringLiteral("Datum"), QStringLiteral("Belegart"),
                     QStringLiteral("Betrag"), QStringLiteral("Konto"), QStringLiteral("BLZ"),
                     QStringLiteral("Bemerkung")},
                    {50, 110, 160, 80, 110, 80});

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Importdatei:"), this), 0, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(path_, 1);
    fileRow->addWidget(browse);
    form->addLayout(fileRow, 0, 1, 1, 4);
    form->addWidget(new QLabel(QStringLiteral("Belege von:"), this), 1, 0);
    form->addWidget(from_, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("bis"), this), 1, 2);
    form->addWidget(to_, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Belegart:"), this), 2, 0);
    form->addWidget(kinds_, 2, 1, 1, 3);
    form->addWidget(read_, 2, 4, Qt::AlignLeft);
    form->setColumnStretch(4, 1);
    auto* markRow = new QHBoxLayout;
    markRow->addWidget(all_);
    markRow->addWidget(none_);
    markRow->addStretch();
    markRow->addWidget(duplicates_);
    markRow->addWidget(import_);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(back);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(grid_, 1);
    layout->addLayout(markRow);
    layout->addLayout(bottom);
    resize(820, 560);
    updateControls();
}

CImpWBQDlg::~CImpWBQDlg() = default;

// Creates the importer, which may already fail on the target database. After false importer_ stays
// null, and importMarked uses it without a test, so the dialog must not be run then.
bool CImpWBQDlg::start() {
    try {
        importer_ = std::make_unique<DataFileImporter>(target_, context().app.clock());
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, Module, __LINE__);
        return false;
    }
    return true;
}

QString CImpWBQDlg::sourcePath() const {
    return path_->text();
}

// The fields need an open source, the mark and import buttons also need at least one row. The read
// button is left enabled, which is why readVouchers checks for a source itself.
void CImpWBQDlg::updateControls() {
    const bool open = source_ != nullptr;
    for (QWidget* w : {static_cast<QWidget*>(from_), static_cast<QWidget*>(to_),
                       static_cast<QWidget*>(kinds_), static_cast<QWidget*>(grid_)})
        w->setEnabled(open);
    const bool rows = open && grid_->rowCount() > 0;
    for (QPushButton* b : {import_, all_, none_})
        b->setEnabled(rows);
}

// Returns to the state without a source: rows and grid are emptied together, the kind list shrinks
// to its first entry, and both dates go blank again. It does not refresh the enabled state; the
// callers do that once they know how the opening ended.
void CImpWBQDlg::closeSource() {
    source_.reset();
    rows_.clear();
    grid_->setRowCount(0);
    kinds_->clear();
    kinds_->addItem(QStringLiteral("[Alle Belegarten]"), 0);
    from_->setDate(NoSourceFrom);
    to_->setDateRange(NoSourceTo, NoSourceTo);
    path_->clear();
}

void CImpWBQDlg::chooseSource() {
    if (!context().chooseFile)
        return;
    const QString path = context().chooseFile(FileDialogKind::ChooseDataFile, this);
    if (!path.isEmpty())
        openSource(path);
}

// Opens the source in two stages: the owner data tells whether a password is needed, and only then
// is the file opened with it. The previous source is closed even if the new one fails or the user
// cancels, so after false there is no source at all.
bool CImpWBQDlg::openSource(const QString& path) {
    closeSource(); // the source held so far is let go first
    path_->setText(path);
    Log& log = context().app.log();
    const Clock& clock = context().app.clock();
    try {
        QString password;
        const ImportSource::Owner owner = ImportSource::owner(path, log, clock);
        if (owner.hasPassword) {
            const auto typed = askPassword_(owner.clientName, QFileInfo(path).fileName());
            // Cancelling the password is the user's own choice, so the dialog falls back to the
            // empty state without a message.
            if (!typed) {
                closeSource();
                updateControls();
                return false;
            }
            password = *typed;
        }
        // Set only after the password dialog, which would otherwise stand under the wait cursor.
        WaitCursor wait;
        source_ = ImportSource::open(path, log, clock, targetVersion_, password);
    } catch (const ImportSourceRefused& e) {
        context().prompter.warning(e.message(), e.title());
    } catch (const DataFileInUseError& e) {
        context().prompter.error(e.description());
    } catch (const DbError& e) {
        ReportComError(context().prompter, log, e, Module, __LINE__);
    }
    // Each handler above only reports; source_ is still null after any of them, so the cleaning up
    // is done once here.
    if (!source_) {
        closeSource();
        updateControls();
        return false;
    }
    // The range must be widened before setDate, or the end date would be held at the single day
    // allowed so far. The minimum now is 31.12.1899, so the latest day, 31.12.2500, is no longer
    // the minimum and shows as a real date.
    to_->setDateRange(NoSourceFrom.addDays(1), NoSourceTo);
    from_->setDate(source_->firstDate());
    to_->setDate(source_->lastDate());
    for (const SourceKind& k : source_->kinds())
        kinds_->addItem(k.name, k.id);
    updateControls();
    return true;
}

// Fills grid row r from rows_[r]. The grid must already have that row, so readVouchers sets the
// row count before its loop.
void CImpWBQDlg::showRow(int r) {
    const SourceVoucher& v = rows_.at(r);
    static const QList<QIcon> directions = directionIcons();
    auto* mark = new QTableWidgetItem;
    mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    mark->setCheckState(v.marked ? Qt::Checked : Qt::Unchecked);
    // The flag is the index into the icon list: 0 gives the expense icon, 1 the income icon.
    mark->setIcon(directions.at(v.income));
    mark->setToolTip(v.income ? QStringLiteral("Einnahme") : QStringLiteral("Ausgabe"));
    grid_->setItem(r, 0, mark);
    QString date = v.date.toString(QStringLiteral("dd.MM.yyyy"));
    if (context().app.options().dayName) {
        static const QLocale german = moneyLocale();
        QString day = german.dayName(v.date.dayOfWeek(), QLocale::ShortFormat);
        // The short day name may end in a dot: "Mo." and 03.06.2024 become "Mo 03.06.2024".
        day.remove(QLatin1Char('.'));
        date = day + QLatin1Char(' ') + date;
    }
    grid_->setItem(r, 1, ImportGridCell(date));
    grid_->setItem(r, 2, ImportGridCell(v.kindName));
    // 123456 cents show as "1234.56", with a point and no grouping, since asprintf does not follow
    // the locale. The rounding to double touches only the display; the import gets the cents in
    // rows_.
    auto* amount = ImportGridCell(QString::asprintf("%.2f", double(v.cents) / 100.0));
    amount->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = amount->font();
    bold.setBold(true);
    amount->setFont(bold);
    amount->setForeground(v.income ? QColor(0, 153, 0) : QColor(204, 0, 0));
    grid_->setItem(r, 3, amount);
    grid_->setItem(r, 4, ImportGridCell(v.accountNumber));
    grid_->setItem(r, 5, ImportGridCell(v.bankCode));
    grid_->setItem(r, 6, ImportGridCell(v.remark));
}

void CImpWBQDlg::readVouchers() {
    if (!source_) {
        context().prompter.warning(QStringLiteral("Bitte zuerst eine Datenbasis angeben !!!"));
        return;
    }
    // Emptied before the reading, so that a database error leaves no rows of an earlier selection
    // behind that could still be imported.
    rows_.clear();
    grid_->setRowCount(0);
    ImportSource::ReadResult read;
    try {
        WaitCursor wait;
        read = source_->read(from_->date(), to_->date(), kinds_->currentData().toLongLong());
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, Module, __LINE__);
        updateControls();
        return;
    }
    rows_ = read.rows;
    if (rows_.isEmpty()) {
        context().prompter.information(QStringLiteral("Keine Belege vorhanden..."),
                                       QStringLiteral("Information"));
        status_->clear();
    } else {
        grid_->setRowCount(int(rows_.size()));
        for (int r = 0; r < rows_.size(); ++r)
            showRow(r);
        QString status = QStringLiteral(" %1 eingelesen").arg(VoucherCountText(rows_.size()));
        // Vouchers the source could not read are not in the grid; the status line is where their
        // number appears.
        if (read.leftOut > 0)
            status += QStringLiteral(" (%1 nicht lesbar ausgelassen)").arg(read.leftOut);
        status_->setText(status);
    }
    updateControls();
}

// Changes the check marks in the grid alone; rows_ learns of them in importMarked.
void CImpWBQDlg::markAll() {
    for (int r = 0; r < grid_->rowCount(); ++r)
        grid_->item(r, 0)->setCheckState(Qt::Checked);
}

void CImpWBQDlg::markNone() {
    for (int r = 0; r < grid_->rowCount(); ++r)
        grid_->item(r, 0)->setCheckState(Qt::Unchecked);
}

// Copies the marks from the grid into rows_ and hands the whole list to the importer, marked or
// not. Rows exist only while a source is open, because closeSource empties them, so source_ is set
// whenever the count gets past zero.
void CImpWBQDlg::importMarked() {
    int marked = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        rows_[r].marked = grid_->item(r, 0)->checkState() == Qt::Checked;
        marked += rows_[r].marked ? 1 : 0;
    }
    if (marked == 0) {
        context().prompter.warning(QStringLiteral("Bitte zuerst mind. einen Beleg markieren !!!"));
        return;
    }
    if (!context().prompter.askYesNo(QStringLiteral("Markierte Belege jetzt importieren?")))
        return;
    DataFileImporter::Result result;
    try {
        WaitCursor wait;
        result = importer_->import(rows_, duplicates_->isChecked(), source_.get());
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, Module, __LINE__);
        return;
    }
    // Once true it stays true: if a first run imports 5 vouchers and a second finds nothing but
    // duplicates, the target has still changed.
    imported_ = imported_ || result.imported > 0;
    status_->setText(QStringLiteral(" %1 importiert, (%2 Duplikate)")
                         .arg(VoucherCountText(result.imported))
                         .arg(result.duplicates));
    // Both notes are independent of each other and may follow one another; an empty text means
    // there is nothing to tell. The dialog stays open with its rows and marks, so another run is
    // possible.
    if (const QString message = DataFileImporter::OtherDirectionMessage(result); !message.isEmpty())
        context().prompter.warning(message);
    if (const QString message = DataFileImporter::DocumentsMessage(result); !message.isEmpty())
        context().prompter.warning(message);
}

} // namespace wbq::gui
