#pragma once

#include "data/Database.h"

#include <QComboBox>

namespace wbq::gui {

struct GuiContext;

// A drop-down filled from a query: column 0 is an entry's ID, column 1 its text.
class CAdoCombo : public QComboBox {
    Q_OBJECT
public:
    CAdoCombo(const GuiContext& context, QWidget* parent);

    // Adds the rows (after emptying the list when 'clear'), then selects the
    // entry with idToSelect (0 or -1: no selection). False after a database
    // error (reported).
    bool Fill(Database& db, const SqlQuery& query, qint64 idToSelect, bool clear = true);
    // Selects the first entry with this ID; false when there is none.
    bool SelectEntry(qint64 id);
    qint64 selectedId() const; // -1 without selection

private:
    const GuiContext& context_;
};

} // namespace wbq::gui
