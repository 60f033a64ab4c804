#pragma once

#include <QString>

namespace wbq {

class DbError;
class FileError;
class Log;
class Prompter;

// The source module of a catching site: the file name without folder and
// extension ("WBQDoc" for ".../WBQDoc.cpp").
QString moduleName(const char* sourceFile);

// Logs "ERROR: <description>" when tracing and shows the "COM-Fehler" box
// with module, line, result code, the engine's text and the description.
void ReportComError(Prompter& prompter, Log& log, const DbError& error, const QString& module,
                    int line);
// Logs "ERROR: <message>" when tracing and shows the "MFC-Error" box.
void ReportFileError(Prompter& prompter, Log& log, const QString& message, const QString& module,
                     int line);
void ReportFileError(Prompter& prompter, Log& log, const FileError& error, const QString& module,
                     int line);

// The system's text for the last failed C library call, followed by "\n\r".
QString GetLastErrorText();

} // namespace wbq

// Report at the catching site, naming its module and line.
#define WBQ_REPORT_COM_ERROR(prompter, log, error)                                                 \
    ::wbq::ReportComError((prompter), (log), (error), ::wbq::moduleName(__FILE__), __LINE__)
#define WBQ_REPORT_FILE_ERROR(prompter, log, error)                                                \
    ::wbq::ReportFileError((prompter), (log), (error), ::wbq::moduleName(__FILE__), __LINE__)
