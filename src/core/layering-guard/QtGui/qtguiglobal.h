// Placed before Qt's own headers on the include path of the core library:
// every QtGui header includes this file first, so the core cannot use QtGui.
#error "The core library links QtCore only; QtGui belongs to the GUI layer."
