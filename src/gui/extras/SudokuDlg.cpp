/*
 * Builds the Sudoku grid and runs the game on it. puzzle_ and solution_ hold one character per
 * cell, row after row, with '.' in puzzle_ for a cell the user fills; fields_ has the same order,
 * so one index serves all three. newPuzzle() sets both strings and resets the fields, test()
 * compares the fields with them, and solve() writes the solution into the grid.
 */
#include "SudokuDlg.h"

#include "app/AppCore.h"
#include "app/Clock.h"
#include "app/GuiContext.h"
#include "app/Prompter.h"
#include "frame/WaitCursor.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

namespace wbq::gui {

CSudokuDlg::CSudokuDlg(const GuiContext& context, QWidget* parent)
    : CDialogEx(context, Id, parent) {
    setObjectName(QStringLiteral("SudokuDlg"));
    setWindowTitle(QStringLiteral("Sudoku"));
    // The field colours hang on the dynamic property "class", which setClass() changes.
    setStyleSheet(QStringLiteral(
        "QFrame#box { border: 3px solid #888888; background: white; }"
        "QLineEdit { border: 1px solid #888888; font: bold 14px Arial; color: black; }"
        "QLineEdit[class=\"input_ro\"] { color: gray; }"
        "QLineEdit[class=\"input_err\"] { color: #FF0000; }"));
    auto* boxes = new QGridLayout;
    boxes->setSpacing(0);
    QGridLayout* inner[9];
    // Nine framed boxes, each with its own 3 x 3 layout, give the thick lines between the blocks.
    for (int b = 0; b < 9; ++b) {
        auto* box = new QFrame(this);
        box->setObjectName(QStringLiteral("box"));
        inner[b] = new QGridLayout(box);
        inner[b]->setSpacing(0);
        inner[b]->setContentsMargins(0, 0, 0, 0);
        boxes->addWidget(box, b / 3, b % 3);
    }
    // Cell k lies in row x and column y. For k = 31 that is row 3, column 4: box 1 * 3 + 1 = 4,
    // and inside it row 0, column 1; the field is named FLD32.
    for (int k = 0; k < 81; ++k) {
        auto* f = new QLineEdit(this);
        f->setObjectName(QStringLiteral("FLD%1").arg(k + 1, 2, 10, QLatin1Char('0')));
        f->setMaxLength(1);
        f->setFixedSize(30, 30);
        f->setAlignment(Qt::AlignCenter);
        const int x = k / 9;
        const int y = k % 9;
        inner[(x / 3) * 3 + y / 3]->addWidget(f, x % 3, y % 3);
        fields_ << f;
    }
    auto* buttons = new QDialogButtonBox(this);
    const auto add = [&](const QString& text, auto slot) {
        QPushButton* b = buttons->addButton(text, QDialogButtonBox::ActionRole);
        // Keeps Enter in a field from pressing one of these buttons.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
    };
    add(QStringLiteral("Neu"), [this] { newPuzzle(); });
    add(QStringLiteral("Test"), [this] { test(); });
    add(QStringLiteral("Lösen"), [this] { solve(); });
    buttons->addButton(QStringLiteral("Zurück"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSudokuDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addWidget(buttons);
    // The dialog always takes the size its layout asks for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Comes last because it writes into all 81 fields.
    newPuzzle();
}

void CSudokuDlg::setClass(QLineEdit* field, const QString& name) {
    field->setProperty("class", name);
    // Qt does not re-evaluate style sheet rules when a property changes; taking the style off and
    // putting it on again makes the new colour show.
    field->style()->unpolish(field);
    field->style()->polish(field);
}

// Replaces the puzzle with its solution and overwrites every field, the user's entries included.
void CSudokuDlg::newPuzzle() {
    WaitCursor wait;
    // seeded with the time in seconds: two puzzles of one second are the same
    puzzle_ =
        generator_.NewPuzzle(uint32_t(context().app.clock().now().toSecsSinceEpoch()), &solution_);
    for (int k = 0; k < 81; ++k) {
        QLineEdit* f = fields_[k];
        const bool given = puzzle_[k] != QLatin1Char('.');
        f->setText(given ? QString(puzzle_[k]) : QString());
        f->setReadOnly(given);
        // Given cells take no focus, so Tab moves from one open cell to the next.
        f->setFocusPolicy(given ? Qt::NoFocus : Qt::StrongFocus);
        setClass(f, given ? QStringLiteral("input_ro") : QString());
    }
}

// All 81 texts go into the check, but only open cells are recoloured: a given one keeps its gray,
// and a cell no longer wrong loses the red of an earlier test.
void CSudokuDlg::test() {
    WaitCursor wait;
    QStringList entries;
    for (QLineEdit* f : fields_)
        entries << f->text();
    const SudokuCheck check = CheckSudoku(puzzle_, solution_, entries);
    for (int k = 0; k < 81; ++k)
        if (puzzle_[k] == QLatin1Char('.'))
            setClass(fields_[k], check.wrong[k] ? QStringLiteral("input_err") : QString());
    switch (check.result) {
    case SudokuCheck::WrongDigit:
        context().prompter.warning(QStringLiteral("Falsche Nummer gefunden !!!"),
                                   QStringLiteral("Information"));
        break;
    case SudokuCheck::Solved:
        context().prompter.information(QStringLiteral("Gratulation, Sudoku gelöst..."));
        // Runs once the message has been dismissed, so the solved grid stays in view until then.
        newPuzzle();
        break;
    case SudokuCheck::NoErrors:
        context().prompter.information(QStringLiteral("Keine Fehler gefunden..."));
        break;
    }
}

// Fills the fields only; puzzle_ stays as it is, so a later test still knows which cells were
// open.
void CSudokuDlg::solve() {
    WaitCursor wait;
    for (int k = 0; k < 81; ++k)
        fields_[k]->setText(QString(solution_[k]));
}

} // namespace wbq::gui
