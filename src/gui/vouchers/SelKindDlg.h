#pragma once

#include "dialogs/DialogEx.h"

#include <functional>

namespace wbq {
class Database;
}

namespace wbq::gui {

class CAdoList;

// "Auswahl Belegarten": stays open beside the import and hands the chosen
// kind (ID, name, direction as image index) to its receiver.
class CSelKindDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 195;
    using Receiver = std::function<void(qint64 id, const QString& name, int income)>;
    CSelKindDlg(const GuiContext& context, Receiver receiver, Database& db, QWidget* parent);

    bool start(); // false when the list could not be filled
    CAdoList* list() const { return list_; }
    // Offers only the kinds of one direction (0 expense, 1 income; -1 both).
    void showDirection(int income);

public slots:
    void take();
    void editKinds();

private:
    Receiver receiver_;
    Database& db_;
    CAdoList* list_;
};

} // namespace wbq::gui
