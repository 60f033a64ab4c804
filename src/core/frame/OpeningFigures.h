#pragma once

namespace wbq {

class Clock;
class Database;

// Reads the figures a document window shows first — the totals over all
// vouchers, the budget bars of today and the overall history as the user
// left its view — and leaves them with the connection, so that drawing the
// window finds them at hand. Reads only. Throws DbError.
void PrepareOpeningFigures(Database& db, const Clock& clock);

} // namespace wbq
