/*
 * Fills a drop-down from a query and keeps each entry's ID as item data, so that callers work with
 * IDs instead of positions. Fill and selectedId both use -1 for no selection.
 */
#include "AdoCombo.h"

#include "app/AppCore.h"
#include "app/GuiContext.h"
#include "data/Conversions.h"
#include "data/DbError.h"
#include "data/ErrorReport.h"

namespace wbq::gui {

CAdoCombo::CAdoCombo(const GuiContext& context, QWidget* parent)
    : QComboBox(parent), context_(context) {}

bool CAdoCombo::Fill(Database& db, const SqlQuery& query, qint64 idToSelect, bool clear) {
    if (clear)
        this->clear();
    try {
        for (Statement st = db.ExecSql(query); !st.eof(); st.moveNext())
            addItem(VariantToString(st.value(1)), VariantToString(st.value(0)).toLongLong());
    } catch (const DbError& e) {
        WBQ_REPORT_COM_ERROR(context_.prompter, context_.app.log(), e);
        return false;
    }
    // Qt makes the first entry added to an empty box current by itself; this undoes it, so that
    // nothing counts as chosen unless asked for.
    setCurrentIndex(-1);
    if (idToSelect != 0 && idToSelect != -1)
        SelectEntry(idToSelect);
    return true;
}

bool CAdoCombo::SelectEntry(qint64 id) {
    for (int i = 0; i < count(); ++i)
        if (itemData(i).toLongLong() == id) {
            setCurrentIndex(i);
            return true;
        }
    return false;
}

qint64 CAdoCombo::selectedId() const {
    return currentIndex() < 0 ? -1 : currentData().toLongLong();
}

} // namespace wbq::gui
