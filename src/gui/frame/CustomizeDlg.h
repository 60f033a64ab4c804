#pragma once

#include "dialogs/DialogEx.h"

class QListWidget;
class QTableWidget;

namespace wbq::gui {

class CommandRegistry;
class CRibbonBar;

// "Anpassen": which commands the quick access toolbar shows, and the keys
// of the commands. Saved under "CommandBars".
class CCustomizeDlg : public CDialogEx {
    Q_OBJECT
public:
    CCustomizeDlg(const GuiContext& context, CommandRegistry& commands, CRibbonBar& ribbon,
                  QWidget* parent);

    QListWidget* quickAccessList() const { return quick_; }
    QTableWidget* keyTable() const { return keys_; }

public slots:
    void accept() override;

private:
    CommandRegistry& commands_;
    CRibbonBar& ribbon_;
    QListWidget* quick_;
    QTableWidget* keys_;
};

// Restores the saved quick access toolbar and keys.
void RestoreCommandBars(CommandRegistry& commands, CRibbonBar& ribbon);

} // namespace wbq::gui
