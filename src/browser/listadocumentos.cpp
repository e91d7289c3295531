/*
 * Sets up the document list: fields declared in grid order, a data set opened through an
 * asynchronous opener, and the last search, whose texts every reopening repeats. pesquisar stores
 * the search and reopens the data set. Each opening then calls textos() at the moment it is asked
 * for, and leitura turns those texts, plus the shared bound memory, into a fetch that runs
 * abrirLimitada. The fetch returns the resulting Abertura as an int note, which ultimaAbertura
 * reads back. The status-bar text and a row's document number are read from the data set's fetched
 * rows.
 */
#include "browser/listadocumentos.h"

#include "browser/camposlista.h"
#include "db/rows.h"
#include "db/statementcache.h"

namespace browser {

namespace {

// In the grid's order.
constexpr CampoLista kCampos[] = {
    {"ID_NFVENDA", "ID", 0, false, false},
    {"NF_NUMERO", "NF Numero", 0, true, false},
    {"FIM", "Tipo", 0, true, false},
    {"NATUREZA", "Natureza", 15, true, false},
    {"DT_EMISSAO", "DT. Emissão", 0, true, false},
    {"IDCLIENTE", "Cód. Cliente", 0, true, false},
    {"CLIENTE", "Cliente", 40, true, false},
    {"DT_SAIDA", "DT. Saída", 0, true, false},
    {"HORASAIDA", "HR. Saída", 0, true, false},
    {"FORMAPAG", "F. Pagamento", 15, true, false},
    {"PARCELAMENTO", "Parcelamento", 20, true, false},
    {"FRETE", "Frete", 0, true, true},
    {"SEGURO", "Seguro", 0, true, true},
    {"DESPESA", "Outras Despesas", 0, true, true},
    {"DESCONTO", "Desconto", 0, true, true},
    {"TOTALPRODUTOS", "Total Produtos", 0, true, true},
    {"PESOLIQUIDO", "Peso Líquido", 0, false, false},
    {"PESOBRUTO", "Peso Bruto", 0, false, false},
    {"MARCA", "Marca", 0, false, false},
    {"VOLUME", "Volume", 0, false, false},
    {"PARCELAS", "Parcelas", 7, true, false},
    {"VLRJUROS", "Juros", 0, true, false},
    {"TOTALNOTA", "Total Bruto", 0, true, true},
    {"VLRTOTALNFJUROS", "Total Nota", 0, false, true},
    {"STATUS", "Status", 0, false, false},
    {"MARCADO", "", 0, false, false},
    {"STATUSDAV", "", 0, false, false},
    {"NFMODELO", "", 0, false, false},
    {"VENDEDOR", "Vendedor", 0, true, false},
    {"STATUSIMP", "Impressão", 0, true, false},
    {"INDEX_ZR", "", 0, false, false},
};

}  // namespace

void configurarListaDocumentos(db::DataSet& lista) {
    declararCampos(lista, kCampos);
}

ListaDocumentos::ListaDocumentos(db::Transaction& transacao, db::Worker* trabalhador)
    : dados_(transacao), abridor_(dados_, trabalhador) {
    dados_.setObjectName(QStringLiteral("qryNfSaidaGrade"));
    configurarListaDocumentos(dados_);
    dados_.setSql(QString::fromLatin1(kBaseListaDocumentos));
    // Until a search runs, textos() uses this unfiltered search's bounded text only if its sql
    // equals the base text set just above; otherwise the list runs as it stands.
    consulta_ = montarConsultaDocumentos({});
    // Each opening takes along the texts of the search as they stand when it is asked for; the memory
    // of the bound goes with every one, and only the opening that runs uses it.
    abridor_.setFetch([this] { return leitura(textos()); });
}

db::AsyncOpener::Fetch ListaDocumentos::leitura(const TextosLista& textos) const {
    // The closure holds its own copy of the shared_ptr, so a fetch still running on the worker
    // keeps the same MemoriaLimite alive and writes what it learns there. The statement-text
    // argument is ignored because the texts travel in the closure.
    return [textos, memoria = memoria_](db::StatementCache& consultas, const QString&, const db::Params& valores,
                                        db::Rows& linhas) {
        return QVariant(static_cast<int>(abrirLimitada(textos, valores, *memoria, consultas, linhas)));
    };
}

void ListaDocumentos::anteciparPesquisa(const ConsultaDocumentos& consulta) {
    // Its only value would be the typed text's, which is not typed yet at start.
    if (consulta.usaFiltro) return;
    abridor_.prefetch(consulta.sql, {}, leitura({consulta.sql, consulta.sqlLimitado, consulta.linhas}));
}

void ListaDocumentos::pesquisar(const ConsultaDocumentos& consulta, db::WhenDone depois, db::Reading como) {
    consulta_ = consulta;
    dados_.setSql(consulta.sql);
    // A string filter goes through setSearchParam and any other type through setParam; a search
    // without a filter sets no pFiltro here.
    if (consulta.usaFiltro && consulta.pFiltro.typeId() == QMetaType::QString)
        dados_.setSearchParam(QStringLiteral("pFiltro"), consulta.pFiltro.toString());
    else if (consulta.usaFiltro)
        dados_.setParam(QStringLiteral("pFiltro"), consulta.pFiltro);
    dados_.reopen(std::move(depois), como);
}

TextosLista ListaDocumentos::textos() const {
    // A text set on the data set by anyone but the search runs as it stands.
    if (dados_.sql() != consulta_.sql) return {dados_.sql(), QString(), 0};
    return {consulta_.sql, consulta_.sqlLimitado, consulta_.linhas};
}

int ListaDocumentos::linhasMaximas() const {
    return textos().linhas;
}

Abertura ListaDocumentos::ultimaAbertura() const {
    return static_cast<Abertura>(abridor_.lastNote().toInt());
}

qint64 numeroDocumento(const db::DataSet& lista, int linha) {
    const int colNumero = lista.fieldIndex(QStringLiteral("NF_NUMERO"));
    // A list without NF_NUMERO (fieldIndex -1) counts as number 0 and falls back to ID_NFVENDA.
    const qint64 numero = colNumero < 0 ? 0 : lista.asInteger(linha, colNumero);
    return numero != 0 ? numero : lista.asInteger(linha, lista.requireField(QStringLiteral("ID_NFVENDA")));
}

QString estadoListaDocumentos(const ListaDocumentos& lista) {
    if (lista.atualizando()) return QStringLiteral("Atualizando a lista de documentos…");
    const db::DataSet& dados = lista.dados();
    if (!dados.isOpen()) return {};
    const int linhas = dados.rowCount();
    if (linhas == 0) return QStringLiteral("Nenhum documento encontrado");
    // Example: with a cap of 100 and 100 fetched rows, older documents may exist, so the text is
    // "100 documentos mais recentes"; a cap of 0 never takes this branch.
    if (lista.linhasMaximas() > 0 && linhas >= lista.linhasMaximas())
        return QStringLiteral("%1 documentos mais recentes").arg(linhas);
    return linhas == 1 ? QStringLiteral("1 documento") : QStringLiteral("%1 documentos").arg(linhas);
}

}  // namespace browser
