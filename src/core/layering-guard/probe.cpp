// Must not compile: the core library has no access to QtGui.
#include <QtGui/QColor>

int probe() { return QColor(Qt::red).red(); }
