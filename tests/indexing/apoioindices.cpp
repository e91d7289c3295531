/*
 * Helpers for the indexing tests. Each one runs on its own transaction on the given connection and
 * commits before returning, so later calls see what it wrote. novoDocumento writes a tb_nfvenda
 * row and then its items. linhas reads index rows into sorted LinhaIndice lists that tests can
 * compare with ==. listaOnde only builds query text.
 */
#include "apoioindices.h"

#include <algorithm>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "indexing/valoresitem.h"

namespace apoio {

void executar(db::Connection& conexao, const QString& sql) {
    db::Transaction t(conexao, db::Transaction::Kind::Default);
    db::Statement s(t);
    s.setSql(sql);
    s.execute();
    s.release();
    t.commit();
}

// Returns the first column of the first row, or 0 when the query gives no rows. The transaction
// ends once the rows are read.
qint64 inteiro(db::Connection& conexao, const QString& sql) {
    db::Transaction t(conexao, db::Transaction::Kind::Default);
    db::DataSet ds(t);
    ds.setSql(sql);
    ds.setCommitAfterOpen(true);
    ds.open();
    return ds.isEmpty() ? 0 : ds.asInteger(0, 0);
}

qint64 novoDocumento(db::Connection& conexao, const QString& fim, const QList<ItemNovo>& itens, bool marcado) {
    // The id comes from RETURNING. The header is committed before any item is inserted.
    qint64 id = 0;
    {
        db::Transaction t(conexao, db::Transaction::Kind::Default);
        db::Statement s(t);
        s.setSql(
            QStringLiteral("insert into tb_nfvenda (fim, dt_emissao, id_cliente, statusimp, marcado_zr) "
                           "values (:fim, '2026-04-01', 1, 1, :marcado) returning id_nfvenda"));
        s.setParam(QStringLiteral("fim"), fim);
        s.setParam(QStringLiteral("marcado"), marcado ? 1 : 0);
        s.execute();
        id = s.returned(QStringLiteral("ID_NFVENDA")).toLongLong();
        s.release();
        t.commit();
    }
    int numero = 0;
    // Each item is inserted in its own transaction, numbered 1, 2, and so on. Its text fields go
    // into the SQL unchanged, so they must already be numeric literals; the six-argument arg fills
    // %4 to %9 in one pass.
    for (const ItemNovo& i : itens) {
        executar(conexao, QStringLiteral("insert into tb_nfv_item (id_nfvenda, num_item, id_identificador, qtd_item, "
                                         "vlr_unit, vlr_total, vlr_frete, vlr_seguro, vlr_despesa, vlr_desc) values "
                                         "(%1, %2, %3, %4, 0, %5, %6, %7, %8, %9)")
                              .arg(id)
                              .arg(++numero)
                              .arg(i.produto)
                              .arg(QLatin1String(i.qtd), QLatin1String(i.total), QLatin1String(i.frete),
                                   QLatin1String(i.seguro), QLatin1String(i.despesa), QLatin1String(i.desconto)));
    }
    return id;
}

// Lets gtest print a LinhaIndice as "{produto, qt x unit = total}" in failure messages.
std::ostream& operator<<(std::ostream& out, const LinhaIndice& l) {
    return out << "{" << l.produto << ", " << l.qt.toStdString() << " x " << l.unit.toStdString() << " = "
               << l.total.toStdString() << "}";
}

QList<LinhaIndice> linhas(db::Connection& conexao, const QString& sql) {
    db::Transaction t(conexao, db::Transaction::Kind::Default);
    db::DataSet ds(t);
    ds.setSql(sql);
    ds.setCommitAfterOpen(true);
    ds.open();
    // Two places: the money value in ten-thousandths always ends in two zeros here.
    const auto duasCasas = [&](int r, int c) { return indexing::textoDecimal(ds.asMoney(r, c) / 100, 2); };
    QList<LinhaIndice> out;
    for (int r = 0; r < ds.rowCount(); ++r)
        out.append({ds.isNull(r, 0) ? -1 : ds.asInteger(r, 0), duasCasas(r, 1), duasCasas(r, 2), duasCasas(r, 3)});
    // Sorting makes comparisons independent of the order the query returns rows in.
    std::sort(out.begin(), out.end());
    return out;
}

// The index rows belonging to one parent, whose id is put into the text.
QList<LinhaIndice> linhasDoIndice(db::Connection& conexao, qint64 indice) {
    return linhas(conexao, QStringLiteral("select id_identificador, qt, vlr_unit, totalprodutos from "
                                          "xx_tb_index_zr_filha where id_pai = %1")
                               .arg(indice));
}

// `condicao` goes into the text unchanged. The query returns the `primeiros` rows with the highest
// id_Nfvenda, newest first.
QString listaOnde(const QString& condicao, int primeiros) {
    return QStringLiteral("select first %1 * from view_lista_nf_venda where %2 order by id_Nfvenda desc")
        .arg(primeiros)
        .arg(condicao);
}

}  // namespace apoio
