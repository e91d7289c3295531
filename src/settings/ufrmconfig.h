#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace db {
class IniFile;
}

namespace settings {

// Runs a handler so that no failure crosses the event loop: the main window's error guard, which shows
// the error's text in a message box.
using Guarda = std::function<void(const std::function<void()>& manipulador)>;

// The settings dialog "Configurações": the report models, the print options and the dot-matrix page of
// section Config. It loads its controls from the settings file when it is created, and "Salvar" writes,
// in a fixed order, the keys whose controls now show something other than what was read then; every
// other key keeps what the file holds, including a value none of a list's items names, which the list
// shows as an item of its own. Esc and the close box write nothing; Enter does nothing at all (no button
// is the default, and "Salvar" never takes the keyboard focus).
class TfrmConfig : public QDialog {
    Q_OBJECT

public:
    // `ini` and `guarda` must outlive the dialog.
    TfrmConfig(db::IniFile& ini, Guarda guarda, QWidget* parent = nullptr);

    void FormCreate();
    void CriarAbasConfiguracao();
    // "Salvar": writes every key whose control changed, then closes. A refused write ends it at that key,
    // the dialog open.
    void SpeedButton1Click();
    // The dialog sees every key before the focused control: Esc closes it. True when the key was taken.
    bool FormKeyPress(QChar key);

    // From its design.
    QLabel* Label1 = nullptr;  // "Modelo Pedido"
    QLabel* Label2 = nullptr;  // "Modelo Orçamento"
    QLabel* Label3 = nullptr;  // "Margem Esquerda"
    QLabel* Label4 = nullptr;  // "Margem Direita"
    QLabel* Label5 = nullptr;  // "Duplica Página"
    QLabel* Label6 = nullptr;  // "Modelo de Contrato"
    QLabel* Label7 = nullptr;  // "Mostrar Total da Nota"
    QLabel* Label8 = nullptr;  // "Apenas Total com Juros"
    QComboBox* cpedido = nullptr;
    QComboBox* corcamento = nullptr;
    QComboBox* cduplica = nullptr;
    QComboBox* ccontrato = nullptr;
    QComboBox* ctotalnota = nullptr;
    QComboBox* ctotaljuros = nullptr;
    QLineEdit* margemEsquerda = nullptr;
    QLineEdit* margemDireita = nullptr;
    QToolButton* SpeedButton1 = nullptr;  // "Salvar"

    // Built when it opens.
    QTabWidget* PageControlConfig = nullptr;
    QWidget* TabGeral = nullptr;
    QWidget* TabMatricial = nullptr;
    QLineEdit* edtMatMargemEsquerda = nullptr;
    QLineEdit* edtMatMargemDireita = nullptr;
    QLineEdit* edtMatMargemSuperior = nullptr;
    QLineEdit* edtMatMargemInferior = nullptr;
    QLineEdit* edtMatAlturaPapel = nullptr;
    QLineEdit* edtMatTamanhoFonte = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void criarControles();
    void CriarCampo(const QString& ACaption, int ALeft, int ATop, QLineEdit*& AEdit);

    db::IniFile& ini_;
    Guarda guarda_;
    // Each key as read when the dialog opened (with the default a missing edit box shows).
    std::vector<std::pair<QString, QString>> lidos_;
    bool centrado_ = false;
};

}  // namespace settings
