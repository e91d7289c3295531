#pragma once

#include <QList>
#include <QString>

#include <functional>

namespace printing {

// The eight keys of section Config that every print reads afresh, as read (empty when missing).
struct ConfiguracaoImpressao {
    QString zrModPedido{};            // ZR_MOD_Pedido
    QString zrDuplicaPaginaPedido{};  // ZR_DUPLICA_PAGINA_PEDIDO
    QString zrModTelCont{};           // ZR_MOD_TEL_CONT
    QString zrMostTotNff{};           // ZR_MOSTTOTNFF
    QString zrMosApTotal{};           // ZR_MOSAPTOTAL
    QString leftmargin{};
    QString rightmargin{};
    QString modorc{};

    // Reads every key through `lerChave` (key name in, text out), in the order the dispatcher reads them.
    static ConfiguracaoImpressao ler(const std::function<QString(const QString& chave)>& lerChave);
};

// What the dispatcher applies to a loaded template, in the order the choice lists them.
enum class Acrescimo {
    VarMostAp,        // variable `varmostap` = ZR_MOSAPTOTAL, unquoted
    TextoParcelas,    // installment text into `MemoParcelas`
    MargensPdv,       // leftmargin/rightmargin on "Page1", strictly converted
    PaginaMatricial,  // MAT_* margins, paper height and font size on "Page1"
    ValorExtenso,     // the total in words as the quoted variable `extenso`
};

enum class Saida {
    Nenhuma,  // no template: nothing is loaded, shown or printed
    Padrao,   // "Selecionar Impressora" decides the print dialog and silent mode
    Simples,  // printed with the template's own options
};

// The document query and which of its two texts: with lots (one row per item and lot) or without.
enum class ConsultaDocumento { NfSaida, NfSaidaComLotes, Orcamento, OrcamentoComLotes };

struct EscolhaModelo {
    ConsultaDocumento consulta = ConsultaDocumento::NfSaida;
    QString arquivo;  // file name under rel/; empty when no model matched
    QList<Acrescimo> acrescimos;
    Saida saida = Saida::Nenhuma;
    // Columns of the opened document query (first row) that the additions read.
    QString colunaId;        // ID_NFVENDA
    QString colunaFormaPag;  // installment text: DESCRICAO of the sales query, FORMAPAG of the order query
    QString colunaEmissao;   // DT_EMISSAO
    QString colunaTotal;     // installment text and amount in words: VLR_TOTALNOTAJUROS or TOTALNOTA
};

// Kind "OR" is an order of the order tables; every other code, the empty one included, a sales document.
bool ehOrcamento(const QString& fim);

// The template, additions, output and query text for a document of kind `fim` under `config`.
// Model names compare exactly, letter case included.
EscolhaModelo escolherModelo(const QString& fim, const ConfiguracaoImpressao& config);

// True when the document query of the choice reads `qryOrcamento` (data set fRelDbOrc).
bool usaOrcamento(ConsultaDocumento consulta);

}  // namespace printing
