#pragma once

#include "dialogs/DialogEx.h"

class QListWidget;

namespace wbq::gui {

class IconLibrary;

// "Symbolauswahl": every symbol of the library, labelled with its number.
class CIconsDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 219;
    CIconsDlg(const GuiContext& context, const IconLibrary& icons, int symbol, QWidget* parent);

    int symbol() const { return symbol_; }
    QListWidget* list() const { return list_; }

public slots:
    void accept() override;
    void removeSymbol();

private:
    QListWidget* list_;
    int symbol_;
};

// Lets the user choose a symbol; false at once without the library or
// when the picker is cancelled. 0 means "Symbol entfernen".
bool SelectSymbol(const GuiContext& context, int& symbol, QWidget* parent);

} // namespace wbq::gui
