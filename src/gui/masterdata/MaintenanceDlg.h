#pragma once

#include "dialogs/DialogEx.h"
#include "masterdata/Refusal.h"

class QPushButton;
class QTreeWidgetItem;
class QGridLayout;

namespace wbq {
class Database;
class DbError;
} // namespace wbq

namespace wbq::gui {

class CAdoList;

// The shared form of the maintenance dialogs: a list of rows above the
// fields of one row; browsing ("Neu", "Bearbeiten", "Löschen", "Schließen")
// and editing ("Speichern", "Abbrechen"); a double click edits a row;
// "Schließen" and Escape close only while browsing.
class CMaintenanceDlg : public CDialogEx {
    Q_OBJECT
public:
    bool changed() const { return changed_; }
    qint64 lastSavedId() const { return lastSaved_; }
    bool isEditing() const { return editing_; }
    CAdoList* list() const { return list_; }
    QPushButton* button(const QString& objectName) const;

    // Fills the list; false when that failed (the dialog should not be shown).
    bool start();

public slots:
    void onNew();
    void onEdit();
    void onDelete();
    void onSave();
    void onCancel();
    void reject() override;

protected:
    CMaintenanceDlg(const GuiContext& context, Database& db, int helpId, const QString& title,
                    const QString& module, QWidget* parent);

    // Puts the list, the given field grid and the buttons together; the
    // edit widgets are enabled only while editing.
    void buildLayout(QGridLayout* fields, const QList<QWidget*>& editWidgets,
                     QList<QPushButton*> extraButtons = {});

    virtual bool fillList() = 0;
    virtual void loadRow(QTreeWidgetItem* item) = 0;
    virtual void clearFields() = 0;
    virtual SaveResult saveFields(qint64 editId) = 0;
    virtual QWidget* fieldWidget(int field) const = 0;
    // A refusal to delete before the question is asked; none by default.
    virtual std::optional<Refusal> checkDelete(qint64 /*id*/) { return std::nullopt; }
    virtual void deleteRow(qint64 id) = 0;

    void reportDbError(const DbError& error, int line);
    // A button of the browse row that works on the selected row: enabled
    // like "Bearbeiten".
    void addRowButton(QPushButton* button) { rowButtons_ << button; }
    void markChanged() { changed_ = true; }
    void updateEnabling();

    Database& db_;
    CAdoList* list_;

private:
    void setEditing(bool editing);

    QString module_;
    QList<QWidget*> editWidgets_;
    QList<QPushButton*> rowButtons_;
    QPushButton* new_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* save_;
    QPushButton* cancel_;
    QPushButton* close_;
    bool editing_ = false;
    bool changed_ = false;
    qint64 editId_ = -1;
    qint64 lastSaved_ = -1;
};

} // namespace wbq::gui
