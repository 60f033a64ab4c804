// libFuzzer target: a bank statement file's bytes through the recognition
// and the CAMT, MT940 and ZIP readers.
#include "exchange/BankStatement.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const wbq::StatementFile file = wbq::ReadBankStatement(bytes, QStringLiteral("EUR"));
    if (!file.error.isEmpty() && !file.statements.isEmpty())
        __builtin_trap(); // a refused file yields nothing
    for (const wbq::BankStatement& s : file.statements) {
        (void)wbq::StatementAddsUp(s);
        for (const wbq::StatementEntry& e : s.entries)
            if (e.state == wbq::EntryState::Booked &&
                (!e.date || !e.date->isValid() || !e.cents))
                __builtin_trap(); // what is booked has a day and an amount
    }
    return 0;
}
