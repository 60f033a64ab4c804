#pragma once

#include "data/Database.h"
#include "dialogs/DialogEx.h"
#include "exchange/Export.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;

namespace wbq::gui {

// "Export": the vouchers of the whole data file or of the list (its current
// statement) to an Excel page, CSV, XML, HTML or an Excel workbook; or
// their documents as a package for the tax adviser.
class CExportDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 158;
    // the format button of the package of receipts for the tax adviser
    static constexpr int PackageFormat = 5;
    // 'current' is the statement the voucher list shows now (none: no list).
    CExportDlg(const GuiContext& context, Database& db, const QString& clientName,
               std::optional<SqlQuery> current, QWidget* parent);

    QLineEdit* fileEdit() const { return file_; }
    QButtonGroup* formatGroup() const { return formats_; }
    QButtonGroup* typeGroup() const { return types_; }
    QCheckBox* namesBox() const { return names_; }
    QComboBox* separatorList() const { return separator_; }

public slots:
    void chooseFile();
    void exportFile();

private:
    void formatChosen();
    // The package of the documents of the chosen vouchers.
    void exportPackage(QString path);
    // The whole file's vouchers or the list's, as chosen.
    SqlQuery chosenQuery() const;
    // Runs the writing; false after its failure was reported.
    bool written(const std::function<void()>& write);

    Database& db_;
    QString clientName_;
    std::optional<SqlQuery> current_;
    QLineEdit* file_;
    QButtonGroup* formats_;
    QButtonGroup* types_;
    QCheckBox* names_;
    QComboBox* separator_;
};

} // namespace wbq::gui
