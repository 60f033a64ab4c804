// CAMT statements (ISO 20022: camt.052 reports, camt.053 statements,
// camt.054 notifications), every version read by the same code through the
// elements' local names. The file is streamed; each statement's header and
// each entry are read into a small tree and taken from there.

#include "BankStatement.h"

#include "data/Amount.h"

#include <QXmlStreamReader>

namespace wbq {

namespace {

struct Node {
    QString name;
    QString text;
    QString currency; // the "Ccy" attribute of amounts
    QList<Node> children;

    const Node* child(QStringView n) const {
        for (const Node& c : children)
            if (c.name == n)
                return &c;
        return nullptr;
    }
    // The first node along a path of names ("BookgDt/Dt").
    const Node* at(QStringView path) const {
        const Node* n = this;
        for (const QStringView part : path.split(QLatin1Char('/'))) {
            n = n->child(part);
            if (!n)
                return nullptr;
        }
        return n;
    }
    QString textAt(QStringView path) const {
        const Node* n = at(path);
        return n ? n->text.trimmed() : QString();
    }
    QList<const Node*> all(QStringView n) const {
        QList<const Node*> out;
        for (const Node& c : children)
            if (c.name == n)
                out << &c;
        return out;
    }
};

constexpr int MaxDepth = 40;
// An entry of a real statement has a few hundred elements; one with more is
// refused rather than kept in memory.
constexpr int MaxNodesPerEntry = 5000;

// The XML reader fed a megabyte at a time, so that it never holds a decoded
// copy of a large file at once.
class Reader {
public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {
        xml.setNamespaceProcessing(true);
        feed();
    }
    // The next token; Invalid at an error or when the file is read.
    QXmlStreamReader::TokenType next() {
        for (;;) {
            const QXmlStreamReader::TokenType t = xml.readNext();
            if (t != QXmlStreamReader::Invalid ||
                xml.error() != QXmlStreamReader::PrematureEndOfDocumentError ||
                offset_ >= bytes_.size())
                return t;
            feed();
        }
    }
    // Skips the element the reader stands on, with everything inside it.
    bool skip() {
        for (int open = 1; open > 0;) {
            const QXmlStreamReader::TokenType t = next();
            if (t == QXmlStreamReader::Invalid)
                return false;
            if (t == QXmlStreamReader::StartElement)
                ++open;
            else if (t == QXmlStreamReader::EndElement)
                --open;
        }
        return true;
    }
    QXmlStreamReader xml;

private:
    void feed() {
        constexpr qsizetype Chunk = 1 << 20;
        xml.addData(bytes_.mid(offset_, Chunk));
        offset_ += Chunk;
    }
    const QByteArray& bytes_;
    qsizetype offset_ = 0;
};

// Reads the element the reader stands on, with everything inside it that
// belongs to the statement's namespace ('ns'); elements of other
// namespaces are skipped.
bool readNode(Reader& r, Node& node, int depth, QStringView ns, int& budget) {
    QXmlStreamReader& xml = r.xml;
    node.name = xml.name().toString();
    node.currency = xml.attributes().value(QStringLiteral("Ccy")).toString();
    for (;;) {
        switch (r.next()) {
        case QXmlStreamReader::StartElement: {
            if (depth >= MaxDepth) {
                xml.raiseError(QStringLiteral("zu tief verschachtelt"));
                return false;
            }
            if (xml.namespaceUri() != ns) {
                if (!r.skip())
                    return false;
                break;
            }
            if (--budget < 0) {
                xml.raiseError(QStringLiteral("zu viele Elemente in einem Umsatz"));
                return false;
            }
            node.children.append(Node{});
            if (!readNode(r, node.children.last(), depth + 1, ns, budget))
                return false;
            break;
        }
        case QXmlStreamReader::Characters:
            node.text += xml.text();
            break;
        case QXmlStreamReader::EndElement:
            return true;
        case QXmlStreamReader::Invalid:
        case QXmlStreamReader::EndDocument:
            return false;
        default:
            break;
        }
    }
}

QDate dateOf(const Node* n) {
    if (!n)
        return {};
    if (const Node* d = n->child(u"Dt"))
        return QDate::fromString(d->text.trimmed(), Qt::ISODate);
    if (const Node* d = n->child(u"DtTm"))
        return QDate::fromString(d->text.trimmed().left(10), Qt::ISODate);
    return {};
}

// An amount with its currency and direction; nullopt with a reason.
std::optional<qint64> signedAmount(const Node* amount, const QString& direction, bool reversed,
                                   const QString& currency, QString* why) {
    if (!amount) {
        *why = QStringLiteral("Betrag fehlt");
        return std::nullopt;
    }
    const auto cents = StatementAmountCents(amount->text, QLatin1Char('.'));
    if (!cents) {
        *why = QStringLiteral("ungültiger Betrag %1").arg(amount->text.trimmed());
        return std::nullopt;
    }
    if (!amount->currency.isEmpty() && amount->currency != currency) {
        *why = QStringLiteral("Währung %1").arg(amount->currency);
        return std::nullopt;
    }
    if (*cents >= AmountLimitCents) {
        *why = QStringLiteral("Betrag %1 über der Grenze des Programms (100.000.000,00)")
                   .arg(amount->text.trimmed());
        return std::nullopt;
    }
    // the direction of the booking itself, also for a reversal: a debit
    // given back is a credit (CRDT with RvslInd), and CdtDbtInd says so
    const bool debit = direction == QLatin1String("DBIT");
    if (direction != QLatin1String("DBIT") && direction != QLatin1String("CRDT")) {
        *why = QStringLiteral("Richtung fehlt");
        return std::nullopt;
    }
    return debit ? -*cents : *cents;
}

const Node* txAmount(const Node& tx) {
    if (const Node* a = tx.child(u"Amt"))
        return a;
    return tx.at(u"AmtDtls/TxAmt/Amt");
}

QString partyName(const Node& tx, QStringView roleName) {
    const QString role = roleName.toString();
    // up to version 07 the name is in the party, from 08 in its "Pty"
    const Node* parties = tx.child(u"RltdPties");
    if (!parties)
        return {};
    for (const QString& path : {role + QStringLiteral("/Nm"), role + QStringLiteral("/Pty/Nm"),
                                QStringLiteral("Ultmt") + role + QStringLiteral("/Nm"),
                                QStringLiteral("Ultmt") + role + QStringLiteral("/Pty/Nm")}) {
        const QString name = parties->textAt(path).simplified();
        if (!name.isEmpty())
            return name;
    }
    return {};
}

// The account of the party (its IBAN, else its other identifier).
QString partyAccount(const Node& tx, QStringView roleName) {
    const Node* parties = tx.child(u"RltdPties");
    if (!parties)
        return {};
    const QString account = roleName.toString() + QStringLiteral("Acct/Id/");
    QString id = parties->textAt(account + QStringLiteral("IBAN"));
    if (id.isEmpty())
        id = parties->textAt(account + QStringLiteral("Othr/Id"));
    return id.remove(QLatin1Char(' ')).toUpper();
}

QString remittance(const Node& tx) {
    QStringList lines;
    if (const Node* r = tx.child(u"RmtInf"))
        for (const Node* u : r->all(u"Ustrd"))
            lines << u->text.simplified();
    const QString joined = lines.join(QLatin1Char(' ')).simplified();
    return joined.isEmpty() ? tx.textAt(u"AddtlTxInf").simplified() : joined;
}

// The bank's own identifier (never the payer's EndToEndId or a mandate).
QString reference(const Node& n) {
    for (const QStringView path :
         {u"AcctSvcrRef", u"NtryRef", u"Refs/AcctSvcrRef", u"Refs/Prtry/Ref"}) {
        const QString ref = n.textAt(path);
        if (IsBankReference(ref))
            return ref;
    }
    return {};
}

// The vouchers of one entry: one per transaction of a batch whose amounts
// add up to the entry's, else one for the entry.
void readEntry(const Node& ntry, int number, const QString& currency, BankStatement& s) {
    StatementEntry e;
    e.position = number;
    const QString status =
        (ntry.child(u"Sts") && ntry.child(u"Sts")->child(u"Cd") ? ntry.textAt(u"Sts/Cd")
                                                                : ntry.textAt(u"Sts"))
            .toUpper();
    if (status == QLatin1String("INFO"))
        return;
    const QString direction = ntry.textAt(u"CdtDbtInd");
    const bool reversed =
        ntry.textAt(u"RvslInd").compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    QDate date = dateOf(ntry.child(u"BookgDt"));
    if (!date.isValid() && status == QLatin1String("PDNG"))
        date = dateOf(ntry.child(u"ValDt"));
    if (date.isValid())
        e.date = date;
    QString why;
    e.cents = signedAmount(ntry.child(u"Amt"), direction, reversed, currency, &why);
    const QString entryInfo = ntry.textAt(u"AddtlNtryInf").simplified();
    const QString entryRef = reference(ntry);

    if (status == QLatin1String("PDNG"))
        e.state = EntryState::Pending;
    else if (status != QLatin1String("BOOK")) {
        e.state = EntryState::Unreadable;
        e.note = status.isEmpty() ? QStringLiteral("Status fehlt")
                                  : QStringLiteral("Status %1").arg(status);
    } else if (!e.cents) {
        e.state = EntryState::Unreadable;
        e.note = why;
    } else if (!e.date) {
        e.state = EntryState::Unreadable;
        e.note = QStringLiteral("ungültiges Datum");
    }

    QList<const Node*> transactions;
    for (const Node* d : ntry.all(u"NtryDtls"))
        transactions += d->all(u"TxDtls");
    // the counterparty: the creditor of a debit, the debtor of a credit; for a
    // reversal the party of the original payment (the creditor of a returned
    // debit, which is booked as a credit)
    const auto counterparty = [reversed](qint64 cents) {
        return (cents < 0) != reversed ? u"Cdtr" : u"Dbtr";
    };
    const QStringView role = counterparty(e.cents ? *e.cents : 0);

    if (transactions.size() > 1 && e.cents) {
        QList<StatementEntry> parts;
        qint64 sum = 0;
        for (const Node* tx : transactions) {
            QString txWhy;
            const QString txDirection =
                tx->textAt(u"CdtDbtInd").isEmpty() ? direction : tx->textAt(u"CdtDbtInd");
            const auto cents = signedAmount(txAmount(*tx), txDirection, reversed, currency, &txWhy);
            if (!cents)
                break;
            StatementEntry part = e;
            part.cents = cents;
            sum += *cents;
            part.payee = partyName(*tx, counterparty(*cents));
            part.counterAccount = partyAccount(*tx, counterparty(*cents));
            part.purpose = remittance(*tx);
            if (part.purpose.isEmpty())
                part.purpose = entryInfo;
            // the transaction's own reference, else the entry's with its place
            part.reference = reference(*tx);
            if (part.reference.isEmpty() && !entryRef.isEmpty())
                part.reference = QStringLiteral("%1#%2").arg(entryRef).arg(parts.size() + 1);
            parts << part;
        }
        if (parts.size() == transactions.size() && sum == *e.cents) {
            s.entries += parts;
            return;
        }
    }
    if (transactions.size() == 1) {
        e.payee = partyName(*transactions.first(), role);
        e.counterAccount = partyAccount(*transactions.first(), role);
        e.purpose = remittance(*transactions.first());
    }
    if (e.purpose.isEmpty())
        e.purpose = entryInfo;
    e.reference = !entryRef.isEmpty() || transactions.size() != 1
                      ? entryRef
                      : reference(*transactions.first());
    s.entries << e;
}

void readStatementHeader(const Node& header, BankStatement& s) {
    if (header.name == QLatin1String("Id"))
        s.id = header.text.trimmed();
    else if (header.name == QLatin1String("Acct")) {
        s.iban = header.textAt(u"Id/IBAN").remove(QLatin1Char(' ')).toUpper();
        if (s.iban.isEmpty())
            s.accountNumber = header.textAt(u"Id/Othr/Id");
        s.currency = header.textAt(u"Ccy");
        // the bank by its BIC, where the statement names it
        for (const QStringView path : {u"Svcr/FinInstnId/BIC", u"Svcr/FinInstnId/BICFI"})
            if (s.bankCode.isEmpty())
                s.bankCode = header.textAt(path);
    } else if (header.name == QLatin1String("Bal")) {
        const QString type = header.textAt(u"Tp/CdOrPrtry/Cd");
        const Node* amount = header.child(u"Amt");
        const auto cents =
            amount ? StatementAmountCents(amount->text, QLatin1Char('.')) : std::nullopt;
        if (!cents)
            return;
        const qint64 value =
            header.textAt(u"CdtDbtInd") == QLatin1String("DBIT") ? -*cents : *cents;
        const StatementBalance b{value, dateOf(header.child(u"Dt")), type == QLatin1String("PRCD")};
        if (type == QLatin1String("OPBD") || type == QLatin1String("PRCD")) {
            if (!s.opening)
                s.opening = b;
        } else if (type == QLatin1String("CLBD")) {
            s.closing = b;
        } else if (type == QLatin1String("CLAV")) {
            s.available = b;
        }
    }
}

} // namespace

StatementFile ReadCamt(const QByteArray& bytes, const QString& currency) {
    StatementFile file;
    file.format = QStringLiteral("CAMT");
    // an element with very many attributes costs the XML reader quadratic
    // time: such a file is no statement
    {
        int attributes = 0;
        bool inTag = false, quoted = false;
        char quote = 0;
        for (const char c : bytes) {
            if (quoted) {
                if (c == quote)
                    quoted = false;
            } else if (inTag && (c == '"' || c == '\'')) {
                quoted = true;
                quote = c;
            } else if (c == '<') {
                inTag = true;
                attributes = 0;
            } else if (c == '>') {
                inTag = false;
            } else if (inTag && c == '=' && ++attributes > 100) {
                file.error = QStringLiteral("Die Datei ist kein CAMT-Kontoauszug (ein Element mit "
                                            "mehr als 100 Attributen).");
                return file;
            }
        }
    }
    Reader reader(bytes);
    QXmlStreamReader& xml = reader.xml;
    QString ns; // the statement's namespace: only its elements are read
    int entries = 0;
    BankStatement* current = nullptr;
    int statementDepth = -1;
    int depth = 0;
    for (;;) {
        const QXmlStreamReader::TokenType token = reader.next();
        if (token == QXmlStreamReader::Invalid || token == QXmlStreamReader::EndDocument)
            break;
        if (token == QXmlStreamReader::DTD) {
            // no document type: nothing of the file is expanded or fetched
            file.statements.clear();
            file.error = QStringLiteral("Die Datei enthält eine Dokumenttyp-Definition (DTD) "
                                        "und wird nicht gelesen.");
            return file;
        }
        if (token == QXmlStreamReader::EndElement) {
            if (--depth == statementDepth) {
                current = nullptr;
                statementDepth = -1;
            }
            continue;
        }
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++depth;
        const QStringView name = xml.name();
        if (depth == 1 && name != QLatin1String("Document")) {
            file.error = QStringLiteral("Die Datei ist kein CAMT-Kontoauszug (ISO 20022).");
            return file;
        }
        if (depth == 1)
            ns = xml.namespaceUri().toString();
        if (xml.namespaceUri() != ns) {
            if (!reader.skip())
                break;
            --depth;
            continue;
        }
        if (depth > MaxDepth) {
            xml.raiseError(QStringLiteral("zu tief verschachtelt"));
            break;
        }
        if (!current && (name == QLatin1String("Stmt") || name == QLatin1String("Rpt") ||
                         name == QLatin1String("Ntfctn"))) {
            file.statements.append(BankStatement{});
            current = &file.statements.last();
            statementDepth = depth - 1;
            continue;
        }
        if (current && depth == statementDepth + 2) {
            Node node;
            int budget = MaxNodesPerEntry;
            if (!readNode(reader, node, depth, ns, budget))
                break;
            --depth; // the element's end was read with it
            if (node.name == QLatin1String("Ntry"))
                readEntry(node, ++entries, currency, *current);
            else
                readStatementHeader(node, *current);
        }
    }
    if (xml.hasError()) {
        file.statements.clear();
        file.error = QStringLiteral("Die Datei ist kein lesbares XML (Zeile %1: %2).")
                         .arg(xml.lineNumber())
                         .arg(xml.errorString());
        return file;
    }
    // an account in another currency: its entries are not the program's money
    for (BankStatement& s : file.statements)
        if (!s.currency.isEmpty() && s.currency != currency)
            for (StatementEntry& e : s.entries)
                if (e.state == EntryState::Booked) {
                    e.state = EntryState::Unreadable;
                    e.note = QStringLiteral("Währung %1").arg(s.currency);
                }
    if (file.statements.isEmpty())
        file.error = QStringLiteral("Die Datei enthält keinen CAMT-Kontoauszug.");
    return file;
}

} // namespace wbq
