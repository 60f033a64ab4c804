#pragma once

#include <QHash>
#include <QList>
#include <QObject>

class QAction;

namespace wbq::gui {

// One QAction for every command number, with its menu text, tooltip, short
// caption (property "caption"), key and icon. Triggering an action emits
// command(id).
class CommandRegistry : public QObject {
    Q_OBJECT
public:
    explicit CommandRegistry(QObject* parent);

    QAction* action(int id) const { return actions_.value(id); }
    QList<int> ids() const { return order_; }
    static QString caption(const QAction* action);

    // Keys changed by the user, saved under "CommandBars/Shortcuts".
    void restoreShortcuts();
    void saveShortcuts() const;

signals:
    void command(int id);

private:
    QHash<int, QAction*> actions_;
    QList<int> order_;
};

} // namespace wbq::gui
