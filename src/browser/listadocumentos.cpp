#include "browser/listadocumentos.h"

#include "browser/camposlista.h"
#include "browser/listalimitada.h"

#include "db/dataset.h"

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
    limitarListaDocumentos(lista);
}

qint64 numeroDocumento(const db::DataSet& lista, int linha) {
    const int colNumero = lista.fieldIndex(QStringLiteral("NF_NUMERO"));
    const qint64 numero = colNumero < 0 ? 0 : lista.asInteger(linha, colNumero);
    return numero != 0 ? numero : lista.asInteger(linha, lista.requireField(QStringLiteral("ID_NFVENDA")));
}

QString estadoListaDocumentos(const db::DataSet& lista) {
    if (!lista.isOpen()) return {};
    const int linhas = lista.rowCount();
    if (linhas == 0) return QStringLiteral("Nenhum documento encontrado");
    // The search's own text says how many rows the list can hold.
    const std::optional<TextoLimitado> limitado = limitarTexto(lista.sql());
    if (limitado && linhas >= limitado->linhas) return QStringLiteral("%1 documentos mais recentes").arg(linhas);
    return linhas == 1 ? QStringLiteral("1 documento") : QStringLiteral("%1 documentos").arg(linhas);
}

}  // namespace browser
