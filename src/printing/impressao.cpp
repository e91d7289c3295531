#include "printing/impressao.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <stdexcept>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/inifile.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "mensagens/mensagensbanco.h"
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

// Where a document's print status lives: the order table for "OR", the sales table for every other kind.
struct TabelaStatus {
    QString tabela;
    QString chave;
};

TabelaStatus tabelaStatus(const QString& fim) {
    if (ehOrcamento(fim)) return {QStringLiteral("tb_pedido_venda"), QStringLiteral("id_pedido")};
    return {QStringLiteral("tb_nfvenda"), QStringLiteral("id_nfvenda")};
}

// One write in a short transaction of its own on the main connection, committed at once: the main
// transaction only reads, and a write kept in it would hold the row, and the server's garbage
// collection, until its next commit. Gives the returned row, if the statement returns one.
QVariantList escrever(db::Transaction& leitura, const QString& sql, const QVariantHash& parametros) {
    db::Transaction escrita(leitura.connection(), db::Transaction::Kind::ReadCommittedNoWait);
    QVariantList retorno;
    {
        db::Statement s(escrita);
        s.setSql(sql);
        for (auto p = parametros.cbegin(); p != parametros.cend(); ++p) s.setParam(p.key(), p.value());
        s.execute();
        retorno = s.returnedRow();
    }
    escrita.commit();
    return retorno;
}

QString mensagem(const std::exception& e) {
    return mensagens::textoFalha(e);
}

}  // namespace

QString textoResultado(const ResultadoImpressao& r) {
    using S = ResultadoImpressao::Situacao;
    switch (r.situacao) {
        case S::Visualizado:
            return QString();
        case S::Impresso:
            return QStringLiteral("%1 impresso em %2").arg(r.documento, r.destino);
        case S::Cancelado:
            return QStringLiteral("%1 não impresso: impressão cancelada.").arg(r.documento);
        case S::SemModelo:
            return QStringLiteral("%1 não impresso: nenhum modelo de impressão para este documento nas configurações.")
                .arg(r.documento);
        case S::SemPaginas:
            return QStringLiteral("%1 não impresso: o modelo %2 não foi encontrado.").arg(r.documento, r.modelo);
    }
    return QString();
}

Impressao::Impressao(ContextoImpressao contexto) : c_(std::move(contexto)) {}

qint64 Impressao::idDocumento(const QVariant& id) {
    if (id.isNull()) throw std::runtime_error("Could not convert variant of type (Null) into type (Integer)");
    return id.toLongLong();
}

DocumentoLista Impressao::documentoAtual() const {
    return {c_.qryNfSaidaGrade.value(QStringLiteral("ID_NFVENDA")), c_.qryNfSaidaGrade.asString(QStringLiteral("FIM"))};
}

Impressao::Chave Impressao::chave(const DocumentoLista& documento) {
    return {documento.id.toLongLong(), documento.fim};
}

ResultadoImpressao Impressao::imprimirdocs() {
    // The flag is cleared however the run ends, so a failed print leaves the next run a preview.
    const auto limpa = qScopeGuard([this] { imprimir = false; });
    // Previews are not prints: only what was meant for the printer goes to the log.
    const bool imprimindo = imprimir;
    ResultadoImpressao resultado;
    try {
        executar(resultado);
    } catch (const std::exception& e) {
        if (imprimindo) registrar(resultado, mensagem(e));
        throw;
    }
    if (imprimindo) registrar(resultado, QString());
    return resultado;
}

ResultadoImpressao Impressao::imprimirdocs(const DocumentoLista& documento) {
    const auto limpa = qScopeGuard([this] { imprimir = false; });
    // The document as the list would show it, so the dispatcher finds in its one row everything it
    // reads from the list's current row.
    db::DataSet lista(c_.tr);
    lista.setSql(QStringLiteral("select * from view_lista_nf_venda where id_nfvenda = :id and fim = :fim"));
    lista.setParam(QStringLiteral("id"), idDocumento(documento.id));
    lista.setParam(QStringLiteral("fim"), documento.fim);
    lista.open();
    if (lista.rowCount() == 0)
        throw DocumentoAusente(QStringLiteral("Documento não encontrado no banco de dados: tipo %1, identificador %2.")
                                   .arg(documento.fim, documento.id.toString())
                                   .toStdString());
    Impressao avulsa({c_.ini, lista, c_.dados, c_.fRelPadrao, c_.tr, c_.saida, c_.pastaRel, c_.selecionarImpressora,
                      c_.locale, c_.origem, c_.modelo});
    avulsa.imprimir = imprimir;
    return avulsa.imprimirdocs();
}

void Impressao::imprimirdocs(const DocumentoLista& documento, bool imprimindo,
                             std::function<void(const ResultadoImpressao&)> depois,
                             std::function<void(std::exception_ptr)> falha) {
    depoisDeLerClientes({[this, documento, imprimindo, depois = std::move(depois), falha] {
                             ResultadoImpressao resultado;
                             try {
                                 // The list may have moved while the client list was read.
                                 const DocumentoLista atual = documentoAtual();
                                 if (!documento.id.isNull() &&
                                     (atual.id != documento.id || atual.fim != documento.fim) &&
                                     !localizar(documento))
                                     throw std::runtime_error("O documento não está mais na lista.");
                                 imprimir = imprimindo;
                                 resultado = imprimirdocs();
                             } catch (...) {
                                 if (!falha) throw;
                                 falha(std::current_exception());
                                 return;
                             }
                             // What comes after the print fails on its own terms.
                             if (depois) depois(resultado);
                         },
                         falha});
}

void Impressao::depoisDeLerClientes(db::WhenDone depois) {
    if (c_.listasProntas) c_.listasProntas();
    db::DataSet& clientes = c_.dados.qryConcatClientes;
    clientes.reopen({[this, ok = std::move(depois.ok)] {
                         clientesLidos_ = true;
                         const auto esquece = qScopeGuard([this] { clientesLidos_ = false; });
                         if (ok) ok();
                     },
                     std::move(depois.failed)});
}

void Impressao::registrar(const ResultadoImpressao& r, const QString& erro) {
    using S = ResultadoImpressao::Situacao;
    ImpressaoRegistrada i;
    i.documento = r.documento;
    i.id = r.emMaos.id.isNull() ? 0 : r.emMaos.id.toLongLong();
    i.fim = r.emMaos.fim;
    i.modelo = r.modelo;
    i.destino = r.destino;
    i.paginas = r.paginas;
    i.origem = naPassagem_ ? Origem::Automatica : c_.origem;
    if (!erro.isEmpty()) {
        i.resultado = kFalha;
        i.erro = erro;
    } else if (r.situacao == S::Impresso) {
        i.resultado = kImpresso;
    } else if (r.situacao == S::Cancelado) {
        i.resultado = kCancelado;
    } else if (r.situacao == S::SemModelo) {
        i.resultado = kSemModelo;
    } else {
        i.resultado = kSemPaginas;
    }
    registrarImpressao(i);
}

void Impressao::executar(ResultadoImpressao& resultado) {
    using S = ResultadoImpressao::Situacao;
    // Noted before anything can fail, so that the log names the document of a run that failed early
    // (a lost connection at the first query).
    const DocumentoLista documento = documentoAtual();
    resultado.emMaos = documento;
    if (!documento.id.isNull())
        resultado.documento = nomeDocumento(
            documento.fim, c_.qryNfSaidaGrade.asInteger(QStringLiteral("NF_NUMERO")), documento.id.toLongLong());
    DadosRelatorio& d = c_.dados;
    if (c_.listasProntas) c_.listasProntas();
    // Read just before, off the window's thread; otherwise read here.
    if (!std::exchange(clientesLidos_, false)) {
        d.qryConcatClientes.close();
        d.qryConcatClientes.open();
    }

    const ConfiguracaoImpressao config = ConfiguracaoImpressao::ler(
        [this](const QString& chave) { return c_.ini.readString(kConfig, chave, QString()); });

    EscolhaModelo escolha = escolherModelo(documento.fim, config);
    if (!c_.modelo.isEmpty()) {
        // The template in hand prints with the model's data and additions, or plainly when the
        // settings name no model for the kind.
        escolha.arquivo = QFileInfo(c_.modelo).fileName();
        if (escolha.saida == Saida::Nenhuma) escolha.saida = Saida::Padrao;
    }
    const bool orcamento = usaOrcamento(escolha.consulta);
    db::DataSet& consulta = orcamento ? d.qryOrcamento : d.qryNfSaida;
    consulta.close();
    consulta.setSql(textoConsulta(escolha.consulta));
    const qint64 id = idDocumento(documento.id);
    consulta.setParam(QStringLiteral("codigo"), id);
    consulta.open();

    resultado.modelo = escolha.arquivo;
    if (escolha.arquivo.isEmpty() || escolha.saida == Saida::Nenhuma) {
        resultado.situacao = imprimir ? S::SemModelo : S::Visualizado;
        return;
    }

    report::Report& rel = c_.fRelPadrao;
    rel.loadFromFile(c_.modelo.isEmpty() ? QDir(c_.pastaRel).filePath(escolha.arquivo) : c_.modelo);
    aplicar(escolha, config, consulta, orcamento);
    rel.setDocumentName(resultado.documento);
    // A PDF saved from the preview is named after the document and its client.
    rel.setFileTitle(rel.documentName() + QLatin1Char(' ') + c_.qryNfSaidaGrade.asString(QStringLiteral("CLIENTE")));

    if (!imprimir) {
        c_.saida.visualizar(rel);
        return;
    }
    // A template that is not there loads as an empty report: there is nothing to send.
    if (rel.pages().empty()) {
        resultado.situacao = S::SemPaginas;
        return;
    }
    // The load has switched silent mode off and brought back the template's own dialog option, so
    // only this print's box decides.
    if (escolha.saida == Saida::Padrao && !(c_.selecionarImpressora && c_.selecionarImpressora())) {
        // Straight to the printer: no dialog, no windows of the engine's own.
        rel.setSilent(true);
        rel.setShowPrintDialog(false);
    }
    const Envio envio = c_.saida.imprimir(rel);
    if (rel.isPrepared()) resultado.paginas = static_cast<int>(rel.preparedPages().size());
    switch (envio.resultado) {
        case Envio::Resultado::Enviado:
            resultado.situacao = S::Impresso;
            resultado.destino = envio.destino;
            break;
        case Envio::Resultado::Cancelado:
            resultado.situacao = S::Cancelado;
            break;
        case Envio::Resultado::NadaAEnviar:
            resultado.situacao = S::SemPaginas;
            break;
    }
}

void Impressao::aplicar(const EscolhaModelo& escolha, const ConfiguracaoImpressao& config, db::DataSet& consulta,
                        bool orcamento) {
    auto coluna = [&](const QString& nome) { return consulta.fieldIndex(nome); };
    const DocumentoAcrescimos documento{
        [&] { return consulta.asMoney(0, coluna(escolha.colunaTotal)); },
        [&] {
            // An order's receivables are not in the sales receivables: an "OR" document sharing its
            // number with a sales document must not print that document's installments.
            if (orcamento) return QString();
            return MontarParcelasContaReceber(consulta.asInteger(0, coluna(escolha.colunaId)),
                                              consulta.asMoney(0, coluna(escolha.colunaTotal)),
                                              consulta.asString(0, coluna(escolha.colunaFormaPag)),
                                              consulta.value(0, coluna(escolha.colunaEmissao)).toDateTime());
        }};
    aplicarAcrescimos(
        c_.fRelPadrao, escolha.acrescimos, config,
        [this](const QString& chave, const QString& padrao) { return c_.ini.readString(kConfig, chave, padrao); },
        documento, c_.locale);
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

void Impressao::imprimirstatus(const DocumentoLista& documento, db::WhenDone depois) {
    const TabelaStatus t = tabelaStatus(documento.fim);
    escrever(c_.tr, QStringLiteral("update %1 set statusimp = 1 where %2 = :id").arg(t.tabela, t.chave),
             {{QStringLiteral("id"), idDocumento(documento.id)}});
    // The status stands once written: a list that cannot be read again is only behind it.
    reabrirLista(documentoAtual(),
                 {std::move(depois.ok),
                  [falhou = std::move(depois.failed)](std::exception_ptr erro) {
                      try {
                          std::rethrow_exception(erro);
                      } catch (const db::RefreshError&) {
                      } catch (const db::Error& e) {
                          erro = std::make_exception_ptr(db::RefreshError(e));
                      } catch (...) {
                      }
                      if (!falhou) std::rethrow_exception(erro);
                      falhou(erro);
                  }},
                 db::Reading::Fresh);
}

void Impressao::reabrirLista(const DocumentoLista& documento, db::WhenDone depois, db::Reading como) {
    db::DataSet& lista = c_.qryNfSaidaGrade;
    lista.reopen({[this, documento, ok = std::move(depois.ok)] {
                      if (documento.id.isNull() || !localizar(documento)) c_.qryNfSaidaGrade.first();
                      if (ok) ok();
                  },
                  std::move(depois.failed)},
                 como);
}

bool Impressao::localizar(const DocumentoLista& documento) {
    db::DataSet& lista = c_.qryNfSaidaGrade;
    if (!lista.isOpen()) return false;
    return lista.locate(QStringList{QStringLiteral("ID_NFVENDA"), QStringLiteral("FIM")},
                        {documento.id, documento.fim});
}

std::optional<QVariant> Impressao::reivindicar(const DocumentoLista& documento) {
    const TabelaStatus t = tabelaStatus(documento.fim);
    QVariantList linha;
    try {
        linha = escrever(c_.tr,
                         QStringLiteral("update %1 set statusimp = 1 where %2 = :id and statusimp is distinct from 1 "
                                        "returning old.statusimp, %2")
                             .arg(t.tabela, t.chave),
                         {{QStringLiteral("id"), idDocumento(documento.id)}});
    } catch (const db::Error& e) {
        // Another transaction holds the row: another workstation claiming it, or Norvo saving the
        // document. Not this pass's to print now; a later pass looks again.
        if (e.isLockConflict()) return std::nullopt;
        throw;
    }
    // Nothing changed (printed meanwhile, or gone): the returned row is all nulls.
    if (linha.size() < 2 || linha[1].isNull()) return std::nullopt;
    return linha[0];
}

void Impressao::devolver(const DocumentoLista& documento, const QVariant& anterior) {
    const TabelaStatus t = tabelaStatus(documento.fim);
    escrever(
        c_.tr,
        QStringLiteral("update %1 set statusimp = :anterior where %2 = :id and statusimp = 1").arg(t.tabela, t.chave),
        {{QStringLiteral("id"), idDocumento(documento.id)}, {QStringLiteral("anterior"), anterior}});
}

int Impressao::naoImpressosListados() const {
    const db::DataSet& lista = c_.qryNfSaidaGrade;
    if (!lista.isOpen()) return 0;
    const int status = lista.fieldIndex(QStringLiteral("STATUSIMP"));
    int n = 0;
    for (int r = 0; r < lista.rowCount(); ++r)
        if (lista.asString(r, status) != QLatin1String("Impresso")) ++n;
    return n;
}

void Impressao::ligarAutomatica(Pendentes quais) {
    parar_ = false;
    falhas_.clear();
    soNovos_.reset();
    if (quais == Pendentes::Todos) return;
    // New documents are those saved after this moment: they get identifiers above the last ones now.
    db::DataSet ultimos(c_.tr);
    ultimos.setSql(
        QStringLiteral("select (select max(id_nfvenda) from tb_nfvenda), "
                       "(select max(id_pedido) from tb_pedido_venda) from rdb$database"));
    ultimos.open();
    soNovos_ = Limite{ultimos.asInteger(0, 0), ultimos.asInteger(0, 1)};
}

void Impressao::desligarAutomatica() {
    parar_ = true;
}

void Impressao::tentarNovamente() {
    falhas_.clear();
}

bool Impressao::novo(const DocumentoLista& documento) const {
    if (!soNovos_) return true;
    return documento.id.toLongLong() > (ehOrcamento(documento.fim) ? soNovos_->pedido : soNovos_->venda);
}

QList<Impressao::Pendente> Impressao::pendentes() {
    const db::DataSet& lista = c_.qryNfSaidaGrade;
    const int id = lista.requireField(QStringLiteral("ID_NFVENDA"));
    const int fim = lista.requireField(QStringLiteral("FIM"));
    const int numero = lista.requireField(QStringLiteral("NF_NUMERO"));
    const int status = lista.requireField(QStringLiteral("STATUSIMP"));
    QList<Pendente> fila;
    for (int r = 0; r < lista.rowCount(); ++r) {
        if (lista.asString(r, status) == QLatin1String("Impresso")) continue;
        const DocumentoLista documento{lista.value(r, id), lista.asString(r, fim)};
        if (!novo(documento) || falhas_.value(chave(documento)) >= kTentativas) continue;
        fila.append({documento, nomeDocumento(documento.fim, lista.asInteger(r, numero), documento.id.toLongLong())});
    }
    return fila;
}

void Impressao::avisar(const QString& texto) {
    if (avisos.situacao) avisos.situacao(texto);
}

void Impressao::falhou(const Pendente& pendente, const QString& erro) {
    avisar(erro);
    const int tentativas = ++falhas_[chave(pendente.documento)];
    if (avisos.falha) avisos.falha({pendente.nome, erro, tentativas, tentativas >= kTentativas});
}

void Impressao::passagemAutomatica() {
    if (passando_) return;
    passando_ = true;
    parar_ = false;
    fila_.clear();
    feitos_ = 0;
    // An opening of the list already on its way serves this pass as well.
    reabrirLista(documentoAtual(),
                 {[this] {
                      passo([this] {
                          fila_ = pendentes();
                          if (avisos.superada) avisos.superada(QString());
                          proximoDaPassagem();
                      });
                  },
                  [this](std::exception_ptr erro) { listaNaoLida(std::move(erro)); }},
                 db::Reading::Shared);
}

void Impressao::passo(const std::function<void()>& corpo) {
    // Whatever a step throws ends the pass, so the next tick can start another.
    try {
        corpo();
    } catch (const std::exception&) {
        listaNaoLida(std::current_exception());
    }
}

void Impressao::listaNaoLida(std::exception_ptr erro) {
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception& e) {
        if (avisos.falha) avisos.falha({QString(), mensagem(e), 0, false});
    }
    encerrarPassagem();
}

void Impressao::encerrarPassagem() {
    passando_ = false;
    fila_.clear();
}

void Impressao::proximoDaPassagem() {
    while (!parar_ && feitos_ < fila_.size()) {
        const Pendente pendente = fila_[feitos_];
        avisar(QStringLiteral("Imprimindo %1 de %2: %3").arg(feitos_ + 1).arg(fila_.size()).arg(pendente.nome));
        ++feitos_;
        // The operator's row, which the reopen after the print returns to.
        const DocumentoLista doOperador = documentoAtual();
        // Gone from the list since the pass read it (a new search, or a change elsewhere), or no longer
        // wanted (the box was ticked again for new documents only): passed over.
        if (!novo(pendente.documento) || !localizar(pendente.documento)) continue;
        imprimirNaPassagem(pendente, doOperador);
        return;
    }
    const qsizetype resto = fila_.size() - feitos_;
    if (parar_ && resto > 0) {
        avisar(resto == 1
                   ? QStringLiteral("Impressão automática desligada: 1 documento ficou sem imprimir.")
                   : QStringLiteral("Impressão automática desligada: %1 documentos ficaram sem imprimir.").arg(resto));
    }
    encerrarPassagem();
}

void Impressao::imprimirNaPassagem(const Pendente& pendente, const DocumentoLista& doOperador) {
    std::optional<QVariant> anterior;
    try {
        anterior = reivindicar(pendente.documento);
    } catch (const std::exception& e) {
        falhou(pendente, QStringLiteral("%1 não impresso: %2").arg(pendente.nome, mensagem(e)));
        depoisDoDocumento(doOperador);
        return;
    }
    if (!anterior) {
        depoisDoDocumento(doOperador);
        return;
    }
    const QVariant antes = *anterior;
    depoisDeLerClientes(
        {[this, pendente, antes, doOperador] { passo([&] { imprimirReivindicado(pendente, antes, doOperador); }); },
         [this, pendente, antes, doOperador](std::exception_ptr erro) {
             passo([&] {
                 QString texto;
                 try {
                     std::rethrow_exception(erro);
                 } catch (const std::exception& e) {
                     texto = QStringLiteral("%1 não impresso: %2").arg(pendente.nome, mensagem(e));
                 }
                 const QString falha = concluirReivindicado(pendente, antes, std::nullopt, texto);
                 if (!falha.isEmpty()) falhou(pendente, falha);
                 depoisDoDocumento(doOperador);
             });
         }});
}

void Impressao::imprimirReivindicado(const Pendente& pendente, const QVariant& anterior,
                                     const DocumentoLista& doOperador) {
    std::optional<ResultadoImpressao> resultado;
    QString erro;
    // The list may have moved while the client list was read: the document is made current again.
    if (!localizar(pendente.documento)) {
        erro = QStringLiteral("%1 não impresso: o documento não está mais na lista.").arg(pendente.nome);
    } else {
        try {
            imprimir = true;
            naPassagem_ = true;
            const auto fimPassagem = qScopeGuard([this] { naPassagem_ = false; });
            resultado = imprimirdocs();
        } catch (const std::exception& e) {
            erro = QStringLiteral("%1 não impresso: %2").arg(pendente.nome, mensagem(e));
        }
    }
    const QString falha = concluirReivindicado(pendente, anterior, resultado, erro);
    if (!falha.isEmpty()) falhou(pendente, falha);
    depoisDoDocumento(doOperador);
}

QString Impressao::concluirReivindicado(const Pendente& pendente, const QVariant& anterior,
                                        const std::optional<ResultadoImpressao>& resultado, QString erro) {
    if (resultado) {
        // A cancel in a pass's print dialog keeps the document recorded: the operator chose not to
        // print it.
        if (resultado->saiu() || resultado->situacao == ResultadoImpressao::Situacao::Cancelado) {
            if (falhas_.remove(chave(pendente.documento)) && avisos.superada) avisos.superada(pendente.nome);
            avisar(textoResultado(*resultado));
            return QString();
        }
        erro = textoResultado(*resultado);
    }
    // Nothing went out: the document goes back to waiting, for this workstation or another.
    try {
        devolver(pendente.documento, anterior);
    } catch (const std::exception& e) {
        erro += QStringLiteral(" Não foi possível devolvê-lo à fila, e ele ficou registrado como impresso: %1")
                    .arg(mensagem(e));
    }
    return erro;
}

void Impressao::depoisDoDocumento(const DocumentoLista& doOperador) {
    reabrirLista(doOperador, {[this] {
                                  const auto seguir = [this] { passo([this] { proximoDaPassagem(); }); };
                                  if (avisos.proximo)
                                      avisos.proximo(seguir);
                                  else
                                      seguir();
                              },
                              [this](std::exception_ptr erro) { listaNaoLida(std::move(erro)); }},
                 db::Reading::Fresh);
}

}  // namespace printing
