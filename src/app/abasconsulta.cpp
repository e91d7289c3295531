// The look-up tabs "Produtos" and "Clientes": type-ahead, look-ups and their painting.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include "app/areastatus.h"
#include "app/tfprincipal.h"
#include "browser/comparacaotexto.h"
#include "browser/pesquisaconsulta.h"
#include "browser/ui/gridpesquisa.h"
#include "db/asyncopener.h"
#include "db/dataset.h"

namespace app {

namespace {

// Each key restarts the whole pause, so a burst of keys costs one look-up.
void reiniciarPausa(QTimer* timer) {
    timer->stop();
    timer->setInterval(1000);
    timer->start();
}

// Why the last look-up listed nothing, until the next look-up; the look-up tabs show no message box.
void avisarFalhaPesquisa(QStatusBar* barra, const QString& erro) {
    mostrarNaBarra(barra, QStringLiteral("lblFalhaPesquisa"), erro, LadoStatus::Esquerda, 1);
}

}  // namespace

void TfPrincipal::digitacaoPesquisa(QChar key) {
    QWidget* aba = PageControl1->currentWidget();
    if (aba == TabSheet3) {
        FTextoPesquisa = browser::digitarPesquisa(FTextoPesquisa, key);
        edtpesquisaproduto->setText(browser::ecoPesquisa(FTextoPesquisa));
        reiniciarPausa(TimerPesquisa);
    } else if (aba == TabSheet4) {
        FTextoPesquisaCliente = browser::digitarPesquisa(FTextoPesquisaCliente, key);
        edtpesquisaCliente->setText(browser::ecoPesquisa(FTextoPesquisaCliente));
        reiniciarPausa(TimerCliente);
    }
}

void TfPrincipal::TimerPesquisaTimer() {
    TimerPesquisa->stop();
    AtualizarPesquisa();
}

void TfPrincipal::TimerClienteTimer() {
    TimerCliente->stop();
    AtualizarPesquisaCliente();
}

browser::ComparacaoTextos& TfPrincipal::comparacaoTextos() {
    if (!comparacaoTextos_) comparacaoTextos_ = std::make_unique<browser::ComparacaoTextos>(tr);
    return *comparacaoTextos_;
}

namespace {

// The look-up's statement, each searched column compared as its character set allows; the grid's
// highlight follows the comparison of the list's name.
browser::ConsultaPesquisa consultaPesquisa(browser::ComparacaoTextos& comparacoes, browser::Lista lista,
                                           const QString& texto, QTableView* grade) {
    const QString tabela = browser::tabelaPesquisada(lista);
    const browser::ConsultaPesquisa consulta = browser::montarConsultaPesquisa(
        lista, texto, [&](const QString& coluna) { return comparacoes.coluna(tabela, coluna); });
    static_cast<browser::GradePesquisa*>(grade)->setModoComparacao(consulta.modo);
    return consulta;
}

browser::ModoComparacao modoDe(QTableView* grade) {
    return static_cast<browser::GradePesquisa*>(grade)->modoComparacao();
}

}  // namespace

// The look-up runs on its worker: the keys typed meanwhile are echoed at once, a newer look-up cancels
// it at the server, and only the newest text's rows are shown. What follows the opening is done once
// its rows are in.
void TfPrincipal::AtualizarPesquisa() {
    if (abrePesqProd->worker()) avisarFalhaPesquisa(statusBar(), QStringLiteral("Pesquisando produtos…"));
    browser::executarPesquisa(
        *qryPesqProd, consultaPesquisa(comparacaoTextos(), browser::Lista::Produtos, FTextoPesquisa, DBGrid4),
        [this](const QString& erro) {
            edtpesquisaproduto->setText(browser::ecoPesquisa(FTextoPesquisa));
            // The list stays empty without a message box; the status bar tells a failure from "nothing
            // found".
            avisarFalhaPesquisa(statusBar(), erro);
            static_cast<browser::GradePesquisa*>(DBGrid4)->setTextoVazio(
                browser::textoListaVazia(browser::Lista::Produtos, FTextoPesquisa, qryPesqProd->isOpen()));
        });
}

void TfPrincipal::AtualizarPesquisaCliente() {
    if (abreClientes->worker()) avisarFalhaPesquisa(statusBar(), QStringLiteral("Pesquisando clientes…"));
    browser::executarPesquisa(
        *qryClientes,
        consultaPesquisa(comparacaoTextos(), browser::Lista::Clientes, FTextoPesquisaCliente, DBGrid5),
        [this](const QString& erro) {
            edtpesquisaCliente->setText(browser::ecoPesquisa(FTextoPesquisaCliente));
            avisarFalhaPesquisa(statusBar(), erro);
            static_cast<browser::GradePesquisa*>(DBGrid5)->setTextoVazio(
                browser::textoListaVazia(browser::Lista::Clientes, FTextoPesquisaCliente, qryClientes->isOpen()));
        });
}

void TfPrincipal::DBGrid4CellClick(const QModelIndex& /*index*/) {
    // The next key starts a new search; the box and the list stay as they are until then.
    FTextoPesquisa.clear();
}

// The top bar acts on the document list, so it is greyed while a look-up tab shows.
void TfPrincipal::TabSheet3Show() {
    p1->setEnabled(false);
}

void TfPrincipal::TabSheet4Show() {
    p1->setEnabled(false);
}

bool TfPrincipal::DBGrid4DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index) {
    const browser::ModoComparacao modo = modoDe(DBGrid4);
    return browser::desenharCelulaPesquisa(painter, option, index, browser::chaveDestaque(FTextoPesquisa, modo), modo);
}

bool TfPrincipal::DBGrid5DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index) {
    const browser::ModoComparacao modo = modoDe(DBGrid5);
    return browser::desenharCelulaPesquisa(painter, option, index, browser::chaveDestaque(FTextoPesquisaCliente, modo),
                                           modo);
}

}  // namespace app
