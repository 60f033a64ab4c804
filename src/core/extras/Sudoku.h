#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>

namespace wbq {

// The game's multiply-with-carry random source.
class SudokuRandom {
public:
    // z = 362436069 XOR t, w = 521288629 + t (t: the time in seconds).
    void seed(uint32_t t);
    uint32_t next();

private:
    uint32_t z_ = 362436069;
    uint32_t w_ = 521288629;
};

// Puzzles and their solutions by an exact-cover search over the Sudoku
// constraints (cell, box-digit, row-digit, column-digit). A grid is 81
// characters row by row: '1'..'9' for a digit, '.' for a blank cell.
class SudokuGenerator {
public:
    SudokuGenerator();

    // A new puzzle with exactly one solution, thinned out until no given can
    // be removed without losing that; the random source is seeded with 'seed'
    // (the time in seconds). Fills 'solution' with its 81 digits.
    QString NewPuzzle(uint32_t seed, QString* solution);

    // 0, 1 or 2 (more than one) solutions; ties between constraints are
    // broken by the random source.
    int CountSolutions(const QString& puzzle);
    // The solution (the last complete placement found, the search stopped
    // after 999 of them or 4,000,000 steps); not 81 digits when none.
    QString SolvePuzzle(const QString& puzzle);

private:
    struct Search;
    int search(Search& s, int depth);

    SudokuRandom random_;
    // candidate (0..728) -> its four constraints (0..323); constraint -> its nine candidates
    int covers_[729][4];
    int candidates_[324][9];
};

// The result of "Test" over the user's entries (81 texts, the givens' too).
struct SudokuCheck {
    enum Result { WrongDigit, Solved, NoErrors } result = NoErrors;
    QVector<bool> wrong; // per cell: marked as an error
};
SudokuCheck CheckSudoku(const QString& puzzle, const QString& solution, const QStringList& entries);

} // namespace wbq
