/*
 * Builds one QAction for each row of the command table and keeps the user's own keys in the
 * settings. Each action reports through the single signal command(id), so whoever runs commands
 * needs one connection only. The actions start disabled and without meaning of their own;
 * enabling, check marks and changing tooltips are set from outside. Keys are restored over the
 * table's defaults, and only keys that differ from them are saved.
 */
#include "CommandRegistry.h"

#include "Commands.h"

#include "app/AppOptions.h"
#include "app/LazyIcon.h"
#include "masterdata/DirectionIcons.h"
#include <QAction>
#include <QFile>
#include <QIcon>

#include <QSettings>

namespace wbq::gui {

namespace {

QIcon themeIcon(const char* name) {
    if (!name || !*name)
        return {};
    QList<QPair<int, QString>> files;
    for (int size : {16, 32})
        files << qMakePair(
            size, QStringLiteral(":/theme/icons/%1/%2.png").arg(size).arg(QLatin1String(name)));
    return LazyFileIcon(files);
}

} // namespace

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {
    for (const CommandInfo& c : commandTable()) {
        auto* a = new QAction(QString::fromUtf8(c.text), this);
        a->setObjectName(QStringLiteral("cmd%1").arg(c.id));
        a->setData(c.id);
        a->setToolTip(QString::fromUtf8(c.tooltip));
        a->setStatusTip(QString::fromUtf8(c.tooltip));
        a->setProperty("caption", QString::fromUtf8(c.caption));
        if (c.altKey.isEmpty())
            a->setShortcut(c.key);
        else
            a->setShortcuts({c.key, c.altKey});
        // keys of the main window and its panes (floating ones too); the
        // calendar, charts and print windows keep their own keys
        a->setShortcutContext(Qt::WindowShortcut);
        // income and expense: the green plus and red minus of the kinds
        if (c.id == ID_INCOME || c.id == ID_EXPENSE)
            a->setIcon(directionIcons().value(c.id == ID_INCOME ? 1 : 0));
        else
            a->setIcon(themeIcon(c.icon));
        a->setEnabled(false); // the main frame enables what has work behind it
        // Qt flips a checkable action before it emits triggered, so whoever receives the command
        // reads the new state from isChecked().
        if (c.id == ID_BUDGET_PANE || c.id == ID_HISTORY_PANE || c.id == ID_VIEW_TOOLBAR ||
            c.id == ID_VIEW_STATUS_BAR || c.id == ID_RIBBON_FOLD || c.id == ID_PROCESS_SPREAD ||
            c.id == ID_PROCESS_CUMULATIVE || c.id == ID_PROCESS_DIFF ||
            c.id == ID_PROCESS_CURYEAR || c.id == ID_PROCESS_FORECAST)
            a->setCheckable(true);
        // The lambda keeps a plain copy of the number rather than the table row.
        const int id = c.id;
        connect(a, &QAction::triggered, this, [this, id] { emit command(id); });
        actions_.insert(c.id, a);
        order_ << c.id;
    }
}

QString CommandRegistry::caption(const QAction* action) {
    return action->property("caption").toString();
}

// A command without an entry keeps its key from the table. An entry whose name is not a number
// gives 0 from toInt, and an entry without an action is skipped by the null check.
void CommandRegistry::restoreShortcuts() {
    QSettings s = SettingsStore::userSettings();
    s.beginGroup(QStringLiteral("CommandBars/Shortcuts"));
    for (const QString& key : s.childKeys())
        if (QAction* a = action(key.toInt()))
            a->setShortcut(QKeySequence(s.value(key).toString()));
}

void CommandRegistry::saveShortcuts() const {
    QSettings s = SettingsStore::userSettings();
    // Cleared first, so that a command set back to its default key does not keep the entry of an
    // earlier save.
    s.remove(QStringLiteral("CommandBars/Shortcuts"));
    s.beginGroup(QStringLiteral("CommandBars/Shortcuts"));
    for (int id : order_) {
        const CommandInfo* info = findCommand(id);
        const QKeySequence current = actions_.value(id)->shortcut();
        if (info && current != info->key)
            s.setValue(QString::number(id), current.toString());
    }
}

} // namespace wbq::gui
