/*
 * Checks, case by case, which template file, additions, output kind and document query
 * `printing::escolherModelo` picks for a document kind and a print configuration. Each
 * `CasoEscolhaModelo` row is one call, and the parameterized test compares all four results. The
 * table shows several rules: only the exact kind "OR" reads the quote model. Model names and the
 * "Sim" duplicate flag must match exactly. A contract flag of "S" overrides the order model. Two
 * plain tests check the columns each query gives the additions, and the eight keys
 * `ConfiguracaoImpressao::ler` reads, in order.
 */
#include <gtest/gtest.h>

#include <QMap>

#include "printing/templatechoice.h"
#include "printingtestutil.h"

namespace {

using printing::Acrescimo;
using printing::ConfiguracaoImpressao;
using printing::ConsultaDocumento;
using printing::Saida;

// `nome` is the only field the parameterized test does not compare.
struct CasoEscolhaModelo {
    const char* nome;
    // Passed first to `escolherModelo`; the rows use "NF", "GR", "OR", "or" and "".
    QString fim;
    // Rows set only the keys they need through designated initializers, so every key they leave
    // out keeps its default value.
    ConfiguracaoImpressao config;
    // Empty when no model matches; those rows also expect `Saida::Nenhuma`.
    QString arquivo;
    QList<Acrescimo> acrescimos;
    Saida saida;
    ConsultaDocumento consulta;
};

class EscolherModeloTest : public ::testing::TestWithParam<CasoEscolhaModelo> {};

TEST_P(EscolherModeloTest, ChoosesTemplateAdditionsOutputAndQuery) {
    const CasoEscolhaModelo& caso = GetParam();
    // Only `fim` and `config` go in; every other field of the case is an expected result.
    const printing::EscolhaModelo escolha = printing::escolherModelo(caso.fim, caso.config);
    EXPECT_EQ(escolha.arquivo, caso.arquivo);
    EXPECT_EQ(escolha.acrescimos, caso.acrescimos);
    EXPECT_EQ(escolha.saida, caso.saida);
    EXPECT_EQ(escolha.consulta, caso.consulta);
}

// Short aliases keep each table row on one line.
constexpr auto kNf = ConsultaDocumento::NfSaida;
constexpr auto kNfLotes = ConsultaDocumento::NfSaidaComLotes;
constexpr auto kOrc = ConsultaDocumento::Orcamento;
constexpr auto kOrcLotes = ConsultaDocumento::OrcamentoComLotes;
constexpr auto kPadrao = Saida::Padrao;
constexpr auto kSimples = Saida::Simples;
constexpr auto kNenhuma = Saida::Nenhuma;

// Fills only the order model and its duplicate flag. The default "Não" gives the single-page
// variant unless a row passes "Sim".
ConfiguracaoImpressao pedido(const char* modelo, const char* duplica = "Não") {
    return {.zrModPedido = modelo, .zrDuplicaPaginaPedido = duplica};
}

// Rows show that "Pequeno" with "Sim" is duplicated but "Pequeno 2" with "sim" is not. A contract
// "S" takes the contract file even with no model. Under the contract only "S" duplicates, while
// "Sim" stays single. The check list keeps the lots query even when the contract file replaces its
// template.
const CasoEscolhaModelo kCasosModelo[] = {
    // Kinds other than "OR", one case per cell of the model table.
    {"PequenoDuplicated", "NF", pedido("Pequeno", "Sim"), "nfSaidaDurpelDuplo.fr3", {}, kSimples, kNf},
    {"PequenoShowsTotal",
     "NF",
     {.zrModPedido = "Pequeno", .zrDuplicaPaginaPedido = "Não", .zrMostTotNff = "Sim", .zrMosApTotal = "Não"},
     "nfSaidaDurpel.fr3",
     {Acrescimo::VarMostAp},
     kPadrao,
     kNf},
    {"PequenoTotalEmpty", "NF", pedido("Pequeno"), "nfSaidaDurpelm.fr3", {}, kPadrao, kNf},
    {"PequenoTotalNao",
     "NF",
     {.zrModPedido = "Pequeno", .zrMostTotNff = "Não"},
     "nfSaidaDurpelm.fr3",
     {},
     kPadrao,
     kNf},
    {"Pequeno2Duplicated", "NF", pedido("Pequeno 2", "Sim"), "nfSaidadurpelDuplo2.fr3", {}, kPadrao, kNf},
    {"Pequeno2", "NF", pedido("Pequeno 2"), "nfSaidaDurpel2.fr3", {}, kSimples, kNf},
    {"Pequeno3Duplicated", "NF", pedido("Pequeno 3", "Sim"), "nfSaidadurpelDuplo3.fr3", {}, kPadrao, kNf},
    {"Pequeno3", "NF", pedido("Pequeno 3"), "nfSaidaDurpel3.fr3", {}, kSimples, kNf},
    {"GrandeRecuadoDuplicated", "NF", pedido("Grande Recuado", "Sim"), "nfSaidaGranderec.fr3", {}, kPadrao, kNf},
    {"GrandeRecuado", "NF", pedido("Grande Recuado"), "nfSaidaGranderec.fr3", {}, kPadrao, kNf},
    {"PedidoParcelasDuplicated", "NF", pedido("Pedido/Parcelas", "Sim"), "nfsaidaparcelas.fr3", {}, kSimples, kNf},
    {"PedidoParcelas", "NF", pedido("Pedido/Parcelas"), "nfsaidaparcelas.fr3", {}, kSimples, kNf},
    {"GrandeFromTheFileOnly", "NF", pedido("Grande"), "nfSaidaGrande.fr3", {}, kPadrao, kNf},
    {"GrandeDuplicated", "NF", pedido("Grande", "Sim"), "nfSaidaGrande.fr3", {}, kPadrao, kNf},
    {"QuarterDuplicatedHasNoInstallments", "NF", pedido("1/4", "Sim"), "nfsaida142.fr3", {}, kPadrao, kNf},
    {"Quarter", "NF", pedido("1/4"), "nfsaida14.fr3", {Acrescimo::TextoParcelas}, kPadrao, kNf},
    {"PdvDuplicated", "NF", pedido("PDV", "Sim"), "fRelVendaPdv.fr3", {Acrescimo::MargensPdv}, kPadrao, kNf},
    {"Pdv", "NF", pedido("PDV"), "fRelVendaPdv.fr3", {Acrescimo::MargensPdv}, kPadrao, kNf},
    {"AgDuplicated", "NF", pedido("Ag", "Sim"), "saidaag.fr3", {}, kPadrao, kNf},
    {"Ag", "NF", pedido("Ag"), "saidaag.fr3", {}, kPadrao, kNf},
    {"MatricialDuplicated", "NF", pedido("Matricial", "Sim"), "nfSaidaMatricialDuplo.fr3", {}, kPadrao, kNf},
    {"Matricial", "NF", pedido("Matricial"), "frelSaidaMatricial.fr3", {}, kPadrao, kNf},
    {"Lx350Duplicated",
     "NF",
     pedido("Matricial LX-350", "Sim"),
     "frelSaidaMatricialLX350.fr3",
     {Acrescimo::PaginaMatricial, Acrescimo::ValorExtenso},
     kPadrao,
     kNf},
    {"Lx350",
     "NF",
     pedido("Matricial LX-350"),
     "frelSaidaMatricialLX350.fr3",
     {Acrescimo::PaginaMatricial, Acrescimo::ValorExtenso},
     kPadrao,
     kNf},
    {"CheckListDuplicated",
     "NF",
     pedido("Consignacao Check List", "Sim"),
     "consignacaoChecklist.fr3",
     {},
     kPadrao,
     kNfLotes},
    {"CheckList", "NF", pedido("Consignacao Check List"), "consignacaoChecklist.fr3", {}, kPadrao, kNfLotes},
    {"UnknownModel", "NF", pedido("Termica"), "", {}, kNenhuma, kNf},
    {"EmptyModel", "NF", pedido(""), "", {}, kNenhuma, kNf},
    {"LowerCaseMatchesNothing", "NF", pedido("pequeno", "Sim"), "", {}, kNenhuma, kNf},
    {"DuplicateNeedsSimExactly", "NF", pedido("Pequeno 2", "sim"), "nfSaidaDurpel2.fr3", {}, kSimples, kNf},
    {"KindGrUsesOrderModel", "GR", pedido("Grande"), "nfSaidaGrande.fr3", {}, kPadrao, kNf},
    {"EmptyKindUsesOrderModel", "", pedido("Grande"), "nfSaidaGrande.fr3", {}, kPadrao, kNf},
    {"LowerCaseOrIsNotAnOrder", "or", {.zrModPedido = "Ag", .modorc = "NORMAL"}, "saidaag.fr3", {}, kPadrao, kNf},
    {"OrderKindIgnoresQuoteModel",
     "NF",
     {.zrModPedido = "Ag", .modorc = "Consignacao Check List"},
     "saidaag.fr3",
     {},
     kPadrao,
     kNf},
    // The contract pair.
    {"ContractOverridesModel",
     "NF",
     {.zrModPedido = "Pequeno", .zrModTelCont = "S"},
     "nfSaidaDurpel2contrato.fr3",
     {},
     kPadrao,
     kNf},
    {"ContractWithoutModel", "NF", {.zrModTelCont = "S"}, "nfSaidaDurpel2contrato.fr3", {}, kPadrao, kNf},
    {"ContractDuplicatedNeedsS",
     "NF",
     {.zrModPedido = "Pequeno", .zrDuplicaPaginaPedido = "S", .zrModTelCont = "S"},
     "nfSaidadurpelDuplo2contrato.fr3",
     {},
     kPadrao,
     kNf},
    {"ContractWithDuplicateSimIsSingle",
     "NF",
     {.zrModPedido = "Pequeno", .zrDuplicaPaginaPedido = "Sim", .zrModTelCont = "S"},
     "nfSaidaDurpel2contrato.fr3",
     {},
     kPadrao,
     kNf},
    {"ContractSimIsNotS",
     "NF",
     {.zrModPedido = "Pequeno 2", .zrModTelCont = "Sim"},
     "nfSaidaDurpel2.fr3",
     {},
     kSimples,
     kNf},
    {"ContractOverPdvSetsNoMargins",
     "NF",
     {.zrModPedido = "PDV", .zrModTelCont = "S"},
     "nfSaidaDurpel2contrato.fr3",
     {},
     kPadrao,
     kNf},
    {"CheckListWithContractReadsLots",
     "NF",
     {.zrModPedido = "Consignacao Check List", .zrModTelCont = "S"},
     "nfSaidaDurpel2contrato.fr3",
     {},
     kPadrao,
     kNfLotes},
    // Kind "OR", one case per row of the quote table.
    {"OrCheckList", "OR", {.modorc = "Consignacao Check List"}, "consignacaoChecklistOrc.fr3", {}, kPadrao, kOrcLotes},
    {"OrNormal", "OR", {.modorc = "NORMAL"}, "orcamento.fr3", {}, kPadrao, kOrc},
    {"OrPdvSetsNoMargins", "OR", {.modorc = "PDV"}, "frelorcpdv.fr3", {}, kPadrao, kOrc},
    {"OrMatricial", "OR", {.modorc = "Matricial"}, "frelOrcMatricial.fr3", {}, kPadrao, kOrc},
    {"OrLx350",
     "OR",
     {.modorc = "Matricial LX-350"},
     "frelOrcMatricialLX350.fr3",
     {Acrescimo::PaginaMatricial, Acrescimo::ValorExtenso},
     kPadrao,
     kOrc},
    {"OrQuarter", "OR", {.modorc = "1/4"}, "orc1x4.fr3", {Acrescimo::TextoParcelas}, kPadrao, kOrc},
    {"OrUnknownModel", "OR", {.modorc = "Normal"}, "", {}, kNenhuma, kOrc},
    {"OrEmptyModel", "OR", {.zrModPedido = "Grande"}, "", {}, kNenhuma, kOrc},
    {"OrIgnoresOrderKeys",
     "OR",
     {.zrModPedido = "Consignacao Check List",
      .zrDuplicaPaginaPedido = "S",
      .zrModTelCont = "S",
      .zrMostTotNff = "Sim",
      .modorc = "NORMAL"},
     "orcamento.fr3",
     {},
     kPadrao,
     kOrc},
};

// Generates one test per row of `kCasosModelo`, named by `testutil::NomeDoCaso`.
INSTANTIATE_TEST_SUITE_P(Cases, EscolherModeloTest, ::testing::ValuesIn(kCasosModelo), testutil::NomeDoCaso());

// The same "1/4" choice under both kinds shows which columns the additions read. The id and
// emission columns are shared. The payment and total columns differ: DESCRICAO/VLR_TOTALNOTAJUROS
// for the sales query, FORMAPAG/TOTALNOTA for the quote query.
TEST(EscolherModeloTest, AdditionsReadTheColumnsOfTheirQuery) {
    const auto nf = printing::escolherModelo("NF", pedido("1/4"));
    EXPECT_EQ(nf.colunaId, "ID_NFVENDA");
    EXPECT_EQ(nf.colunaFormaPag, "DESCRICAO");
    EXPECT_EQ(nf.colunaEmissao, "DT_EMISSAO");
    EXPECT_EQ(nf.colunaTotal, "VLR_TOTALNOTAJUROS");
    // `usaOrcamento` tells the two query families apart, and the template tests use it to pick the
    // data set.
    EXPECT_FALSE(printing::usaOrcamento(nf.consulta));

    const auto orc = printing::escolherModelo("OR", {.modorc = "1/4"});
    EXPECT_EQ(orc.colunaId, "ID_NFVENDA");
    EXPECT_EQ(orc.colunaFormaPag, "FORMAPAG");
    EXPECT_EQ(orc.colunaEmissao, "DT_EMISSAO");
    EXPECT_EQ(orc.colunaTotal, "TOTALNOTA");
    EXPECT_TRUE(printing::usaOrcamento(orc.consulta));
}

// The values come back unchanged as strings, so "2,5" with its comma stays text here.
TEST(ConfiguracaoImpressaoTest, ReadsTheEightKeysByTheirExactNames) {
    const QMap<QString, QString> ini = {
        {"ZR_MOD_Pedido", "Pequeno"}, {"ZR_DUPLICA_PAGINA_PEDIDO", "Sim"},
        {"ZR_MOD_TEL_CONT", "S"},     {"ZR_MOSTTOTNFF", "Não"},
        {"ZR_MOSAPTOTAL", "Sim"},     {"leftmargin", "2,5"},
        {"rightmargin", "3"},         {"modorc", "NORMAL"},
    };
    QStringList lidas;
    // The reader sees the keys only through this callback. Recording each key shows both the exact
    // spelling, including the mixed case of "ZR_MOD_Pedido", and the order of the reads.
    const ConfiguracaoImpressao config = ConfiguracaoImpressao::ler([&](const QString& chave) {
        lidas << chave;
        return ini.value(chave);
    });
    // Each key is read once, in this order; a repeated or skipped read changes the list.
    EXPECT_EQ(lidas, QStringList({"ZR_MOD_Pedido", "ZR_DUPLICA_PAGINA_PEDIDO", "ZR_MOD_TEL_CONT", "ZR_MOSTTOTNFF",
                                  "ZR_MOSAPTOTAL", "leftmargin", "rightmargin", "modorc"}));
    EXPECT_EQ(config.zrModPedido, "Pequeno");
    EXPECT_EQ(config.zrDuplicaPaginaPedido, "Sim");
    EXPECT_EQ(config.zrModTelCont, "S");
    EXPECT_EQ(config.zrMostTotNff, "Não");
    EXPECT_EQ(config.zrMosApTotal, "Sim");
    EXPECT_EQ(config.leftmargin, "2,5");
    EXPECT_EQ(config.rightmargin, "3");
    EXPECT_EQ(config.modorc, "NORMAL");
}

}  // namespace
