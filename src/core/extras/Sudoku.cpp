/*
 * Builds and solves Sudokus as an exact-cover problem: of 729 candidates (a digit in a cell) 81
 * are chosen so that each of 324 constraints is met once. The constructor fills the two lookup
 * tables, placeGivens() enters a puzzle into a fresh Search, and search() backtracks from there.
 * CountSolutions() and SolvePuzzle() differ in the limits and tie-breaking they set. NewPuzzle()
 * adds random digits until one solution is left, then blanks cells as long as it stays the only
 * one. CheckSudoku() stands apart and only compares texts.
 */
#include "Sudoku.h"

#include <array>
#include <vector>

namespace wbq {

void SudokuRandom::seed(uint32_t t) {
    z_ = 362436069u ^ t;
    w_ = 521288629u + t;
}

uint32_t SudokuRandom::next() {
    // Each word keeps its value in the low 16 bits and the carry in the high 16. 36969 * 65535 +
    // 65535 is below 2^32, so the step does not overflow.
    z_ = 36969u * (z_ & 65535u) + (z_ >> 16);
    w_ = 18000u * (w_ & 65535u) + (w_ >> 16);
    return z_ ^ w_;
}

SudokuGenerator::SudokuGenerator() {
    std::array<int, 324> filled{};
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y)
            for (int s = 1; s <= 9; ++s) {
                // Row 2, column 3, digit 4 gives r = 81 + 18 + 3 = 102 and box 1. Its constraints
                // are 12, 85, 175 and 265 counted from 1, stored as 11, 84, 174 and 264.
                const int r = (x - 1) * 81 + (y - 1) * 9 + (s - 1);
                const int b = ((x - 1) / 3) * 3 + (y - 1) / 3 + 1;
                const int c[4] = {9 * (x - 1) + y, 81 + 9 * (b - 1) + s, 162 + 9 * (x - 1) + s,
                                  243 + 9 * (y - 1) + s};
                for (int k = 0; k < 4; ++k) {
                    covers_[r][k] = c[k] - 1;
                    candidates_[c[k] - 1][filled[size_t(c[k] - 1)]++] = r;
                }
            }
}

// The state of one search: which constraints are covered, which candidates
// are still in play (0) or were removed at which depth, the candidates in
// play per constraint.
struct SudokuGenerator::Search {
    bool random = true;
    int limit = 2;       // solutions to stop at
    long stepLimit = -1; // -1: none
    long steps = 0;
    int solutions = 0;
    int placed = 0;
    std::array<bool, 324> covered{};
    // Only zero or non-zero is tested: search() writes its depth, which must therefore start at 1,
    // and placeGivens() writes -1.
    std::array<int, 729> removedAt{};
    std::array<int, 324> inPlay{};
    // The undo stack of search(). Givens are not pushed on it, so they stay placed.
    std::vector<int> removed;   // candidates in the order they left play
    std::array<int, 81> cell{}; // the digit placed per cell
    QString found;
};

namespace {

int candidateOf(int cell, int digit) {
    return cell * 9 + (digit - 1);
}

} // namespace

int SudokuGenerator::search(Search& s, int depth) {
    // every constraint is covered once all 81 cells hold a digit
    if (s.placed == 81) {
        ++s.solutions;
        s.found.resize(81);
        for (int i = 0; i < 81; ++i)
            s.found[i] = QLatin1Char(char('0' + s.cell[size_t(i)]));
        return s.solutions;
    }
    if (s.stepLimit >= 0 && ++s.steps > s.stepLimit)
        return s.solutions;
    // the uncovered constraint with the fewest candidates
    int best = -1;
    int fewest = 10;
    std::vector<int> ties;
    for (int c = 0; c < 324; ++c) {
        if (s.covered[size_t(c)])
            continue;
        const int n = s.inPlay[size_t(c)];
        // No candidate is a dead end and a single one is a forced move; either way there is
        // nothing to branch on and the scan can stop.
        if (n <= 1) {
            best = c;
            fewest = n;
            ties.clear();
            break;
        }
        if (n < fewest) {
            fewest = n;
            ties.assign(1, c);
        } else if (n == fewest) {
            ties.push_back(c);
        }
    }
    if (best < 0) {
        if (ties.empty())
            return s.solutions;
        best = ties.front();
        if (s.random) {
            const auto n = uint32_t(ties.size());
            // p becomes the smallest power of two above n, and draws of n or more are repeated so
            // that no tie is favoured: for n = 5 the mask is 7, and 5, 6 and 7 are redrawn.
            uint32_t p = 1;
            while (p <= n)
                p <<= 1;
            uint32_t m;
            do {
                m = random_.next() & (p - 1);
            } while (m >= n);
            best = ties[m];
        }
    }
    if (fewest == 0)
        return s.solutions;
    int choices[9];
    int count = 0;
    for (int r : candidates_[best])
        if (s.removedAt[size_t(r)] == 0)
            choices[count++] = r;
    for (int i = 0; i < count; ++i) {
        const int r = choices[i];
        // Whatever is pushed above this mark belongs to the placement of r and is taken back after
        // the recursion.
        const size_t mark = s.removed.size();
        // place r: its constraints are covered, every candidate sharing one leaves play
        for (int c : covers_[r]) {
            s.covered[size_t(c)] = true;
            for (int other : candidates_[c])
                if (s.removedAt[size_t(other)] == 0) {
                    s.removedAt[size_t(other)] = depth;
                    s.removed.push_back(other);
                    for (int c2 : covers_[other])
                        --s.inPlay[size_t(c2)];
                }
        }
        s.cell[size_t(r / 9)] = r % 9 + 1;
        ++s.placed;
        search(s, depth + 1);
        --s.placed;
        s.cell[size_t(r / 9)] = 0;
        while (s.removed.size() > mark) {
            const int other = s.removed.back();
            s.removed.pop_back();
            s.removedAt[size_t(other)] = 0;
            for (int c2 : covers_[other])
                ++s.inPlay[size_t(c2)];
        }
        for (int c : covers_[r])
            s.covered[size_t(c)] = false;
        // Checked after the undo, so the Search is back in its earlier state even when the search
        // is cut short.
        if (s.solutions >= s.limit || (s.stepLimit >= 0 && s.steps > s.stepLimit))
            break;
    }
    return s.solutions;
}

namespace {

// Places the givens; false when two of them contradict each other.
template <typename S, typename Covers, typename Candidates>
bool placeGivens(S& s, const QString& puzzle, const Covers& covers, const Candidates& candidates) {
    // On an empty grid every constraint has nine candidates; the loops below count them down.
    s.inPlay.fill(9);
    for (int i = 0; i < 81 && i < puzzle.size(); ++i) {
        // '.' gives -1 and '0' gives 0, so both are treated as blank.
        const int d = puzzle[i].digitValue();
        if (d < 1 || d > 9)
            continue;
        const int r = candidateOf(i, d);
        // An earlier given in the same cell, row, column or box took this candidate out of play,
        // as with a second 5 in a row.
        if (s.removedAt[size_t(r)] != 0)
            return false; // a constraint of it is covered already
        for (int c : covers[r]) {
            s.covered[size_t(c)] = true;
            for (int other : candidates[c])
                if (s.removedAt[size_t(other)] == 0) {
                    s.removedAt[size_t(other)] = -1;
                    for (int c2 : covers[other])
                        --s.inPlay[size_t(c2)];
                }
        }
        s.cell[size_t(i)] = d;
        ++s.placed;
    }
    return true;
}

} // namespace

int SudokuGenerator::CountSolutions(const QString& puzzle) {
    // The default limit of 2 ends the search as soon as a second solution turns up.
    Search s;
    if (!placeGivens(s, puzzle, covers_, candidates_))
        return 0;
    return std::min(search(s, 1), 2);
}

QString SudokuGenerator::SolvePuzzle(const QString& puzzle) {
    Search s;
    // Ties go to the first constraint, so solving draws nothing from random_ and is repeatable.
    s.random = false;
    s.limit = 999;
    s.stepLimit = 4000000;
    if (!placeGivens(s, puzzle, covers_, candidates_))
        return {};
    search(s, 1);
    return s.found;
}

QString SudokuGenerator::NewPuzzle(uint32_t seed, QString* solution) {
    // The seed alone decides the puzzle. CountSolutions() draws from random_ too, so adding or
    // dropping a call to it can change the puzzle a seed gives.
    random_.seed(seed);
    for (;;) {
        // Indexed 1 to 81, with 0 for a blank cell; text() shifts to positions 0 to 80.
        std::array<int, 82> a{};
        const auto text = [&a] {
            QString t(81, QLatin1Char('.'));
            for (int i = 1; i <= 81; ++i)
                if (a[size_t(i)])
                    t[i - 1] = QLatin1Char(char('0' + a[size_t(i)]));
            return t;
        };
        do {
            a.fill(0);
            for (;;) {
                uint32_t n;
                do {
                    // Seven bits give 0 to 127; values above 80 are redrawn rather than wrapped,
                    // which would favour the low cells.
                    n = (random_.next() >> 8) & 127u;
                } while (n > 80);
                if (a[n + 1])
                    continue;
                uint32_t d;
                do {
                    d = (random_.next() >> 9) & 15u;
                } while (d > 8);
                a[n + 1] = int(d + 1);
                // With no solution the digit is taken back, with two it stays and another is
                // added, with one the grid is finished.
                const int count = CountSolutions(text());
                if (count == 0)
                    a[n + 1] = 0;
                else if (count == 1)
                    break;
            }
        } while (CountSolutions(text()) != 1);
        std::array<int, 82> p{};
        // Shuffles the cell numbers while filling them in: i takes a random place among the first
        // i, and what stood there moves to place i. With 1, 2 in place, i = 3 and x = 0 give 3, 2,
        // 1.
        for (int i = 1; i <= 81; ++i) {
            uint32_t x;
            do {
                x = (random_.next() >> 8) & 127u;
            } while (x >= uint32_t(i));
            p[size_t(i)] = p[x + 1];
            p[x + 1] = i;
        }
        // One pass is enough: a given that is needed now is still needed when fewer givens remain.
        // Cells that are already blank stay so.
        for (int i = 1; i <= 81; ++i) {
            const int cell = p[size_t(i)];
            const int digit = a[size_t(cell)];
            a[size_t(cell)] = 0;
            if (CountSolutions(text()) > 1)
                a[size_t(cell)] = digit;
        }
        const QString puzzle = text();
        const QString solved = SolvePuzzle(puzzle);
        if (solved.size() == 81) {
            if (solution)
                *solution = solved;
            return puzzle;
        }
    }
}

SudokuCheck CheckSudoku(const QString& puzzle, const QString& solution,
                        const QStringList& entries) {
    SudokuCheck check;
    check.wrong.fill(false, 81);
    bool empty = false;
    bool error = false;
    for (int i = 0; i < 81; ++i) {
        if (i >= puzzle.size() || puzzle[i] != QLatin1Char('.'))
            continue; // givens are not checked
        // value() gives an empty text past the end of a short list, which then counts as a cell
        // not filled in.
        const QString entry = entries.value(i);
        if (entry.isEmpty())
            empty = true;
        else if (i >= solution.size() || entry.at(0) != solution[i])
            check.wrong[i] = error = true;
    }
    // A wrong digit outranks an empty cell; Solved means that neither was met.
    check.result = error   ? SudokuCheck::WrongDigit
                   : empty ? SudokuCheck::NoErrors
                           : SudokuCheck::Solved;
    return check;
}

} // namespace wbq
