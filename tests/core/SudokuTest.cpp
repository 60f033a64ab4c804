/*
 * Checks the Sudoku generator and the check of a player's entries, both on strings of 81
 * characters that hold the grid row by row with '.' for an empty cell. Puzzles made from fixed
 * seeds are tested for one solution, for givens that are all needed and for a valid solution grid.
 * A known grid with four cells opened then goes through CheckSudoku and SolvePuzzle.
 */
#include "extras/Sudoku.h"

#include <gtest/gtest.h>

using namespace wbq;

TEST(SudokuTest, EveryPuzzleHasOneSolutionAndIsMinimal) {
    SudokuGenerator generator;
    for (uint32_t seed : {1246633509u, 1700000000u, 42u}) {
        QString solution;
        const QString puzzle = generator.NewPuzzle(seed, &solution);
        ASSERT_EQ(puzzle.size(), 81);
        ASSERT_EQ(solution.size(), 81);
        EXPECT_EQ(generator.CountSolutions(puzzle), 1) << seed;
        for (int i = 0; i < 81; ++i) {
            if (puzzle[i] == QLatin1Char('.'))
                continue;
            EXPECT_EQ(puzzle[i], solution[i]); // the givens are part of the solution
            QString fewer = puzzle;
            fewer[i] = QLatin1Char('.');
            // A result of 2 means "more than one": the empty grid below gives 2 as well. If it
            // stayed 1, this given would be superfluous.
            EXPECT_EQ(generator.CountSolutions(fewer), 2) << seed << " given " << i;
        }
        // the solution is a Sudoku: every row, column and box holds 1..9
        for (int k = 0; k < 9; ++k) {
            QString row, column, box;
            for (int j = 0; j < 9; ++j) {
                row += solution[k * 9 + j];
                column += solution[j * 9 + k];
                // Box k, cell j: for k=4 and j=5 the row is 3+1=4 and the column 3+2=5, so cell 41
                // in the middle box.
                box += solution[(k / 3 * 3 + j / 3) * 9 + k % 3 * 3 + j % 3];
            }
            for (QString* unit : {&row, &column, &box}) {
                std::sort(unit->begin(), unit->end());
                EXPECT_EQ(*unit, QStringLiteral("123456789"));
            }
        }
    }
    // the same second, the same puzzle
    SudokuGenerator other;
    // The first generator has already made three puzzles, so this also shows that none of them
    // influences the next. The solution may be left out with nullptr.
    EXPECT_EQ(other.NewPuzzle(42u, nullptr), generator.NewPuzzle(42u, nullptr));
    // contradicting givens have no solution
    EXPECT_EQ(generator.CountSolutions(QStringLiteral("11") + QString(79, '.')), 0);
    EXPECT_EQ(generator.CountSolutions(QString(81, '.')), 2);
}

TEST(SudokuTest, TheCheckMarksWrongDigitsOnly) {
    const QString solution = QStringLiteral(
        "534678912672195348198342567859761423426853791713924856961537284287419635345286179");
    QString puzzle = solution;
    // The right digits for these cells are 5, 3, 4 and 5.
    for (int i : {0, 1, 2, 40})
        puzzle[i] = QLatin1Char('.');
    struct Case {
        QStringList entries;
        SudokuCheck::Result result;
        int wrongCell; // -1: none
    };
    const auto entries = [&](const QString& a, const QString& b, const QString& c,
                             const QString& d) {
        QStringList e;
        // The open cells get a placeholder here, which the four assignments below replace.
        for (int i = 0; i < 81; ++i)
            e << QString(puzzle[i] == QLatin1Char('.') ? QChar() : puzzle[i]);
        e[0] = a;
        e[1] = b;
        e[2] = c;
        e[40] = d;
        return e;
    };
    const Case cases[] = {
        {entries("5", "3", "4", "5"), SudokuCheck::Solved, -1},
        {entries("5", "", "", ""), SudokuCheck::NoErrors, -1},   // blanks, no error
        {entries("5", "x", "", ""), SudokuCheck::WrongDigit, 1}, // a letter is wrong
        {entries("5", "3", "4", "9"), SudokuCheck::WrongDigit, 40},
    };
    for (const Case& c : cases) {
        const SudokuCheck check = CheckSudoku(puzzle, solution, c.entries);
        EXPECT_EQ(check.result, c.result);
        // All 81 marks are compared, so a wrongly marked given is found too; -1 matches no cell
        // and demands that none is marked.
        for (int i = 0; i < 81; ++i)
            EXPECT_EQ(check.wrong[i], i == c.wrongCell) << i;
    }
    SudokuGenerator generator;
    // Each open cell is the only gap in its column, so the solution is forced.
    EXPECT_EQ(generator.SolvePuzzle(puzzle), solution);
}
