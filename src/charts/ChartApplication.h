#pragma once

#include <memory>

class QCoreApplication;

namespace wbq::charts {

// The application object of the command-line tool when it draws charts: a
// QApplication on the offscreen platform (charts need the widgets module).
std::unique_ptr<QCoreApplication> MakeChartApplication(int& argc, char** argv);

} // namespace wbq::charts
