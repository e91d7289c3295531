// Preview, print, the printing check boxes and the automatic pass.
#include "app/tfprincipal.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include "app/avisoimpressao.h"
#include "app/chavesconfig.h"
#include "app/prompts.h"
#include "db/error.h"
#include "db/inifile.h"
#include "mensagens/mensagensbanco.h"
#include "printing/impressao.h"

namespace app {

namespace {

// Ticking "Impressão Automática" with more waiting than this asks whether they all go out now.
constexpr int kPoucos = 3;

QString perguntaPendentes(int quantos) {
    return QStringLiteral(
               "Há %1 documentos na lista ainda não impressos.\n\n"
               "Imprimir todos agora?\n\n"
               "Sim: imprime os %1.\n"
               "Não: eles ficam como estão, e só os documentos novos são impressos.")
        .arg(quantos);
}

// Where the grid is scrolled to. The list goes back to the operator's document after a reopen the
// operator did not ask for; this puts the grid back where the operator left it as well.
class PosicaoGrade {
public:
    explicit PosicaoGrade(QTableView* grade) : grade_(grade) { anotar(); }
    ~PosicaoGrade() { restaurar(); }
    PosicaoGrade(const PosicaoGrade&) = delete;
    PosicaoGrade& operator=(const PosicaoGrade&) = delete;

    void anotar() {
        if (!grade_) return;
        horizontal_ = grade_->horizontalScrollBar()->value();
        vertical_ = grade_->verticalScrollBar()->value();
    }
    void restaurar() {
        if (!grade_) return;
        grade_->horizontalScrollBar()->setValue(horizontal_);
        grade_->verticalScrollBar()->setValue(vertical_);
    }

private:
    QPointer<QTableView> grade_;
    int horizontal_ = 0;
    int vertical_ = 0;
};

}  // namespace

printing::Impressao& TfPrincipal::impressao() {
    if (!impressao_) {
        if (!ini) ini = std::make_unique<db::IniFile>(QDir(pastaPrograma_).filePath(QStringLiteral("norvo.ini")));
        impressao_ = std::make_unique<printing::Impressao>(
            printing::ContextoImpressao{*ini, *qryNfSaidaGrade, *dados, *fRelPadrao, tr, *saidaRelatorio_, pastaRel_,
                                        [this] { return CheckBox1->isChecked(); }});
        // The pass reports in the status bar, never in a message box that would hold the next passes
        // back until someone clicks it.
        impressao_->avisos.situacao = [this](const QString& texto) { avisoImpressao().situacao(texto); };
        impressao_->avisos.falha = [this](const printing::FalhaPassagem& f) { avisoImpressao().falha(f); };
        impressao_->avisos.superada = [this](const QString& documento) { avisoImpressao().superada(documento); };
    }
    return *impressao_;
}

AvisoImpressao& TfPrincipal::avisoImpressao() {
    if (!avisoImpressao_) avisoImpressao_ = new AvisoImpressao(this, [this] { impressao().tentarNovamente(); });
    return *avisoImpressao_;
}

void TfPrincipal::SpeedButton1Click() {
    mensagens::comResultado(QStringLiteral("Nada foi visualizado."), [this] { impressao().imprimirdocs(); });
}

void TfPrincipal::SpeedButton2Click() {
    // Noted first: a pass may run inside the print dialog and move the list. A failed print ends here,
    // before the status.
    const printing::DocumentoLista documento = impressao().documentoAtual();
    impressao().imprimir = true;
    const printing::ResultadoImpressao resultado = mensagens::comResultado(
        QStringLiteral("Nada foi impresso, e o documento não foi registrado como impresso."),
        [this] { return impressao().imprimirdocs(); });
    // Said first: the print has gone out even when recording it fails.
    avisoImpressao().situacao(printing::textoResultado(resultado));
    // Only a print that went out is recorded: a cancelled dialog, or no template to print with, sent
    // nothing.
    if (resultado.saiu()) {
        // A document the automatic pass had given up on is printed now.
        avisoImpressao().superada(resultado.documento);
        const PosicaoGrade posicao(DBGrid1);
        try {
            impressao().imprimirstatus(documento);
        } catch (const db::RefreshError& e) {
            throw mensagens::FalhaBanco(
                e, QStringLiteral("%1 foi impresso e registrado como impresso, mas a lista de documentos não pôde ser "
                                  "atualizada.")
                       .arg(resultado.documento));
        } catch (const db::Error& e) {
            throw mensagens::FalhaBanco(
                e, QStringLiteral("%1 foi impresso, mas não ficou registrado como impresso.").arg(resultado.documento),
                resultado.documento);
        }
    }
}

void TfPrincipal::CheckBox2Click() {
    // A refused write ends the handler here: the box shows the new state, the timer keeps its own.
    ini->writeBool(kSecaoConfig, QStringLiteral("Imp"), CheckBox2->isChecked());
    if (CheckBox2->isChecked()) {
        const int esperando = impressao().naoImpressosListados();
        const bool todos = esperando <= kPoucos || prompts_->question(Icon::Warning, perguntaPendentes(esperando));
        impressao().ligarAutomatica(todos ? printing::Impressao::Pendentes::Todos
                                          : printing::Impressao::Pendentes::SoNovos);
        avisoImpressao().limparFalhas();
        Timer1->start();
    } else {
        Timer1->stop();
        // A pass under way stops once the document being printed is done.
        impressao().desligarAutomatica();
    }
}

void TfPrincipal::CheckBox1Click() {
    ini->writeBool(kSecaoConfig, QStringLiteral("ImpSelecao"), CheckBox1->isChecked());
}

void TfPrincipal::Timer1Timer() {
    printing::Impressao& i = impressao();
    if (i.passando()) return;
    PosicaoGrade posicao(DBGrid1);
    // Between documents the operator may act: untick the box, pick another row, scroll.
    i.avisos.entreDocumentos = [&posicao] {
        posicao.restaurar();
        QCoreApplication::processEvents();
        posicao.anotar();
    };
    const auto solta = qScopeGuard([&i] { i.avisos.entreDocumentos = nullptr; });
    i.Timer1Timer();
}

}  // namespace app
