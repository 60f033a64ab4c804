/*
 * Checks the calculator engine by feeding it button commands and comparing what it then shows and
 * holds. A helper turns a short string into one press per character, so a table row can state a
 * whole calculation with its expected text and number. Further tests look at what a press returns
 * for a repeated "=" and at the mapping from keys with modifiers to commands, which needs no
 * engine.
 */
#include "extras/Calculator.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace wbq;

namespace {

// Presses the buttons named by the characters: digits, '.', + - * / = %,
// 'C' for CE/C, 'M' for M+, 'R' for MR, 'S' for +/-, 'B' for backspace.
void type(CalculatorEngine& calc, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        int command = 0;
        switch (*k) {
        case '+':
            command = CalcPlus;
            break;
        case '-':
            command = CalcMinus;
            break;
        case '*':
            command = CalcMultiply;
            break;
        case '/':
            command = CalcDivide;
            break;
        case '=':
            command = CalcEquals;
            break;
        case '%':
            command = CalcPercent;
            break;
        case '.':
            command = CalcPoint;
            break;
        case 'C':
            command = CalcClear;
            break;
        case 'M':
            command = CalcMemoryPlus;
            break;
        case 'R':
            command = CalcMemoryRecall;
            break;
        case 'S':
            command = CalcSign;
            break;
        case 'B':
            command = CalcBackspace;
            break;
        default: {
            // The offset from '0' is the index, so '7' picks Calc7. Only '0' to '9' may arrive
            // here; a new letter needs its own case above.
            static const int digits[] = {Calc0, Calc1, Calc2, Calc3, Calc4,
                                         Calc5, Calc6, Calc7, Calc8, Calc9};
            command = digits[*k - '0'];
        }
        }
        // The return value is dropped, so a test about notification has to call press itself.
        calc.press(command);
    }
}

} // namespace

TEST(CalculatorTest, WorksLeftToRight) {
    struct Case {
        const char* keys;
        const char* display;
        double value;
    };
    // Percent completes the calculation without "=": after + or - it is a share of the left
    // operand (200+10% adds 20), after * or / a plain fraction (200/0.1 = 2000).
    const Case cases[] = {
        {"2+3*4=", "20.00", 20},
        {"7-2", "-2", -2}, // the second number reads negative while typed
        {"7-2=", "5.00", 5},
        {"8/0=", "0.00", 0},
        {"200+10%", "220.00", 220},
        {"200-10%", "180.00", 180},
        {"200*10%", "20.00", 20},
        {"200/10%", "2000.00", 2000},
        {"5=", "0.00", 0},         // "=" without an operator
        {"5", "5", 5},             // what "Ergebnis übernehmen" hands back
        {"4*2=5", "8.005", 8.005}, // typing after a result appends
        {"1.2.5", "1.25", 1.25},   // a second point is ignored
        {"3+4C", "+", 0},          // CE/C once: the operator stays
        {"3+4C5=", "8.00", 8},     // ... and so does the left operand
        {"3+4CC5=", "0.00", 0},    // twice: both are forgotten
        {"12B", "1", 1},
        {"9SM5R", "-9.00", -9},
    };
    for (const Case& c : cases) {
        // A fresh engine for each row keeps memory, operand and pending operator from leaking into
        // the next.
        CalculatorEngine calc;
        // Two decimals apply to results, not to typing: "5" stays "5", but 4*2= shows "8.00", to
        // which a typed 5 is appended as "8.005".
        calc.setNumberFormat("%0.2f");
        type(calc, c.keys);
        EXPECT_EQ(calc.display(), QString::fromLatin1(c.display)) << c.keys;
        EXPECT_DOUBLE_EQ(calc.value(), c.value) << c.keys;
    }
}

TEST(CalculatorTest, ARepeatedEqualsNotifiesWhenAsked) {
    CalculatorEngine calc;
    calc.setNumberFormat("%0.2f");
    type(calc, "2+3=");
    EXPECT_FALSE(calc.press(CalcEquals)); // no notification asked for
    calc.setNotifyOnRepeatedEquals(true);
    // This result is left unchecked; the expectation is on the next press, a repeat with the
    // option already on.
    calc.press(CalcEquals);
    EXPECT_TRUE(calc.press(CalcEquals));
}

TEST(CalculatorTest, KeyboardTable) {
    struct Case {
        int key;
        bool shift, ctrl, keypad;
        int command;
    };
    // The same key can yield different commands: R alone is the reciprocal, with Ctrl memory
    // recall. A key without a command gives 0.
    const Case cases[] = {
        {Qt::Key_5, false, false, false, Calc5},
        {Qt::Key_5, true, false, false, CalcPercent},
        {Qt::Key_8, true, false, true, CalcMultiply},
        {Qt::Key_Return, false, false, false, CalcEquals},
        {Qt::Key_Return, true, false, false, CalcPlus},
        {Qt::Key_Escape, false, false, false, CalcClear},
        {Qt::Key_F9, false, false, false, CalcSign},
        {Qt::Key_R, false, false, false, CalcReciprocal},
        {Qt::Key_R, false, true, false, CalcMemoryRecall},
        {Qt::Key_P, false, true, false, CalcMemoryPlus},
        {Qt::Key_M, false, true, false, CalcMemoryMinus},
        {Qt::Key_L, false, true, false, CalcMemoryClear},
        {Qt::Key_Comma, false, false, true, CalcPoint},
        {Qt::Key_Backspace, false, false, false, CalcBackspace},
        {Qt::Key_Q, false, false, false, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalcCommandForKey(c.key, c.shift, c.ctrl, c.keypad), c.command) << c.key;
}
