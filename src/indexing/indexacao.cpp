#include "indexing/indexacao.h"

#include <QElapsedTimer>

#include "db/dataset.h"
#include "db/executor.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "indexing/consultasindices.h"
#include "indexing/valoresitem.h"

namespace indexing {

namespace {

// Adds the time since it was made to one of the walk's counters.
class Cronometro {
public:
    explicit Cronometro(double& soma) : soma_(soma) { relogio_.start(); }
    ~Cronometro() { soma_ += static_cast<double>(relogio_.nsecsElapsed()) / 1e6; }
    Cronometro(const Cronometro&) = delete;
    Cronometro& operator=(const Cronometro&) = delete;

private:
    double& soma_;
    QElapsedTimer relogio_;
};

// The columns of the document query that make an index row; the first ID_IDENTIFICADOR is the item's.
struct ColunasItem {
    explicit ColunasItem(const db::DataSet& d)
        : produto(d.requireField(QStringLiteral("ID_IDENTIFICADOR"))),
          qtd(d.requireField(QStringLiteral("QTD_ITEM"))),
          total(d.requireField(QStringLiteral("VLR_TOTAL"))),
          frete(d.requireField(QStringLiteral("VLR_FRETE"))),
          seguro(d.requireField(QStringLiteral("VLR_SEGURO"))),
          despesa(d.requireField(QStringLiteral("VLR_DESPESA"))),
          desconto(d.requireField(QStringLiteral("VLR_DESC"))) {}

    ItemDocumento item(const db::DataSet& d, int r) const {
        return {d.asMoney(r, qtd),    d.asMoney(r, total),   d.asMoney(r, frete),
                d.asMoney(r, seguro), d.asMoney(r, despesa), d.asMoney(r, desconto)};
    }

    int produto, qtd, total, frete, seguro, despesa, desconto;
};

}  // namespace

bool linhaTomada(const QString& fim, qint64 marcado, int filtroIndexado) {
    if (fim == QLatin1String("OR")) return false;
    return filtroIndexado == kFiltroSemIndexar || marcado != 0;
}

ResultadoIndexacao indexar(const ContextoIndexacao& c, const QString& descricao, int filtroIndexado,
                           const std::function<void(int, int)>& progresso) {
    db::DataSet& lista = c.qryNfSaidaGrade;
    const int colId = lista.requireField(QStringLiteral("ID_NFVENDA"));
    const int colFim = lista.requireField(QStringLiteral("FIM"));
    const int colMarcado = lista.requireField(QStringLiteral("MARCADO"));
    const auto tomada = [&](int r) {
        return linhaTomada(lista.asString(r, colFim), lista.asInteger(r, colMarcado), filtroIndexado);
    };
    int aTomar = 0;
    for (int r = 0; r < lista.rowCount(); ++r) aTomar += tomada(r) ? 1 : 0;

    // Two work statements on the second connection, each run in a transaction of its own that is
    // committed at once: the inserts, and the document query. Like every transaction of that
    // connection they never wait for a row another workstation holds.
    db::Transaction trabalho(c.FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
    db::Statement insercao(trabalho);
    db::Transaction leitura(c.FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
    db::DataSet documento(leitura);
    documento.setSql(textoDocumento());
    documento.setCommitAfterOpen(true);

    ResultadoIndexacao res;
    TemposIndexacao& t = res.tempos;
    for (int r = 0; r < lista.rowCount(); ++r) {
        lista.setCurrentRow(r);
        if (!tomada(r)) continue;
        ++res.tomados;
        if (progresso) progresso(res.tomados, aTomar);
        const qint64 id = lista.asInteger(r, colId);

        if (res.indice == 0) {
            Cronometro cr(t.indice);
            insercao.setSql(QString::fromLatin1(kSqlInsereIndice));
            insercao.setParam(QStringLiteral("descricao"), descricao);
            insercao.execute();
            trabalho.commit();
            res.indice = insercao.returned(QStringLiteral("ID")).toLongLong();
            insercao.setSql(QString::fromLatin1(kSqlInsereItem));
            insercao.clearParams();
            insercao.setParam(QStringLiteral("codigo"), res.indice);
        }

        {
            Cronometro cr(t.documentos);
            documento.close();
            documento.setParam(QStringLiteral("codigo"), id);
            documento.open();
        }
        if (documento.isEmpty()) {
            res.fim = FimIndexacao::DocumentoAusente;
            return res;
        }

        const ColunasItem col(documento);
        for (int i = 0; i < documento.rowCount(); ++i) {
            // An item without quantity has no unit price; the document is flagged all the same.
            const std::optional<ValoresIndice> v = valoresIndice(col.item(documento, i));
            if (!v) continue;
            {
                Cronometro cr(t.insercoes);
                insercao.setParam(QStringLiteral("ident"), documento.isNull(i, col.produto)
                                                               ? QVariant()
                                                               : QVariant(documento.asInteger(i, col.produto)));
                insercao.setParam(QStringLiteral("qt"), v->qt);
                insercao.setParam(QStringLiteral("unit"), v->vlrUnit);
                insercao.setParam(QStringLiteral("totalprod"), v->total);
                insercao.execute();
                trabalho.commit();
            }
            Cronometro cr(t.recalculos);
            db::script(c.FDConnection1, c.tr, QLatin1String(kSqlRecalculaTotais) + QString::number(res.indice));
        }

        Cronometro cr(t.marcacoes);
        db::script(c.FDConnection1, c.tr, QLatin1String(kSqlMarcaIndexado) + QString::number(id));
    }

    {
        Cronometro cr(t.atualizacao);
        lista.close();
        lista.open();
        c.FDQuery1.close();
        c.FDQuery1.open();
    }
    res.fim = filtroIndexado == kFiltroTodos && res.tomados == 0 ? FimIndexacao::NadaMarcado : FimIndexacao::Indexado;
    return res;
}

}  // namespace indexing
