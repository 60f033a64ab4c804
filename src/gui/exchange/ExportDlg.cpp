/*
 * Lets the user pick a target file, a format and a set of vouchers, then writes the vouchers or a
 * ZIP package of their documents. The ids of the two button groups carry the choices: the format
 * id becomes an ExportFormat or leads to the package, the type id decides which query runs.
 * exportFile is the entry for both ways, and both run their writing through written, which turns
 * file and database errors into reports. The dialog closes only after something was exported;
 * after an empty, stopped, declined or failed run it stays open with its settings kept.
 */
#include "ExportDlg.h"
#include "data/TextUtil.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"
#include "documents/DocumentPackage.h"
#include "frame/ProgressWait.h"
#include "frame/WaitCursor.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace wbq::gui {

CExportDlg::CExportDlg(const GuiContext& context, Database& db, const QString& clientName,
                       std::optional<SqlQuery> current, QWidget* parent)
    : CDialogEx(context, Id, parent), db_(db), clientName_(clientName),
      current_(std::move(current)), file_(new QLineEdit(this)), formats_(new QButtonGroup(this)),
      types_(new QButtonGroup(this)),
      names_(new QCheckBox(QStringLiteral("Spaltennamen exportieren"), this)),
      separator_(new QComboBox(this)) {
    setObjectName(QStringLiteral("ExportDlg"));
    setWindowTitle(QStringLiteral("Export"));
    file_->setObjectName(QStringLiteral("file"));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    browse->setObjectName(QStringLiteral("browse"));
    connect(browse, &QPushButton::clicked, this, &CExportDlg::chooseFile);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Exportdatei:"), this));
    fileRow->addWidget(file_, 1);
    fileRow->addWidget(browse);

    auto* formatBox = new QGroupBox(QStringLiteral(" Exportformat "), this);
    auto* formatLayout = new QVBoxLayout(formatBox);
    // Ids count up from 0 in the order of the texts, and exportFile casts them straight to
    // ExportFormat, so the first five texts must stand in the order of that enumeration. The sixth
    // gets id 5, which has to stay equal to PackageFormat: a new format put before it moves both.
    int id = 0;
    for (const char* text : {"Excel", "CSV", "XML", "HTML", "Excel-Arbeitsmappe (XLSX)",
                             "Belegpaket (ZIP mit den Dokumenten und Verzeichnis)"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), formatBox);
        formats_->addButton(b, id++);
        formatLayout->addWidget(b);
    }
    formats_->button(0)->setChecked(true);
    connect(formats_, &QButtonGroup::idClicked, this, &CExportDlg::formatChosen);

    auto* typeBox = new QGroupBox(QStringLiteral(" Exporttyp: "), this);
    auto* typeLayout = new QVBoxLayout(typeBox);
    id = 0;
    for (const char* text : {"gesamte Datenbasis", "aktuelle Belege"}) {
        auto* b = new QRadioButton(QString::fromUtf8(text), typeBox);
        types_->addButton(b, id++);
        typeLayout->addWidget(b);
    }
    types_->button(0)->setChecked(true);
    // Without a list statement the second type cannot be picked, so the whole data file is the
    // only choice.
    types_->button(1)->setEnabled(current_.has_value());
    names_->setChecked(true);
    // The item data is the character code that exportFile turns into a QChar: 59 is ';', 44 is
    // ',', 9 the tab and 124 '|'.
    for (const auto& [text, code] : {std::pair{"<Semikolon>", 59}, std::pair{"<Komma>", 44},
                                     std::pair{"<Tabulator>", 9}, std::pair{"<Pipe (|)>", 124}})
        separator_->addItem(QString::fromUtf8(text), code);
    // idClicked comes from a click, not from the setChecked above, so the state that fits the
    // preset first format is set here by hand.
    separator_->setEnabled(false);
    auto* separatorRow = new QHBoxLayout;
    separatorRow->addWidget(new QLabel(QStringLiteral("Trennzeichen (CSV):"), this));
    separatorRow->addWidget(separator_, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Exportieren"), QDialogButtonBox::AcceptRole)
        ->setDefault(true);
    buttons->addButton(QStringLiteral("Abbrechen"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &CExportDlg::exportFile);
    connect(buttons, &QDialogButtonBox::rejected, this, &CExportDlg::reject);

    auto* groups = new QHBoxLayout;
    groups->addWidget(formatBox);
    groups->addWidget(typeBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(groups);
    layout->addWidget(names_);
    layout->addLayout(separatorRow);
    layout->addWidget(buttons);
}

SqlQuery CExportDlg::chosenQuery() const {
    // The test of current_ guards the dereference as well: with no statement the query falls back
    // to the whole file, even if id 1 was checked by code.
    return types_->checkedId() == 1 && current_ ? *current_ : WholeFileExportQuery();
}

// Runs 'write' under the wait cursor. The cursor object lives inside the try block, so it is gone
// again before a handler shows its message. Exceptions other than FileError and DbError pass
// through to the caller, which is why exportFile catches ExportCancelled within its own function
// object.
bool CExportDlg::written(const std::function<void()>& write) {
    try {
        WaitCursor wait;
        write();
        return true;
    } catch (const FileError& e) {
        ReportFileError(context().prompter, context().app.log(), e, QStringLiteral("ExportDlg"),
                        __LINE__);
    } catch (const DbError& e) {
        ReportComError(context().prompter, context().app.log(), e, QStringLiteral("ExportDlg"),
                       __LINE__);
    }
    return false;
}

void CExportDlg::formatChosen() {
    // A separator has a meaning for CSV alone, and the package takes no column names;
    // WriteDocumentPackage is given neither setting.
    separator_->setEnabled(formats_->checkedId() == int(ExportFormat::Csv));
    names_->setEnabled(formats_->checkedId() != PackageFormat);
}

void CExportDlg::chooseFile() {
    // The file chooser is a function object of the context that may be unset; the button then does
    // nothing. An empty result leaves the name typed so far as it is.
    if (!context().chooseFile)
        return;
    const QString path = context().chooseFile(FileDialogKind::ExportFile, this);
    if (!path.isEmpty())
        file_->setText(path);
}

void CExportDlg::exportFile() {
    QString path = file_->text().trimmed();
    if (path.isEmpty()) {
        context().prompter.warning(QStringLiteral("Bitte zuerst einen Dateiamen angeben !!!"));
        file_->setFocus();
        return;
    }
    // The package has to branch off before the cast below, since its id is handled by this dialog
    // and not as an ExportFormat.
    if (formats_->checkedId() == PackageFormat) {
        exportPackage(path);
        return;
    }
    ExportOptions options;
    options.format = ExportFormat(formats_->checkedId());
    // a name without an ending gets the format's; one that names another
    // format is asked about (the spreadsheet would not open it)
    const QFileInfo info(path);
    // "Belege" with CSV chosen gets the CSV ending, and the field shows the completed name.
    // "Belege.2024" already has the suffix "2024", so nothing is appended and the ending is
    // checked instead. An existing folder gets no ending either.
    if (info.suffix().isEmpty() && !info.isDir()) {
        path += QLatin1Char('.') + ExportEnding(options.format);
        file_->setText(path);
    } else if (!EndingFitsFormat(path, options.format)) {
        // A '&' in a button's text marks its shortcut key and would show up as a stray character
        // in the message.
        const QString format = formats_->checkedButton()
                                   ? formats_->checkedButton()->text().remove(QLatin1Char('&'))
                                   : ExportEnding(options.format);
        // Anything but a clear Yes, closing the question included, returns to the file name
        // without writing; No is the preset answer.
        if (context().prompter.show(
                {QStringLiteral("Achtung"),
                 QStringLiteral("Die Datei \"%1\" endet auf \".%2\", das gewählte Format ist "
                                "aber %3 (\".%4\").\nDennoch so exportieren?")
                     .arg(info.fileName(), info.suffix(), format, ExportEnding(options.format)),
                 PromptIcon::Question, PromptButtons::YesNo, PromptAnswer::No}) !=
            PromptAnswer::Yes) {
            file_->setFocus();
            return;
        }
    }
    options.columnNames = names_->isChecked();
    options.separator = QChar(separator_->currentData().toInt());
    options.clientName = clientName_;
    int count = 0;
    // A stop by the user is no failure: the inner catch swallows it, written returns true, and
    // this flag alone tells it from a finished export with count 0.
    bool stopped = false;
    if (!written([&] {
            // a long export (every voucher of a large household) shows how
            // far it is and can be stopped; the file is then left as it was
            ProgressWait progress(QStringLiteral("Export"), this);
            // The callback holds a reference to 'progress', which ends with the enclosing function
            // object while 'options' lives on. It may therefore be called only during
            // ExportVouchers. What tell returns is handed back to the export as its answer.
            options.progress = [&progress](int rows) {
                return progress.tell(
                    QStringLiteral("%1 Belege exportiert …").arg(moneyLocale().toString(rows)));
            };
            try {
                count = ExportVouchers(db_, chosenQuery(), path, options);
            } catch (const ExportCancelled&) {
                stopped = true;
            }
        }))
        return;
    if (stopped) {
        context().prompter.information(
            QStringLiteral("Der Export wurde abgebrochen, die Datei \"%1\" nicht geschrieben.")
                .arg(QFileInfo(path).fileName()));
        return;
    }
    if (count == 0) {
        context().prompter.show({QStringLiteral("Achtung"),
                                 QStringLiteral("Keine Belege zum Export gefunden !!!"),
                                 PromptIcon::Information, PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    context().prompter.information(
        QStringLiteral("%1 exportiert !!!").arg(VoucherCountText(count)));
    accept();
}

// 'path' is a copy, so the ending can be added here. "Belege" becomes "Belege.zip", "Belege.ZIP"
// passes because case is ignored, and "Belege.xlsx" is refused outright, where the other formats
// would ask.
void CExportDlg::exportPackage(QString path) {
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".zip");
        file_->setText(path);
    } else if (!path.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive)) {
        context().prompter.warning(QStringLiteral("Das Belegpaket ist eine ZIP-Datei: bitte einen "
                                                  "Namen mit \".zip\" angeben."));
        file_->setFocus();
        return;
    }
    PackageResult result;
    // 'result' is filled from inside the function object and keeps its default value if the
    // writing fails; it is read only after written has returned true.
    if (!written([&] { result = WriteDocumentPackage(db_, chosenQuery(), path, clientName_); }))
        return;
    // Vouchers may well match the query without any of them having a document, so the count of
    // documents decides here, not that of the vouchers.
    if (result.documents == 0) {
        context().prompter.show({QStringLiteral("Achtung"),
                                 QStringLiteral("Die gewählten Belege haben keine Dokumente."),
                                 PromptIcon::Information, PromptButtons::Ok, PromptAnswer::Ok});
        return;
    }
    context().prompter.information(QStringLiteral("%1 Dokument(e) von %2 Beleg(en) im Paket.")
                                       .arg(result.documents)
                                       .arg(result.vouchers));
    accept();
}

} // namespace wbq::gui
