#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Transaction;
}

namespace browser {

// How the database compares a searched column with what the operator typed, which the search's text,
// the pattern's upper-casing and the look-up grids' highlight all follow.
enum class ModoComparacao {
    // A character set whose `upper` knows only a to z (NONE, OCTETS, ASCII): the plain comparison.
    Ascii,
    // A set with letters of its own but no collation that ignores accents and letter case: the plain
    // comparison, every letter upper-cased.
    Maiusculas,
    // WIN1252 under WIN_PTBR, ISO8859_1 under PT_BR: accents and letter case ignored as in Windows-1252.
    Latin1,
    // UTF8 under UNICODE_CI_AI, or another set's own case- and accent-insensitive collation: accents
    // ignored as Unicode decomposes the letters.
    Unicode,
};

// A searched column's character set and the collation its comparison adds to the plain one.
struct Comparacao {
    QString conjunto;   // as the database names it ("WIN1252"); empty when the metadata did not say
    QString collation;  // ignores accents and letter case; empty: the plain comparison alone
    ModoComparacao modo = ModoComparacao::Ascii;
};

// A collation as the database's metadata lists it for a character set.
struct CollationConjunto {
    QString nome;
    bool ignoraCaixaEAcentos = false;  // marked case- and accent-insensitive
};

// The comparison of a column of character set `conjunto`, given the collations the database has for
// that set: WIN1252 takes WIN_PTBR, ISO8859_1 PT_BR and UTF8 UNICODE_CI_AI (UNICODE_CI_AI costs about ten
// times WIN_PTBR, so only UTF8 columns get it); any other set its first collation marked case- and
// accent-insensitive; NONE, OCTETS, ASCII and a set without such a collation the plain comparison.
// A collation the database does not list is never named, nor one whose name is not a plain identifier.
Comparacao comparacaoDoConjunto(const QString& conjunto, const QList<CollationConjunto>& collations);

// The comparisons of the columns that the searches compare, read from the database's own metadata once
// per attachment (again after the connection was replaced), never from what the operator typed.
class ComparacaoTextos {
public:
    explicit ComparacaoTextos(db::Transaction& tr);

    // The column of `tabela` (a table or a view, any letter case). A column the metadata does not list
    // compares plainly. When the metadata cannot be read (the server is away), every column compares
    // plainly for this search, which runs as the database's own text; the next search reads it again.
    Comparacao coluna(const QString& tabela, const QString& coluna);
    // The client name of the document list.
    QString collationCliente() { return coluna(QStringLiteral("VIEW_LISTA_NF_VENDA"), QStringLiteral("CLIENTE")).collation; }

private:
    bool ler();

    db::Transaction& tr_;
    bool lido_ = false;
    quint64 geracao_ = 0;
    QHash<QPair<QString, QString>, QString> conjuntos_;  // (table, column) -> character set
    QHash<QString, QList<CollationConjunto>> collations_;
};

}  // namespace browser
