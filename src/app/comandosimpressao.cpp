// Preview, print, the printing check boxes and the automatic pass.
#include "app/tfprincipal.h"

#include <QCheckBox>
#include <QDir>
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

}  // namespace

printing::Impressao& TfPrincipal::impressao() {
    if (!impressao_) {
        if (!ini) ini = std::make_unique<db::IniFile>(QDir(pastaPrograma_).filePath(QStringLiteral("norvo.ini")));
        printing::ContextoImpressao contexto{*ini, *qryNfSaidaGrade, *dados, *fRelPadrao, tr, *saidaRelatorio_, pastaRel_,
                                             [this] { return CheckBox1->isChecked(); }};
        contexto.listasProntas = [this] { esperarListasImpressao(); };
        impressao_ = std::make_unique<printing::Impressao>(contexto);
        // The pass reports in the status bar, never in a message box that would hold the next passes
        // back until someone clicks it.
        impressao_->avisos.situacao = [this](const QString& texto) { avisoImpressao().situacao(texto); };
        impressao_->avisos.falha = [this](const printing::FalhaPassagem& f) { avisoImpressao().falha(f); };
        impressao_->avisos.superada = [this](const QString& documento) { avisoImpressao().superada(documento); };
        // Between two documents the clicks that waited run (the box unticked, a row picked), without
        // the pass running inside them.
        impressao_->avisos.proximo = [this](std::function<void()> seguir) {
            QTimer::singleShot(0, this, [this, seguir = std::move(seguir)] {
                notaPassagem_ = notaGrade();
                seguir();
            });
        };
    }
    return *impressao_;
}

AvisoImpressao& TfPrincipal::avisoImpressao() {
    if (!avisoImpressao_) avisoImpressao_ = new AvisoImpressao(this, [this] { impressao().tentarNovamente(); });
    return *avisoImpressao_;
}

// Both buttons run the dispatcher once the client list has been read afresh on the list's worker; the
// document is the one current at the click.
void TfPrincipal::SpeedButton1Click() {
    printing::Impressao& i = impressao();
    i.imprimirdocs(i.documentoAtual(), i.imprimir, {}, falhaComResultado(QStringLiteral("Nada foi visualizado.")));
}

void TfPrincipal::SpeedButton2Click() {
    // Noted first: a pass may run inside the print dialog and move the list. A failed print ends there,
    // before the status.
    const printing::DocumentoLista documento = impressao().documentoAtual();
    impressao().imprimirdocs(
        documento, true,
        [this, documento](const printing::ResultadoImpressao& resultado) {
            // Said first: the print has gone out even when recording it fails.
            avisoImpressao().situacao(printing::textoResultado(resultado));
            // Only a print that went out is recorded: a cancelled dialog, or no template to print with,
            // sent nothing.
            if (!resultado.saiu()) return;
            // A document the automatic pass had given up on is printed now.
            avisoImpressao().superada(resultado.documento);
            const QString nome = resultado.documento;
            const auto falhou = [this, nome](std::exception_ptr erro) {
                try {
                    std::rethrow_exception(erro);
                } catch (const db::RefreshError& e) {
                    mostrarFalha(std::make_exception_ptr(mensagens::FalhaBanco(
                        e, QStringLiteral("%1 foi impresso e registrado como impresso, mas a lista de documentos "
                                          "não pôde ser atualizada.")
                               .arg(nome))));
                } catch (const db::Error& e) {
                    mostrarFalha(std::make_exception_ptr(mensagens::FalhaBanco(
                        e, QStringLiteral("%1 foi impresso, mas não ficou registrado como impresso.").arg(nome),
                        nome)));
                } catch (...) {
                    mostrarFalha(std::current_exception());
                }
            };
            try {
                impressao().imprimirstatus(documento, {{}, falhou});
            } catch (...) {
                falhou(std::current_exception());
            }
        },
        falhaComResultado(QStringLiteral("Nada foi impresso, e o documento não foi registrado como impresso.")));
}

std::function<void(std::exception_ptr)> TfPrincipal::falhaComResultado(const QString& resultado) {
    return [this, resultado](std::exception_ptr erro) {
        try {
            mensagens::comResultado(resultado, [&erro] { std::rethrow_exception(erro); });
        } catch (...) {
            mostrarFalha(std::current_exception());
        }
    };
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
    // The pass waits for the database off the window's thread: between its steps the operator acts as
    // usual (unticks the box, picks a row, scrolls), and the grid keeps the operator's row and place.
    printing::Impressao& i = impressao();
    if (!i.passando()) notaPassagem_ = notaGrade();
    i.passagemAutomatica();
}

}  // namespace app
