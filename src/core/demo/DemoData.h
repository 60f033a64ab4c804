#pragma once

namespace wbq {

class Clock;
class Database;

struct DemoOptions {
    int vouchers = 2000;
    int years = 3;
    unsigned seed = 1;
};

// Fills an empty data file with a believable household: accounts, kinds from
// the standard list, groups with their kinds, yearly budgets, standing orders
// and the requested number of vouchers spread over the last years up to
// today. The same seed and day give the same file. One transaction.
void WriteDemoData(Database& db, const Clock& clock, const DemoOptions& options);

} // namespace wbq
