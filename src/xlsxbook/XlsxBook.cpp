#include "XlsxBook.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <locale.h>

namespace wbq {

namespace {

// The xlsx library formats numbers with the C library, which follows
// LC_NUMERIC: under a German desktop that gives "65,96" in the workbook's
// XML, which spreadsheets cannot read. Every call into the library runs
// with the C locale on this thread and puts the thread's locale back after.
class CNumbers {
public:
    CNumbers() : previous_(uselocale(cLocale())) {}
    ~CNumbers() { uselocale(previous_); }
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;

private:
    static locale_t cLocale() {
        static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
        return c ? c : LC_GLOBAL_LOCALE;
    }
    locale_t previous_;
};

class LibXlsxBook final : public XlsxBook {
public:
    LibXlsxBook(lxw_workbook* book, const char* sheetName)
        : book_(book), sheet_(workbook_add_worksheet(book, sheetName)),
          bold_(workbook_add_format(book)), date_(workbook_add_format(book)),
          money_(workbook_add_format(book)) {
        const CNumbers c;
        format_set_bold(bold_);
        format_set_num_format(date_, "dd.mm.yyyy");
        format_set_num_format(money_, "#,##0.00");
    }
    // A book gone without close() (an export stopped or failed) is dropped:
    // nothing of it is written.
    ~LibXlsxBook() override {
        if (book_)
            lxw_workbook_free(book_);
    }

    void text(unsigned row, unsigned column, const char* utf8, bool bold) override {
        const CNumbers c;
        worksheet_write_string(sheet_, row, lxw_col_t(column), utf8, bold ? bold_ : nullptr);
    }
    void number(unsigned row, unsigned column, double value, bool money) override {
        const CNumbers c;
        worksheet_write_number(sheet_, row, lxw_col_t(column), value, money ? money_ : nullptr);
    }
    void dateTime(unsigned row, unsigned column, int year, int month, int day, int hour, int minute,
                  double second) override {
        const CNumbers c;
        lxw_datetime d{year, month, day, hour, minute, second};
        worksheet_write_datetime(sheet_, row, lxw_col_t(column), &d, date_);
    }
    void columnWidth(unsigned column, double width) override {
        const CNumbers c;
        worksheet_set_column(sheet_, lxw_col_t(column), lxw_col_t(column), width, nullptr);
    }
    void headerRow(unsigned lastRow, unsigned lastColumn) override {
        const CNumbers c;
        worksheet_freeze_panes(sheet_, 1, 0);
        worksheet_autofilter(sheet_, 0, 0, lastRow, lxw_col_t(lastColumn));
    }
    std::string close() override {
        lxw_error rc = LXW_NO_ERROR;
        int reason = 0;
        {
            const CNumbers c;
            errno = 0;
            rc = workbook_close(book_);
            reason = errno;
            book_ = nullptr;
        }
        if (rc == LXW_NO_ERROR)
            return {};
        // a file that could not be written: the system's reason (a full
        // disk), in the user's language, rather than the library's
        if (reason != 0 && rc != LXW_ERROR_MEMORY_MALLOC_FAILED)
            return std::strerror(reason);
        return lxw_strerror(rc);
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
    const wbq::CNumbers c;
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE; // rows go to disk as they are written
    lxw_workbook* book = workbook_new_opt(path, &options);
    return book ? new wbq::LibXlsxBook(book, sheetName) : nullptr;
}
