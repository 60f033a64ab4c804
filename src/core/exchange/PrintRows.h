#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <initializer_list>

namespace wbq {

// One row of the voucher list as the list shows it.
struct PrintListRow {
    bool groupRow = false; // a group header: only its text
    QString groupText;
    int income = 0;
    QString date;
    QString kind;
    double amount = 0;
    QString account;
    QString remark;
};

// The rows of a printed list, held as a print window keeps them until it
// closes: each day, kind, account and group text once, the remarks as
// UTF-8 one after the other, about 25 bytes a row beside its remark. A row
// is given as a PrintListRow built when it is read.
class PrintRows {
public:
    PrintRows() = default;
    PrintRows(std::initializer_list<PrintListRow> rows);

    void reserve(qsizetype rows) { rows_.reserve(rows); }
    void append(const PrintListRow& row);
    qsizetype size() const { return rows_.size(); }
    bool isEmpty() const { return rows_.isEmpty(); }
    PrintListRow at(qsizetype i) const;
    // 'count' rows from 'from' on.
    PrintRows mid(qsizetype from, qsizetype count) const;

    class const_iterator {
    public:
        const_iterator(const PrintRows* rows, qsizetype at) : rows_(rows), at_(at) {}
        PrintListRow operator*() const { return rows_->at(at_); }
        const_iterator& operator++() {
            ++at_;
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return at_ != other.at_; }

    private:
        const PrintRows* rows_;
        qsizetype at_;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

private:
    static constexpr quint32 GroupRow = 1u << 31;
    static constexpr quint32 Income = 1u << 30;
    static constexpr quint32 TextMask = Income - 1;
    struct Row {
        double amount;
        quint32 date; // with the flags above
        quint32 kind; // the group's text for a group row
        quint32 account;
        // where the remark ends in remarks_ (it starts where the row
        // before's ends)
        quint32 remarkEnd;
    };
    quint32 text(const QString& text);

    QList<Row> rows_;
    QList<QString> texts_;
    QHash<QString, quint32> textIndex_;
    QByteArray remarks_;
};

} // namespace wbq
