#pragma once

#include "dialogs/DialogEx.h"
#include "extras/Sudoku.h"

#include <QList>

class QLineEdit;

namespace wbq::gui {

// "Sudoku": a 9 x 9 grid of one-character fields (FLD01 to FLD81) with the
// box lines, given digits in gray (class "input_ro"), wrong ones in red
// ("input_err"); "Neu", "Test", "Lösen", "Zurück".
class CSudokuDlg : public CDialogEx {
    Q_OBJECT
public:
    static constexpr int Id = 204;
    CSudokuDlg(const GuiContext& context, QWidget* parent);

    QLineEdit* field(int cell) const { return fields_.at(cell); } // 0..80
    const QString& puzzle() const { return puzzle_; }
    const QString& solution() const { return solution_; }

public slots:
    void newPuzzle();
    void test();
    void solve();

private:
    void setClass(QLineEdit* field, const QString& name);

    SudokuGenerator generator_;
    QList<QLineEdit*> fields_;
    QString puzzle_;
    QString solution_;
};

} // namespace wbq::gui
