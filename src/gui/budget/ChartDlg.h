#pragma once

#include "data/Database.h"
#include "navigation/VoucherQuery.h"

#include <QDialog>

class QAction;

namespace wbq::charts {
class CChartViewer;
}

namespace wbq::gui {

struct GuiContext;

// "Grafische Darstellung": the expenses per kind among the vouchers of the
// list as a pie or as bars, or the groups' expenses over 13 months; copied
// to the clipboard or saved as an image.
class CChartDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int HelpId = 4000;
    enum Kind { Pie = 0, Bars = 1, Trend = 2 };

    // query, accountId: the list's current selection (pie and bars); caption:
    // the title of the pie and bar charts.
    CChartDlg(const GuiContext& context, Database& db, const QString& documentTitle,
              const QString& caption, const VoucherQuery& query, qint64 accountId,
              QWidget* documentWindow);

    bool start(); // shows the window with the pie; false when it cannot be drawn
    Kind kind() const { return kind_; }
    charts::CChartViewer* viewer() const { return viewer_; }
    QAction* kindAction(Kind kind) const { return kinds_[kind]; }

public slots:
    void setKind(int kind);
    bool build();
    void copy();
    // Asks for the file (unless given) and writes the picture.
    void saveAs(const QString& path = QString());

protected:
    void changeEvent(QEvent* event) override;

private:
    const GuiContext& context_;
    Database& db_;
    QString caption_;
    VoucherQuery query_;
    qint64 accountId_;
    Kind kind_ = Pie;
    charts::CChartViewer* viewer_;
    QAction* kinds_[3] = {};
};

} // namespace wbq::gui
