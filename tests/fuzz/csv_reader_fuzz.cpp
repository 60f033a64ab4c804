// libFuzzer target: a statement file's bytes through the decoding, the CSV
// record reader and the statement reader with settings taken from the input.
#include "exchange/CsvImport.h"
#include "exchange/CsvReader.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5)
        return 0;
    wbq::ImportSettings s;
    s.separator = QLatin1Char(";,\t|"[data[0] % 4]);
    s.quote = data[1] % 3 == 0 ? QChar() : QLatin1Char(data[1] % 3 == 1 ? '"' : '\'');
    s.skipLines = data[2] % 4;
    s.dateColumn = 1 + data[3] % 4;
    s.amountColumn = 1 + (data[3] >> 2) % 4;
    s.remark1 = (data[3] >> 4) % 4;
    s.remark2 = (data[3] >> 6) % 4;
    s.signColumn = data[4] % 5;          // 0: none
    s.creditColumn = (data[4] >> 3) % 5; // 0: none
    const QByteArray bytes(reinterpret_cast<const char*>(data + 5), qsizetype(size - 5));
    const wbq::ImportReadResult read = wbq::ReadStatement(bytes, s);
    for (const wbq::ImportRow& row : read.rows)
        if (row.remark.size() > 250)
            __builtin_trap(); // a remark is one line of at most 250 characters
    return 0;
}
