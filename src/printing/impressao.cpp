#include "printing/impressao.h"

#include <QDir>
#include <QScopeGuard>
#include <stdexcept>

#include "db/dataset.h"
#include "db/error.h"
#include "db/inifile.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "printing/acrescimos.h"
#include "printing/dadosrelatorio.h"
#include "printing/nomedocumento.h"
#include "printing/querytexts.h"
#include "printing/saidarelatorio.h"
#include "printing/textoparcelas.h"
#include "printing/valorporextenso.h"
#include "report/report.h"

namespace printing {

namespace {

const QString kConfig = QStringLiteral("Config");

}  // namespace

Impressao::Impressao(ContextoImpressao contexto) : c_(std::move(contexto)) {}

qint64 Impressao::idDocumento(const QVariant& id) {
    if (id.isNull()) throw std::runtime_error("Could not convert variant of type (Null) into type (Integer)");
    return id.toLongLong();
}

DocumentoLista Impressao::documentoAtual() const {
    return {c_.qryNfSaidaGrade.value(QStringLiteral("ID_NFVENDA")), c_.qryNfSaidaGrade.asString(QStringLiteral("FIM"))};
}

void Impressao::imprimirdocs() {
    // The flag is cleared however the run ends, so a failed print leaves the next run a preview.
    const auto limpa = qScopeGuard([this] { imprimir = false; });
    executar();
}

void Impressao::executar() {
    DadosRelatorio& d = c_.dados;
    d.qryConcatClientes.close();
    d.qryConcatClientes.open();

    const ConfiguracaoImpressao config = ConfiguracaoImpressao::ler(
        [this](const QString& chave) { return c_.ini.readString(kConfig, chave, QString()); });

    const DocumentoLista documento = documentoAtual();
    const EscolhaModelo escolha = escolherModelo(documento.fim, config);
    const bool orcamento = usaOrcamento(escolha.consulta);
    db::DataSet& consulta = orcamento ? d.qryOrcamento : d.qryNfSaida;
    consulta.close();
    consulta.setSql(textoConsulta(escolha.consulta));
    const qint64 id = idDocumento(documento.id);
    consulta.setParam(QStringLiteral("codigo"), id);
    consulta.open();

    if (escolha.arquivo.isEmpty() || escolha.saida == Saida::Nenhuma) return;

    report::Report& rel = c_.fRelPadrao;
    rel.loadFromFile(QDir(c_.pastaRel).filePath(escolha.arquivo));
    aplicar(escolha, config, consulta, orcamento);
    rel.setDocumentName(nomeDocumento(documento.fim, c_.qryNfSaidaGrade.asInteger(QStringLiteral("NF_NUMERO")), id));
    // A PDF saved from the preview is named after the document and its client.
    rel.setFileTitle(rel.documentName() + QLatin1Char(' ') + c_.qryNfSaidaGrade.asString(QStringLiteral("CLIENTE")));

    if (!imprimir) {
        c_.saida.visualizar(rel);
        return;
    }
    // The load has switched silent mode off and brought back the template's own dialog option, so
    // only this print's box decides.
    if (escolha.saida == Saida::Padrao && !(c_.selecionarImpressora && c_.selecionarImpressora())) {
        // Straight to the printer: no dialog, no windows of the engine's own.
        rel.setSilent(true);
        rel.setShowPrintDialog(false);
    }
    c_.saida.imprimir(rel);
}

void Impressao::aplicar(const EscolhaModelo& escolha, const ConfiguracaoImpressao& config, db::DataSet& consulta,
                        bool orcamento) {
    report::Report& rel = c_.fRelPadrao;
    auto coluna = [&](const QString& nome) { return consulta.fieldIndex(nome); };
    for (Acrescimo a : escolha.acrescimos) {
        switch (a) {
            case Acrescimo::VarMostAp:
                rel.setVariable(QStringLiteral("varmostap"), config.zrMosApTotal);
                break;
            case Acrescimo::TextoParcelas: {
                QString texto;
                // An order's receivables are not in the sales receivables: an "OR" document sharing its
                // number with a sales document must not print that document's installments.
                if (!orcamento) {
                    texto = MontarParcelasContaReceber(consulta.asInteger(0, coluna(escolha.colunaId)),
                                                       consulta.asMoney(0, coluna(escolha.colunaTotal)),
                                                       consulta.asString(0, coluna(escolha.colunaFormaPag)),
                                                       consulta.value(0, coluna(escolha.colunaEmissao)).toDateTime());
                }
                if (report::TextObject* memo = rel.findTextObject(QStringLiteral("MemoParcelas"))) {
                    memo->setText(texto);
                    memo->setVisible(!texto.isEmpty());
                }
                break;
            }
            case Acrescimo::MargensPdv: {
                const MargensPdv m = converterMargensPdv(config.leftmargin, config.rightmargin, c_.locale);
                if (report::Page* page = rel.findPage(QStringLiteral("Page1"))) {
                    page->setLeftMargin(m.esquerda);
                    page->setRightMargin(m.direita);
                }
                break;
            }
            case Acrescimo::PaginaMatricial: {
                const PaginaMatricial p = lerPaginaMatricial(
                    [this](const QString& chave, const QString& padrao) {
                        return c_.ini.readString(kConfig, chave, padrao);
                    },
                    c_.locale);
                if (report::Page* page = rel.findPage(QStringLiteral("Page1"))) {
                    page->setLeftMargin(p.margemEsquerda);
                    page->setRightMargin(p.margemDireita);
                    page->setTopMargin(p.margemSuperior);
                    page->setBottomMargin(p.margemInferior);
                    page->setPaperHeight(p.alturaPapel);
                }
                if (p.mudaFonte()) rel.setFontSizeOfAllTextObjects(p.tamFonte);
                break;
            }
            case Acrescimo::ValorExtenso: {
                const Money total = consulta.asMoney(0, coluna(escolha.colunaTotal));
                rel.setVariable(QStringLiteral("extenso"), literalExtenso(ValorPorExtenso(total)));
                break;
            }
        }
    }
}

QString Impressao::MontarParcelasContaReceber(qint64 AIdNfVenda, Money ATotal, const QString& AFormaPag,
                                              const QDateTime& ADataEmissao) {
    db::DataSet consulta(c_.tr);
    consulta.setSql(QString::fromUtf8(kSqlParcelasContaReceber));
    consulta.setParam(QStringLiteral("id"), AIdNfVenda);
    consulta.open();
    QList<Parcela> parcelas;
    for (int r = 0; r < consulta.rowCount(); ++r)
        parcelas.append({consulta.value(r, 0).toDate(), consulta.asMoney(r, 1)});
    return montarTextoParcelas(AFormaPag, ATotal, ADataEmissao.date(), parcelas, c_.locale);
}

void Impressao::imprimirstatus() {
    imprimirstatus(documentoAtual());
}

void Impressao::imprimirstatus(const DocumentoLista& documento) {
    db::Statement status(c_.tr);
    status.setSql(ehOrcamento(documento.fim)
                      ? QStringLiteral("update tb_pedido_venda set statusimp = 1 where id_pedido = :id")
                      : QStringLiteral("update tb_nfvenda set statusimp = 1 where id_nfvenda = :id"));
    status.setParam(QStringLiteral("id"), idDocumento(documento.id));
    status.execute();
    if (c_.tr.isActive()) c_.tr.commitRetaining();
    c_.qryNfSaidaGrade.close();
    c_.qryNfSaidaGrade.open();
}

void Impressao::Timer1Timer() {
    if (passando_) return;
    passando_ = true;
    const auto terminado = qScopeGuard([this] { passando_ = false; });
    db::DataSet& lista = c_.qryNfSaidaGrade;
    lista.close();
    lista.open();
    lista.first();
    int linha = 0;
    while (linha < lista.rowCount()) {
        lista.setCurrentRow(linha);
        if (lista.asString(QStringLiteral("STATUSIMP")) == QLatin1String("Impresso")) {
            ++linha;
            continue;
        }
        const DocumentoLista documento = documentoAtual();
        imprimirstatus(documento);
        // The list was reopened; find the document again by identifier and kind together.
        if (!lista.locate(QStringList{QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")},
                          {documento.id, documento.fim})) {
            // No longer listed (changed or removed elsewhere meanwhile): only it is passed over. The
            // row now at its place moved up into it and has not been looked at yet.
            continue;
        }
        linha = lista.currentRow();
        imprimir = true;
        imprimirdocs();
        ++linha;
    }
    lista.first();
}

}  // namespace printing
