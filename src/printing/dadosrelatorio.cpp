/*
 * Holds the queries the print templates read and decides when each one opens. The constructor
 * gives every query its SQL text and adds client and product look-up columns to both document
 * queries. It also wires the callbacks that open the other queries. Each time qryNfSaida opens,
 * its after-open hook records the document's `codigo`, counts the opening and closes the three
 * payment queries. Each payment source's read hook then reopens its query for that document, at
 * most once per opening. registrar exposes all six sources to the report engine under their
 * template names.
 */
#include "printing/dadosrelatorio.h"

#include "db/transaction.h"
#include "printing/querytexts.h"
#include "report/report.h"

namespace printing {

namespace {

// One client look-up column: the field name it gets in the document query, the clients-list column
// it reads, and its length in the sales-document query and in the order query.
struct Consulta {
    const char* nome;
    const char* coluna;
    int tamanhoNfSaida;
    int tamanhoOrcamento;
};

// The client's columns that both document queries carry, with their lengths in each.
constexpr Consulta kLookupsCliente[] = {
    {"nomeCLi", "NOME", 80, 80},     {"endcliente", "ENDERECO", 100, 100}, {"cidcliente", "CIDADE", 60, 60},
    {"cgc", "CPFCNPJ", 40, 40},      {"celcli", "CELULAR", 100, 60},       {"residcli", "RESIDENCIAL", 60, 60},
    {"comcli", "COMERCIAL", 60, 40}, {"contcli", "CONTATO", 60, 60},
};

// chaveCliente is matched against the clients' ID, and nfSaida picks the length column. For
// example, celcli is 100 long on the sales query and 60 on the order query. The product
// description is then matched on ID_IDENTIFICADOR at length 100 on both.
void adicionarLookups(db::DataSet& consulta, const QString& chaveCliente, bool nfSaida, db::DataSet& clientes,
                      db::DataSet& produtos) {
    for (const Consulta& c : kLookupsCliente) {
        consulta.addLookupField({QString::fromLatin1(c.nome), chaveCliente, &clientes, QStringLiteral("ID"),
                                 QString::fromLatin1(c.coluna), nfSaida ? c.tamanhoNfSaida : c.tamanhoOrcamento});
    }
    consulta.addLookupField({QStringLiteral("descprod"), QStringLiteral("ID_IDENTIFICADOR"), &produtos,
                             QStringLiteral("ID_IDENTIFICADOR"), QStringLiteral("PROD_SERV"), 100});
}

}  // namespace

DadosRelatorio::DadosRelatorio(db::Transaction& tr)
    : qryConcatClientes(tr),
      qryProdutos(tr),
      qryNfSaida(tr),
      qryOrcamento(tr),
      qryDadosEmitente(tr),
      qryParcelasSaida(tr),
      qryNfSaidaFormPag(tr),
      qryParcelasSaidan(tr) {
    qryConcatClientes.setSql(QString::fromUtf8(kSqlConcatClientes));
    qryProdutos.setSql(QString::fromUtf8(kSqlProdutos));
    qryDadosEmitente.setSql(QString::fromUtf8(kSqlDadosEmitente));
    qryParcelasSaida.setSql(QString::fromUtf8(kSqlParcelasSaida));
    qryNfSaidaFormPag.setSql(QString::fromUtf8(kSqlNfSaidaFormPag));
    qryParcelasSaidan.setSql(QString::fromUtf8(kSqlParcelasSaidan));
    qryNfSaida.setSql(textoConsulta(ConsultaDocumento::NfSaida));
    qryOrcamento.setSql(textoConsulta(ConsultaDocumento::Orcamento));

    // The two document queries carry the client key under different names: ID_CLIENTE on the sales
    // query, IDCLI on the order query.
    adicionarLookups(qryNfSaida, QStringLiteral("ID_CLIENTE"), true, qryConcatClientes, qryProdutos);
    adicionarLookups(qryOrcamento, QStringLiteral("IDCLI"), false, qryConcatClientes, qryProdutos);
    // Only qryNfSaida has this hook, so opening qryOrcamento leaves the payment queries as they
    // were.
    qryNfSaida.setAfterOpen([this](db::DataSet& ds) { qryNfSaidaAfterOpen(ds); });
    // The isOpen check makes every read after the first reuse the rows already fetched.
    fRelDbEmitente.setAoLer([this] {
        if (!qryDadosEmitente.isOpen()) qryDadosEmitente.open();
    });
    fdbRelParcSai.setAoLer([this] { abrirPagamento(parcelasSaida_); });
    frxformpag.setAoLer([this] { abrirPagamento(formPag_); });
    fdbrelparcsain.setAoLer([this] { abrirPagamento(parcelasSaidan_); });
}

void DadosRelatorio::registrar(report::Report& relatorio) {
    relatorio.registerDataSource(QStringLiteral("fRelNfSaida"), &fRelNfSaida);
    relatorio.registerDataSource(QStringLiteral("fRelDbOrc"), &fRelDbOrc);
    relatorio.registerDataSource(QStringLiteral("fRelDbEmitente"), &fRelDbEmitente);
    relatorio.registerDataSource(QStringLiteral("fdbRelParcSai"), &fdbRelParcSai);
    relatorio.registerDataSource(QStringLiteral("frxformpag"), &frxformpag);
    relatorio.registerDataSource(QStringLiteral("fdbrelparcsain"), &fdbrelparcsain);
}

void DadosRelatorio::qryNfSaidaAfterOpen(db::DataSet& dataSet) {
    // The payments follow the document the query was opened for, named by its `codigo` whatever other
    // parameters the text holds and in whatever order.
    const QVariant codigo = dataSet.param(QStringLiteral("codigo"));
    // A null `codigo` stays null; any other value is kept as a 64-bit integer for the payment
    // queries' `id`.
    documentoPagamentos_ = codigo.isNull() ? QVariant() : QVariant(codigo.toLongLong());
    // The counter, not the document, marks a new opening: reopening the same document still makes
    // each payment query read again.
    ++aberturasNfSaida_;
    // Nothing may read the previous document's payments meanwhile.
    for (db::DataSet* q : {&qryParcelasSaida, &qryNfSaidaFormPag, &qryParcelasSaidan}) q->close();
}

void DadosRelatorio::abrirPagamento(Pagamento& pagamento) {
    // Once per opening of qryNfSaida, as if it had opened with it; before any, there is no document.
    if (aberturasNfSaida_ == 0 || pagamento.aberturaDoDocumento == aberturasNfSaida_) return;
    db::DataSet& q = *pagamento.consulta;
    // Closed first so the new `id` takes effect on the next open.
    q.close();
    q.setParam(QStringLiteral("id"), documentoPagamentos_);
    q.open();
    // Later reads within the same opening of qryNfSaida return early at the check above.
    pagamento.aberturaDoDocumento = aberturasNfSaida_;
}

}  // namespace printing
