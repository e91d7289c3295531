// The look-up tabs "Produtos" and "Clientes": type-ahead, look-ups and their painting.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTimer>

#include "app/tfprincipal.h"
#include "browser/gridpesquisa.h"
#include "browser/pesquisaconsulta.h"

namespace app {

namespace {

// Each key restarts the whole pause, so a burst of keys costs one look-up.
void reiniciarPausa(QTimer* timer) {
    timer->stop();
    timer->setInterval(1000);
    timer->start();
}

// Why the last look-up listed nothing, until the next look-up. A label of its own in the status bar: a
// status message would be wiped by the first menu item the pointer passes over, whose tip takes the bar
// for a moment and then leaves it empty. Over the label the tip only shows for that moment.
void avisarFalhaPesquisa(QStatusBar* barra, const QString& erro) {
    auto* aviso = barra->findChild<QLabel*>(QStringLiteral("lblFalhaPesquisa"), Qt::FindDirectChildrenOnly);
    if (!aviso) {
        aviso = new QLabel(barra);
        aviso->setObjectName(QStringLiteral("lblFalhaPesquisa"));
        // A long message is cut at the window's edge instead of widening the window.
        aviso->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        barra->addWidget(aviso, 1);
    }
    // The database's message comes in several lines; the bar has one.
    aviso->setText(QString(erro).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    aviso->setToolTip(erro);
    aviso->setAccessibleName(aviso->text());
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

void TfPrincipal::AtualizarPesquisa() {
    const QString erro = browser::executarPesquisa(
        *qryPesqProd, browser::montarConsultaPesquisa(browser::Lista::Produtos, FTextoPesquisa));
    edtpesquisaproduto->setText(browser::ecoPesquisa(FTextoPesquisa));
    // The list stays empty without a message box; the status bar tells a failure from "nothing found".
    avisarFalhaPesquisa(statusBar(), erro);
}

void TfPrincipal::AtualizarPesquisaCliente() {
    const QString erro = browser::executarPesquisa(
        *qryClientes, browser::montarConsultaPesquisa(browser::Lista::Clientes, FTextoPesquisaCliente));
    edtpesquisaCliente->setText(browser::ecoPesquisa(FTextoPesquisaCliente));
    avisarFalhaPesquisa(statusBar(), erro);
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
    return browser::desenharCelulaPesquisa(painter, option, index, browser::chaveDestaque(FTextoPesquisa));
}

bool TfPrincipal::DBGrid5DrawColumnCell(QPainter* painter, QStyleOptionViewItem& option, const QModelIndex& index) {
    return browser::desenharCelulaPesquisa(painter, option, index, browser::chaveDestaque(FTextoPesquisaCliente));
}

}  // namespace app
