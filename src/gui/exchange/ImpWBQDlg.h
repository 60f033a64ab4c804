#pragma once

#include "dialogs/DialogEx.h"
#include "exchange/DataFileImport.h"

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace wbq::gui {

class CDateEdit;

// "WBQ-Datenbasis importieren": another data file opened with its own
// password, its vouchers narrowed by date and kind and read into the grid,
// the marked ones imported into the open file in one run.
class CImpWBQDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 209;
    // Asks for the source's password (client name, file name); nullopt
    // when the user cancels.
    using PasswordQuestion =
        std::function<std::optional<QString>(const QString& client, const QString& file)>;

    CImpWBQDlg(const GuiContext& context, Database& target, int targetVersion, QWidget* parent);
    ~CImpWBQDlg() override;

    bool start(); // false when the dialog must not be shown (reported)
    bool imported() const { return imported_; }
    void setPasswordQuestion(PasswordQuestion ask) { askPassword_ = std::move(ask); }

    QTableWidget* grid() const { return grid_; }
    QComboBox* kindList() const { return kinds_; }
    CDateEdit* fromEdit() const { return from_; }
    CDateEdit* toEdit() const { return to_; }
    QCheckBox* duplicatesBox() const { return duplicates_; }
    QLabel* statusLine() const { return status_; }
    QString sourcePath() const;

public slots:
    void chooseSource();
    // Opens path as the source (after asking its password); false when refused.
    bool openSource(const QString& path);
    void readVouchers();
    void markAll();
    void markNone();
    void importMarked();

private:
    void closeSource();
    void updateControls();
    void showRow(int r);

    Database& target_;
    int targetVersion_;
    PasswordQuestion askPassword_;
    std::unique_ptr<ImportSource> source_;
    std::unique_ptr<DataFileImporter> importer_;
    QList<SourceVoucher> rows_;
    bool imported_ = false;

    QLineEdit* path_;
    CDateEdit* from_;
    CDateEdit* to_;
    QComboBox* kinds_;
    QPushButton* read_;
    QCheckBox* duplicates_;
    QPushButton* import_;
    QPushButton* all_;
    QPushButton* none_;
    QTableWidget* grid_;
    QLabel* status_;
};

} // namespace wbq::gui
