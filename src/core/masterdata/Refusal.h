#pragma once

#include <QString>
#include <optional>

namespace wbq {

// Why a save or delete was refused: the message to show (caption "Achtung",
// warning icon) and the field that gets the focus (a dialog's own numbering;
// -1 for none).
struct Refusal {
    QString message;
    int field = -1;
};

// The result of a save: a refusal, or the row's ID.
struct SaveResult {
    std::optional<Refusal> refusal;
    qint64 id = -1;
    bool saved() const { return !refusal; }
};

} // namespace wbq
