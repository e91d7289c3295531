/*
 * Chooses the report template for a document from its kind and the eight printing keys, together
 * with the query variant, the additions and the output mode. escolherModelo is the entry point: an
 * "OR" document is looked up by modorc in the order table, and any other document by ZR_MOD_Pedido
 * in the sales table, unless ZR_MOD_TEL_CONT selects the contract pair first. The additions and
 * the output mode are then derived from the chosen file name, not from the model, so two models
 * sharing a file share both. When no model matches, the file name is empty and the output becomes
 * Saida::Nenhuma.
 */
#include "printing/templatechoice.h"

namespace printing {

namespace {

// Compared against both zrModPedido and modorc to choose the query with lots, so it must match the
// table rows letter for letter.
const QString kCheckList = QStringLiteral("Consignacao Check List");

struct LinhaModelo {
    const char* modelo;
    const char* comPaginaDuplicada;  // ZR_DUPLICA_PAGINA_PEDIDO is "Sim"
    // Null only for "Pequeno", whose file is picked by ZR_MOSTTOTNFF in arquivoPedido.
    const char* semPaginaDuplicada;
};

// Models of the kinds other than "OR", tested in this order. "Pequeno" without the duplicated page
// depends on a further key and is handled beside the table.
const LinhaModelo kModelosPedido[] = {
    {"Pequeno", "nfSaidaDurpelDuplo.fr3", nullptr},
    {"Pequeno 2", "nfSaidadurpelDuplo2.fr3", "nfSaidaDurpel2.fr3"},
    {"Pequeno 3", "nfSaidadurpelDuplo3.fr3", "nfSaidaDurpel3.fr3"},
    {"Grande Recuado", "nfSaidaGranderec.fr3", "nfSaidaGranderec.fr3"},
    {"Pedido/Parcelas", "nfsaidaparcelas.fr3", "nfsaidaparcelas.fr3"},
    {"Grande", "nfSaidaGrande.fr3", "nfSaidaGrande.fr3"},
    {"1/4", "nfsaida142.fr3", "nfsaida14.fr3"},
    {"PDV", "fRelVendaPdv.fr3", "fRelVendaPdv.fr3"},
    {"Ag", "saidaag.fr3", "saidaag.fr3"},
    {"Matricial", "nfSaidaMatricialDuplo.fr3", "frelSaidaMatricial.fr3"},
    {"Matricial LX-350", "frelSaidaMatricialLX350.fr3", "frelSaidaMatricialLX350.fr3"},
    {"Consignacao Check List", "consignacaoChecklist.fr3", "consignacaoChecklist.fr3"},
};

// Only the first file column is read for orders. No duplicated-page variant exists, so the second
// column is always null.
const LinhaModelo kModelosOrcamento[] = {
    {"Consignacao Check List", "consignacaoChecklistOrc.fr3", nullptr},
    {"NORMAL", "orcamento.fr3", nullptr},
    {"PDV", "frelorcpdv.fr3", nullptr},
    {"Matricial", "frelOrcMatricial.fr3", nullptr},
    {"Matricial LX-350", "frelOrcMatricialLX350.fr3", nullptr},
    {"1/4", "orc1x4.fr3", nullptr},
};

// Example: model "1/4" with ZR_DUPLICA_PAGINA_PEDIDO "Sim" gives nfsaida142.fr3, and with any
// other value gives nfsaida14.fr3.
QString arquivoPedido(const ConfiguracaoImpressao& config) {
    // Checked before the table, so the contract pair replaces whatever model is configured.
    if (config.zrModTelCont == u"S") {
        // The contract pair answers to the one letter only, for the duplicated page as well.
        return config.zrDuplicaPaginaPedido == u"S" ? QStringLiteral("nfSaidadurpelDuplo2contrato.fr3")
                                                    : QStringLiteral("nfSaidaDurpel2contrato.fr3");
    }
    // Here only the full word "Sim" counts as duplicated; "S" alone does not, unlike the contract
    // branch above.
    const bool duplicada = config.zrDuplicaPaginaPedido == u"Sim";
    for (const LinhaModelo& linha : kModelosPedido) {
        if (config.zrModPedido != QString::fromUtf8(linha.modelo)) continue;
        if (duplicada) return QString::fromUtf8(linha.comPaginaDuplicada);
        // Only "Pequeno" reaches this branch. ZR_MOSTTOTNFF "Sim" picks nfSaidaDurpel.fr3, which
        // later gets VarMostAp; anything else picks nfSaidaDurpelm.fr3.
        if (linha.semPaginaDuplicada == nullptr) {
            return config.zrMostTotNff == u"Sim" ? QStringLiteral("nfSaidaDurpel.fr3")
                                                 : QStringLiteral("nfSaidaDurpelm.fr3");
        }
        return QString::fromUtf8(linha.semPaginaDuplicada);
    }
    // Empty when no row matches; saidaDe turns that into Saida::Nenhuma.
    return {};
}

// Reads the first column whatever ZR_DUPLICA_PAGINA_PEDIDO says. Returns empty when modorc matches
// no row.
QString arquivoOrcamento(const ConfiguracaoImpressao& config) {
    for (const LinhaModelo& linha : kModelosOrcamento) {
        if (config.modorc == QString::fromUtf8(linha.modelo)) return QString::fromUtf8(linha.comPaginaDuplicada);
    }
    return {};
}

// The additions belong to the file, not to the model: "Pequeno" and "1/4" have them on one of
// their files only.
QList<Acrescimo> acrescimosDe(const QString& arquivo, bool orcamento) {
    // The dispatcher applies the list in this order: the page settings first, then the amount in
    // words.
    if (arquivo == u"frelSaidaMatricialLX350.fr3" || arquivo == u"frelOrcMatricialLX350.fr3") {
        return {Acrescimo::PaginaMatricial, Acrescimo::ValorExtenso};
    }
    if (arquivo == u"nfsaida14.fr3" || arquivo == u"orc1x4.fr3") return {Acrescimo::TextoParcelas};
    // From here on only sales files can match, so an order file gets no further addition.
    if (orcamento) return {};
    if (arquivo == u"nfSaidaDurpel.fr3") return {Acrescimo::VarMostAp};
    if (arquivo == u"fRelVendaPdv.fr3") return {Acrescimo::MargensPdv};
    return {};
}

// Exact comparison, so only these four names print with the template's own options. For example,
// "Pequeno 2" duplicated yields nfSaidadurpelDuplo2.fr3, which is not listed and gets Padrao.
Saida saidaDe(const QString& arquivo) {
    if (arquivo.isEmpty()) return Saida::Nenhuma;
    if (arquivo == u"nfSaidaDurpelDuplo.fr3" || arquivo == u"nfSaidaDurpel2.fr3" || arquivo == u"nfSaidaDurpel3.fr3" ||
        arquivo == u"nfsaidaparcelas.fr3") {
        return Saida::Simples;
    }
    return Saida::Padrao;
}

}  // namespace

// The keys are read in a fixed order. A missing key takes whatever lerChave returns for it.
ConfiguracaoImpressao ConfiguracaoImpressao::ler(const std::function<QString(const QString& chave)>& lerChave) {
    ConfiguracaoImpressao config;
    config.zrModPedido = lerChave(QStringLiteral("ZR_MOD_Pedido"));
    config.zrDuplicaPaginaPedido = lerChave(QStringLiteral("ZR_DUPLICA_PAGINA_PEDIDO"));
    config.zrModTelCont = lerChave(QStringLiteral("ZR_MOD_TEL_CONT"));
    config.zrMostTotNff = lerChave(QStringLiteral("ZR_MOSTTOTNFF"));
    config.zrMosApTotal = lerChave(QStringLiteral("ZR_MOSAPTOTAL"));
    config.leftmargin = lerChave(QStringLiteral("leftmargin"));
    config.rightmargin = lerChave(QStringLiteral("rightmargin"));
    config.modorc = lerChave(QStringLiteral("modorc"));
    return config;
}

// Exact and case-sensitive: "or" or "OR " counts as a sales document.
bool ehOrcamento(const QString& fim) {
    return fim == u"OR";
}

bool usaOrcamento(ConsultaDocumento consulta) {
    return consulta == ConsultaDocumento::Orcamento || consulta == ConsultaDocumento::OrcamentoComLotes;
}

EscolhaModelo escolherModelo(const QString& fim, const ConfiguracaoImpressao& config) {
    EscolhaModelo escolha;
    const bool orcamento = ehOrcamento(fim);
    if (orcamento) {
        // The lot query follows modorc alone, as the sales branch follows ZR_MOD_Pedido.
        escolha.consulta =
            config.modorc == kCheckList ? ConsultaDocumento::OrcamentoComLotes : ConsultaDocumento::Orcamento;
        escolha.arquivo = arquivoOrcamento(config);
        escolha.colunaFormaPag = QStringLiteral("FORMAPAG");
        escolha.colunaTotal = QStringLiteral("TOTALNOTA");
    } else {
        // The lots follow the model even when the contract pair takes over the template.
        escolha.consulta =
            config.zrModPedido == kCheckList ? ConsultaDocumento::NfSaidaComLotes : ConsultaDocumento::NfSaida;
        escolha.arquivo = arquivoPedido(config);
        // The two queries name their payment and total columns differently, so the installment
        // text and the amount in words read these fields.
        escolha.colunaFormaPag = QStringLiteral("DESCRICAO");
        escolha.colunaTotal = QStringLiteral("VLR_TOTALNOTAJUROS");
    }
    escolha.colunaId = QStringLiteral("ID_NFVENDA");
    escolha.colunaEmissao = QStringLiteral("DT_EMISSAO");
    // Both derived from the final file name. A contract file therefore gets no addition and Padrao
    // output, even when the model would have had some.
    escolha.acrescimos = acrescimosDe(escolha.arquivo, orcamento);
    escolha.saida = saidaDe(escolha.arquivo);
    return escolha;
}

}  // namespace printing
