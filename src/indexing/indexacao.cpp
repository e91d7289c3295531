#include "indexing/indexacao.h"

#include <QElapsedTimer>

#include "browser/listadocumentos.h"
#include "db/dataset.h"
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

ContagemIndexacao contarDocumentos(const db::DataSet& lista, int filtroIndexado) {
    ContagemIndexacao contagem;
    if (!lista.isOpen()) return contagem;
    const int colFim = lista.requireField(QStringLiteral("FIM"));
    const int colMarcado = lista.requireField(QStringLiteral("MARCADO"));
    const int colIndexado = lista.fieldIndex(QStringLiteral("INDEX_ZR"));
    for (int r = 0; r < lista.rowCount(); ++r) {
        if (!linhaTomada(lista.asString(r, colFim), lista.asInteger(r, colMarcado), filtroIndexado)) continue;
        ++contagem.documentos;
        if (colIndexado >= 0 && lista.asInteger(r, colIndexado) != 0) ++contagem.jaIndexados;
    }
    return contagem;
}

QString perguntaIndexar(const ContagemIndexacao& c) {
    QString texto = QStringLiteral("Indexar pedidos?\n\n");
    if (c.documentos == 0) return texto + QStringLiteral("Nenhum documento da lista será indexado.");
    texto += c.documentos == 1 ? QStringLiteral("1 documento será indexado")
                               : QStringLiteral("%1 documentos serão indexados").arg(c.documentos);
    if (c.jaIndexados == 0) return texto + QLatin1Char('.');
    if (c.documentos == 1)
        return texto + QStringLiteral("; ele já está em um índice e terá os ítens incluídos de novo.");
    if (c.jaIndexados == 1)
        return texto + QStringLiteral("; 1 deles já está em um índice e terá os ítens incluídos de novo.");
    return texto +
           QStringLiteral("; %1 deles já estão em um índice e terão os ítens incluídos de novo.").arg(c.jaIndexados);
}

namespace {

// Reads both lists again so they show what the database holds; the first failure, if any.
std::optional<db::Error> releiaListas(const ContextoIndexacao& c) {
    std::optional<db::Error> falha;
    for (db::DataSet* lista : {&c.qryNfSaidaGrade, &c.FDQuery1}) {
        try {
            db::reopenAfterWrite(*lista);
        } catch (const db::Error& e) {
            if (!falha) falha = e;
        }
    }
    return falha;
}

void desfazer(db::Transaction& escrita) {
    try {
        escrita.rollback();
    } catch (const db::Error&) {
        // The attachment is gone: the server rolls the transaction back on its own.
    }
}

}  // namespace

ResultadoIndexacao indexar(const ContextoIndexacao& c, const QString& descricao, int filtroIndexado,
                           const std::function<void(int, int)>& progresso) {
    db::DataSet& lista = c.qryNfSaidaGrade;
    ResultadoIndexacao res;
    TemposIndexacao& t = res.tempos;
    const auto reler = [&] {
        Cronometro cr(t.atualizacao);
        return releiaListas(c);
    };
    const ContagemIndexacao contagem = contarDocumentos(lista, filtroIndexado);
    if (contagem.documentos == 0) {
        res.fim = FimIndexacao::NadaMarcado;
        res.releitura = reler();
        return res;
    }
    const int colId = lista.requireField(QStringLiteral("ID_NFVENDA"));
    const int colFim = lista.requireField(QStringLiteral("FIM"));
    const int colMarcado = lista.requireField(QStringLiteral("MARCADO"));

    // The whole index is one transaction on the second connection, committed once: a refusal anywhere
    // (a document another workstation holds, a lost attachment, a stopped server) leaves no parent row,
    // no item and no flag behind, and the next "Indexar" takes the same documents again, once. Like
    // every write it never waits for a row another workstation holds.
    db::Transaction escrita(c.FDConnection1, db::Transaction::Kind::ReadCommittedNoWait);
    db::Statement insercao(escrita);
    db::Statement atualizacao(escrita);
    db::DataSet documento(escrita);
    documento.setSql(textoDocumento());
    qint64 emCurso = 0;  // the document whose statements run, as the operator knows it
    int linhasIndice = 0;
    try {
        {
            Cronometro cr(t.indice);
            insercao.setSql(QString::fromLatin1(kSqlInsereIndice));
            insercao.setParam(QStringLiteral("descricao"), descricao);
            insercao.execute();
            res.indice = insercao.returned(QStringLiteral("ID")).toLongLong();
            insercao.setSql(QString::fromLatin1(kSqlInsereItem));
            insercao.clearParams();
            insercao.setParam(QStringLiteral("codigo"), res.indice);
        }
        for (int r = 0; r < lista.rowCount(); ++r) {
            lista.setCurrentRow(r);
            if (!linhaTomada(lista.asString(r, colFim), lista.asInteger(r, colMarcado), filtroIndexado)) continue;
            ++res.tomados;
            if (progresso) progresso(res.tomados, contagem.documentos);
            const qint64 id = lista.asInteger(r, colId);
            emCurso = browser::numeroDocumento(lista, r);
            {
                Cronometro cr(t.documentos);
                documento.close();
                documento.setParam(QStringLiteral("codigo"), id);
                documento.open();
            }
            if (documento.isEmpty()) {
                res.fim = FimIndexacao::DocumentoAusente;
                res.documento = emCurso;
                break;
            }
            const ColunasItem col(documento);
            for (int i = 0; i < documento.rowCount(); ++i) {
                // An item without quantity has no unit price; the document is flagged all the same.
                const std::optional<ValoresIndice> v = valoresIndice(col.item(documento, i));
                if (!v) continue;
                Cronometro cr(t.insercoes);
                insercao.setParam(QStringLiteral("ident"), documento.isNull(i, col.produto)
                                                               ? QVariant()
                                                               : QVariant(documento.asInteger(i, col.produto)));
                insercao.setParam(QStringLiteral("qt"), v->qt);
                insercao.setParam(QStringLiteral("unit"), v->vlrUnit);
                insercao.setParam(QStringLiteral("totalprod"), v->total);
                insercao.execute();
                ++linhasIndice;
            }
            Cronometro cr(t.marcacoes);
            atualizacao.setSql(QLatin1String(kSqlMarcaIndexado) + QString::number(id));
            atualizacao.execute();
        }
        emCurso = 0;
        if (res.fim == FimIndexacao::Indexado && linhasIndice == 0) res.fim = FimIndexacao::SemItens;
        if (res.fim == FimIndexacao::Indexado) {
            {
                // Once for the whole index: nothing reads the totals before the commit, and the rows come
                // out as a recomputation after every item would leave them.
                Cronometro cr(t.recalculos);
                atualizacao.setSql(QLatin1String(kSqlRecalculaTotais) + QString::number(res.indice));
                atualizacao.execute();
            }
            Cronometro cr(t.confirmacao);
            escrita.commit();
        } else {
            res.indice = 0;
            desfazer(escrita);
        }
    } catch (const db::Error& e) {
        desfazer(escrita);
        releiaListas(c);
        throw FalhaIndexacao(e, emCurso);
    }
    res.releitura = reler();
    return res;
}

}  // namespace indexing
