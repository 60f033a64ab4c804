// Placed before Qt's own headers on the include path of the core library:
// every QtWidgets header includes this file first, so the core cannot use widgets.
#error "The core library links QtCore only; QtWidgets belongs to the GUI layer."
