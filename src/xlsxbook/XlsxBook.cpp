#include "XlsxBook.h"

#include <xlsxwriter.h>

namespace wbq {

namespace {

class LibXlsxBook final : public XlsxBook {
public:
    LibXlsxBook(lxw_workbook* book, const char* sheetName)
        : book_(book), sheet_(workbook_add_worksheet(book, sheetName)),
          bold_(workbook_add_format(book)), date_(workbook_add_format(book)),
          money_(workbook_add_format(book)) {
        format_set_bold(bold_);
        format_set_num_format(date_, "dd.mm.yyyy");
        format_set_num_format(money_, "#,##0.00");
    }
    ~LibXlsxBook() override {
        if (book_)
            workbook_close(book_);
    }

    void text(unsigned row, unsigned column, const char* utf8, bool bold) override {
        worksheet_write_string(sheet_, row, lxw_col_t(column), utf8, bold ? bold_ : nullptr);
    }
    void number(unsigned row, unsigned column, double value, bool money) override {
        worksheet_write_number(sheet_, row, lxw_col_t(column), value, money ? money_ : nullptr);
    }
    void dateTime(unsigned row, unsigned column, int year, int month, int day, int hour, int minute,
                  double second) override {
        lxw_datetime d{year, month, day, hour, minute, second};
        worksheet_write_datetime(sheet_, row, lxw_col_t(column), &d, date_);
    }
    void columnWidth(unsigned column, double width) override {
        worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }
    void headerRow(unsigned lastRow, unsigned lastColumn) override {
        worksheet_freeze_panes(sheet_, 1, 0);
        worksheet_autofilter(sheet_, 0, 0, lastRow, lxw_col_t(lastColumn));
    }
    std::string close() override {
        const lxw_error rc = workbook_close(book_);
        book_ = nullptr;
        return rc == LXW_NO_ERROR ? std::string() : std::string(lxw_strerror(rc));
    }

private:
    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    lxw_format* bold_;
    lxw_format* date_;
    lxw_format* money_;
};

} // namespace

} // namespace wbq

extern "C" __attribute__((visibility("default"))) wbq::XlsxBook*
WbqOpenXlsxBook(const char* path, const char* sheetName) {
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    lxw_workbook* book = workbook_new_opt(path, &options);
    return book ? new wbq::LibXlsxBook(book, sheetName) : nullptr;
}
