#pragma once

#include <QDialog>
#include <QList>
#include <functional>

#include "printing/registroimpressao.h"

class QPushButton;
class QTableWidget;

namespace app {

// "Histórico de impressão": the prints of this workstation as its log keeps them (the rotated files
// too), newest first, and the chosen one printed or previewed again. Norvo's database is not read for
// the list nor changed for it.
class HistoricoImpressao : public QDialog {
public:
    // Prints (true) or previews (false) a document of the list again.
    using Reimpressao = std::function<void(const printing::ImpressaoRegistrada& impressao, bool imprimir)>;

    HistoricoImpressao(QString pastaRegistro, Reimpressao reimprimir, QWidget* parent = nullptr);

    // Reads the log again.
    void carregar();
    const QList<printing::ImpressaoRegistrada>& impressoes() const { return impressoes_; }
    // The print of the selected row; null when none is selected.
    const printing::ImpressaoRegistrada* selecionada() const;

    QTableWidget* grade = nullptr;
    QPushButton* Visualizar = nullptr;
    QPushButton* Reimprimir = nullptr;
    QPushButton* Fechar = nullptr;

private:
    void repetir(bool imprimir);
    void habilitar();

    QString pastaRegistro_;
    Reimpressao reimprimir_;
    QList<printing::ImpressaoRegistrada> impressoes_;
};

}  // namespace app
