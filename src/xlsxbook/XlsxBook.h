#pragma once

#include <string>

namespace wbq {

// One Excel workbook with one sheet, written by the module "libwbqxlsx.so"
// beside the program (it holds the xlsx library, which the program loads
// only when it exports). Rows and columns count from 0; texts are UTF-8.
class XlsxBook {
public:
    virtual ~XlsxBook() = default;
    virtual void text(unsigned row, unsigned column, const char* utf8, bool bold) = 0;
    // money: shown with two decimals and thousands separators
    virtual void number(unsigned row, unsigned column, double value, bool money) = 0;
    // shown dd.mm.yyyy
    virtual void dateTime(unsigned row, unsigned column, int year, int month, int day, int hour,
                          int minute, double second) = 0;
    virtual void columnWidth(unsigned column, double width) = 0;
    // The first row stays in view and filters the rows up to lastRow.
    virtual void headerRow(unsigned lastRow, unsigned lastColumn) = 0;
    // Writes the file; the error's text, empty when written. A book deleted
    // without it writes nothing.
    virtual std::string close() = 0;
};

} // namespace wbq

// The module's one export: a new book for the file, nullptr when the file
// cannot be created. The caller deletes it.
extern "C" wbq::XlsxBook* WbqOpenXlsxBook(const char* path, const char* sheetName);
