#pragma once

#include <QList>
#include <QString>
#include <ostream>
#include <tuple>

namespace db {
class Connection;
}

// What the index tests write and read around the program, through an attachment of their own.
namespace apoio {

// One item of a document made for a test; amounts as decimal texts with a point.
struct ItemNovo {
    qint64 produto;
    const char* qtd;
    const char* total;
    const char* frete = "0";
    const char* seguro = "0";
    const char* despesa = "0";
    const char* desconto = "0";
};

// Runs one statement in a transaction of its own and commits it.
void executar(db::Connection& conexao, const QString& sql);

// The first column of the first row, as a whole number (0 when there is none).
qint64 inteiro(db::Connection& conexao, const QString& sql);

// A new sales document of kind `fim` with these items, issued on 2026-04-01 for client 1.
qint64 novoDocumento(db::Connection& conexao, const QString& fim, const QList<ItemNovo>& itens, bool marcado = false);

// An item row of an index as stored: amounts with their two places.
struct LinhaIndice {
    qint64 produto;  // -1 for none
    QString qt;
    QString unit;
    QString total;
    friend bool operator==(const LinhaIndice&, const LinhaIndice&) = default;
    friend bool operator<(const LinhaIndice& a, const LinhaIndice& b) {
        return std::tie(a.produto, a.qt, a.unit, a.total) < std::tie(b.produto, b.qt, b.unit, b.total);
    }
};
std::ostream& operator<<(std::ostream& out, const LinhaIndice& l);

// The rows of a query of product, quantity, unit price and total, sorted.
QList<LinhaIndice> linhas(db::Connection& conexao, const QString& sql);

// Every item row of an index, sorted.
QList<LinhaIndice> linhasDoIndice(db::Connection& conexao, qint64 indice);

// "select first 100 * from view_lista_nf_venda where <condicao> order by id_Nfvenda desc".
QString listaOnde(const QString& condicao, int primeiros = 100);

}  // namespace apoio
