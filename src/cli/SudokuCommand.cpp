#include "CliContext.h"
#include "extras/Sudoku.h"

#include <cstdio>

namespace wbq::cli {

// wbq-cli sudoku [--seed N]   (the puzzle and its solution, 81 characters each)
int runSudoku(CliContext& ctx, const QStringList& args) {
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("seed"), QStringLiteral("Startwert"), QStringLiteral("N")});
    if (!parseArguments(parser, args, 0, QStringLiteral("wbq-cli sudoku [--seed N]")))
        return UsageError;
    // the time in seconds, as the game seeds itself
    uint32_t seed = uint32_t(ctx.clock.now().toSecsSinceEpoch());
    if (parser.isSet(QStringLiteral("seed"))) {
        bool ok = false;
        seed = parser.value(QStringLiteral("seed")).toUInt(&ok);
        if (!ok) {
            ctx.fail(QStringLiteral("--seed erwartet eine Zahl von 0 bis 4294967295."));
            return UsageError;
        }
    }
    SudokuGenerator generator;
    QString solution;
    const QString puzzle = generator.NewPuzzle(seed, &solution);
    std::printf("%s\n%s\n", qPrintable(puzzle), qPrintable(solution));
    return Success;
}

} // namespace wbq::cli
