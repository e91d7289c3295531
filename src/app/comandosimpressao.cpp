// Preview, print, the printing check boxes and the automatic pass.
#include "app/tfprincipal.h"

#include <QCheckBox>
#include <QDir>
#include <QTimer>

#include "app/chavesconfig.h"
#include "db/inifile.h"
#include "printing/impressao.h"

namespace app {

printing::Impressao& TfPrincipal::impressao() {
    if (!impressao_) {
        if (!ini) ini = std::make_unique<db::IniFile>(QDir(pastaPrograma_).filePath(QStringLiteral("norvo.ini")));
        impressao_ = std::make_unique<printing::Impressao>(
            printing::ContextoImpressao{*ini, *qryNfSaidaGrade, *dados, *fRelPadrao, tr, *saidaRelatorio_, pastaRel_,
                                        [this] { return CheckBox1->isChecked(); }});
    }
    return *impressao_;
}

void TfPrincipal::SpeedButton1Click() {
    impressao().imprimirdocs();
}

void TfPrincipal::SpeedButton2Click() {
    // Noted first: a pass may run inside the print dialog and move the list. A failed print ends here,
    // before the status.
    const printing::DocumentoLista documento = impressao().documentoAtual();
    impressao().imprimir = true;
    SpeedButton1Click();
    impressao().imprimirstatus(documento);
}

void TfPrincipal::CheckBox2Click() {
    // A refused write ends the handler here: the box shows the new state, the timer keeps its own.
    ini->writeBool(kSecaoConfig, QStringLiteral("Imp"), CheckBox2->isChecked());
    if (CheckBox2->isChecked()) {
        Timer1->start();
    } else {
        Timer1->stop();
    }
}

void TfPrincipal::CheckBox1Click() {
    ini->writeBool(kSecaoConfig, QStringLiteral("ImpSelecao"), CheckBox1->isChecked());
}

void TfPrincipal::Timer1Timer() {
    impressao().Timer1Timer();
}

}  // namespace app
