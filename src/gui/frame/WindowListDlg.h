#pragma once

#include "dialogs/DialogEx.h"

class QListWidget;
class QMdiArea;
class QMdiSubWindow;
class QPushButton;

namespace wbq::gui {

// "Fensterliste": the open document windows; activate, close, cascade, tile
// and minimise them. "Speichern" stays disabled: documents save as they go.
class CXTWindowListEx : public CDialogEx {
    Q_OBJECT
public:
    CXTWindowListEx(const GuiContext& context, QMdiArea& area, QWidget* parent);
    QListWidget* list() const { return list_; }
    QPushButton* button(const QString& objectName) const;

private:
    void fill();
    // Tiles the open windows side by side (Qt::Horizontal) or one above the
    // other (Qt::Vertical) over the whole window area.
    void tile(Qt::Orientation direction);
    QList<QMdiSubWindow*> selected() const;

    QMdiArea& area_;
    QListWidget* list_;
};

} // namespace wbq::gui
