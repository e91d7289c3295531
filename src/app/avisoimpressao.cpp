/*
 * Shows printing news in a main window's status bar. The constructor adds a stretching label that
 * situacao fills and a hidden warning button for failures. falha keeps one record per document,
 * newest first, and the button shows the newest while any remain. The notice dialog is built on
 * the first click; after that atualizarLista refills it on every change.
 */
#include "app/avisoimpressao.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "printing/impressao.h"

namespace app {

namespace {

// The database's messages come in several lines; the bar has one.
QString umaLinha(QString texto) {
    return texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

AvisoImpressao::AvisoImpressao(QMainWindow* janela, std::function<void()> tentarNovamente)
    : QObject(janela), janela_(janela), tentarNovamente_(std::move(tentarNovamente)) {
    // Label and button belong to the bar; the QPointer fields turn null if it destroys them, which
    // is why the methods check them first.
    QStatusBar* barra = janela->statusBar();
    linha_ = new QLabel(barra);
    linha_->setObjectName(QStringLiteral("lblImpressao"));
    // A long line is cut at the window's edge instead of widening the window.
    linha_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    barra->addWidget(linha_, 1);

    botao_ = new QToolButton(barra);
    botao_->setObjectName(QStringLiteral("btnFalhasImpressao"));
    botao_->setAutoRaise(true);
    botao_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    botao_->setIcon(barra->style()->standardIcon(QStyle::SP_MessageBoxWarning));
    botao_->setMaximumWidth(520);
    botao_->setToolTip(QStringLiteral("Falhas da impressão automática: clique para ver"));
    botao_->hide();
    barra->addPermanentWidget(botao_);
    // With this as context, clicks are dropped once this object is destroyed.
    connect(botao_, &QToolButton::clicked, this, [this] { mostrarFalhas(); });
}

void AvisoImpressao::situacao(const QString& texto) {
    if (!linha_) return;
    linha_->setText(umaLinha(texto));
    linha_->setToolTip(texto);
    linha_->setAccessibleName(linha_->text());
}

void AvisoImpressao::falha(const printing::FalhaPassagem& falha) {
    // An empty document means the pass itself failed, so its error gets a prefix. Example:
    // deixadoDeLado with 3 tries appends "(3 tentativas: …)"; otherwise 2 tries appends
    // "(tentativa 2 de …)" and 0 appends nothing.
    QString texto = falha.documento.isEmpty() ? QStringLiteral("Impressão automática: %1").arg(falha.erro) : falha.erro;
    if (falha.deixadoDeLado) {
        texto +=
            QStringLiteral(" (%1 tentativas: não será tentado de novo até \"Tentar novamente\")").arg(falha.tentativas);
    } else if (falha.tentativas > 0) {
        texto += QStringLiteral(" (tentativa %1 de %2)").arg(falha.tentativas).arg(printing::Impressao::kTentativas);
    }
    // One line per document: its latest failure.
    for (qsizetype i = 0; i < falhas_.size(); ++i) {
        if (falhas_[i].documento == falha.documento) {
            falhas_.removeAt(i);
            break;
        }
    }
    // Newest first, which atualizarBotao relies on when it takes first().
    falhas_.prepend({QTime::currentTime(), falha.documento, texto});
    atualizarLista();
    atualizarBotao();
}

// falha keeps at most one record per document, so stopping at the first match is enough; an
// unknown document changes nothing.
void AvisoImpressao::superada(const QString& documento) {
    for (qsizetype i = 0; i < falhas_.size(); ++i) {
        if (falhas_[i].documento == documento) {
            falhas_.removeAt(i);
            atualizarLista();
            atualizarBotao();
            return;
        }
    }
}

void AvisoImpressao::limparFalhas() {
    falhas_.clear();
    atualizarLista();
    atualizarBotao();
    if (aviso_) aviso_->hide();
}

void AvisoImpressao::atualizarBotao() {
    if (!botao_) return;
    if (falhas_.isEmpty()) {
        botao_->hide();
        return;
    }
    // The newest failure; the notice has them all.
    botao_->setText(umaLinha(falhas_.first().texto));
    botao_->setAccessibleName(botao_->text());
    botao_->show();
}

void AvisoImpressao::mostrarFalhas() {
    // Built only once; later calls just show it again. It is a child of janela_, and aviso_ turns
    // null if the window destroys it.
    if (!aviso_) {
        auto* d = new QDialog(janela_);
        d->setObjectName(QStringLiteral("frmFalhasImpressao"));
        d->setWindowTitle(QStringLiteral("Impressão automática"));
        d->setAccessibleName(d->windowTitle());
        d->setModal(false);
        d->resize(640, 280);
        auto* layout = new QVBoxLayout(d);
        auto* titulo = new QLabel(QStringLiteral("Documentos que a impressão automática não conseguiu imprimir:"), d);
        layout->addWidget(titulo);
        lista_ = new QListWidget(d);
        lista_->setObjectName(QStringLiteral("lstFalhasImpressao"));
        lista_->setAccessibleName(titulo->text());
        lista_->setWordWrap(true);
        layout->addWidget(lista_);
        auto* botoes = new QDialogButtonBox(d);
        QPushButton* deNovo = botoes->addButton(QStringLiteral("Tentar novamente"), QDialogButtonBox::ActionRole);
        deNovo->setObjectName(QStringLiteral("btnTentarNovamente"));
        deNovo->setAccessibleName(deNovo->text());
        QPushButton* fechar = botoes->addButton(QStringLiteral("Fechar"), QDialogButtonBox::RejectRole);
        fechar->setAccessibleName(fechar->text());
        layout->addWidget(botoes);
        // "Fechar" hides rather than destroys, so lista_ stays valid for later updates.
        connect(botoes, &QDialogButtonBox::rejected, d, &QDialog::hide);
        connect(deNovo, &QPushButton::clicked, this, [this] {
            // Cleared before the callback, so failures that the retry reports at once are not
            // wiped.
            limparFalhas();
            if (tentarNovamente_) tentarNovamente_();
        });
        aviso_ = d;
        // Failures recorded before the dialog existed are listed now.
        atualizarLista();
    }
    aviso_->show();
    aviso_->raise();
    aviso_->activateWindow();
}

void AvisoImpressao::atualizarLista() {
    if (!lista_) return;
    lista_->clear();
    // Each row reads like "14:05:09  " followed by the text.
    for (const Registro& r : std::as_const(falhas_))
        lista_->addItem(r.hora.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral("  ") + r.texto);
}

}  // namespace app
