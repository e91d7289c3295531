// The settings dialog over a real settings file: what it shows, what "Salvar" writes, what Esc, the close
// box and Enter do, a refused write, and the layout as placed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <memory>
#include <stdexcept>
#include <string>

#include "db/inifile.h"
#include "permissionbits.h"
#include "settings/ufrmconfig.h"

namespace {

class Dialogo : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasta_.isValid()); }

    QString caminho() const { return QDir(pasta_.path()).filePath(QStringLiteral("norvo.ini")); }
    void escrever(const std::string& bytes) {
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes.data(), qint64(bytes.size()));
    }
    // Bytes as a std::string, so a failure shows where they differ.
    std::string conteudo() const {
        QFile f(caminho());
        if (!f.open(QIODevice::ReadOnly)) return "<no file>";
        return f.readAll().toStdString();
    }

    // The dialog as the menu opens it, shown and active; its failures land in `erros_`.
    settings::TfrmConfig& abrir() {
        ini_ = std::make_unique<db::IniFile>(caminho());
        dialogo_ = std::make_unique<settings::TfrmConfig>(*ini_, [this](const std::function<void()>& manipulador) {
            try {
                manipulador();
            } catch (const std::exception& e) {
                erros_.append(QString::fromUtf8(e.what()));
            }
        });
        dialogo_->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialogo_.get()));
        dialogo_->activateWindow();
        (void)QTest::qWaitForWindowActive(dialogo_.get(), 1000);
        return *dialogo_;
    }

    void salvar() { QTest::mouseClick(dialogo_->SpeedButton1, Qt::LeftButton); }

    QTemporaryDir pasta_;
    std::unique_ptr<db::IniFile> ini_;
    std::unique_ptr<settings::TfrmConfig> dialogo_;
    QStringList erros_;
};

// ---- Loading and saving ---------------------------------------------------------------------------------

TEST_F(Dialogo, WithoutASettingsFileShowsTheDefaultsAndSalvarWritesOnlyWhatChanged) {
    settings::TfrmConfig& d = abrir();
    for (QComboBox* c : {d.cpedido, d.corcamento, d.cduplica, d.ccontrato, d.ctotalnota, d.ctotaljuros}) {
        EXPECT_EQ(c->currentIndex(), -1) << c->objectName().toStdString();
        EXPECT_EQ(c->currentText(), QString()) << c->objectName().toStdString();
    }
    EXPECT_EQ(d.margemEsquerda->text(), QStringLiteral("10"));
    EXPECT_EQ(d.margemDireita->text(), QStringLiteral("10"));
    const QStringList matricial{d.edtMatMargemEsquerda->text(), d.edtMatMargemDireita->text(),
                                d.edtMatMargemSuperior->text(), d.edtMatMargemInferior->text(),
                                d.edtMatAlturaPapel->text(),    d.edtMatTamanhoFonte->text()};
    EXPECT_EQ(matricial, (QStringList{"4", "5", "5", "10", "150", "9"}));
    EXPECT_FALSE(QFile::exists(caminho())) << "opening must not create the file";

    d.cpedido->setCurrentIndex(d.cpedido->findText(QStringLiteral("PDV")));
    d.edtMatTamanhoFonte->setText(QStringLiteral("10"));
    salvar();
    EXPECT_EQ(conteudo(), "[Config]\nZR_MOD_Pedido=PDV\nMAT_FONT_SIZE=10\n");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(erros_.isEmpty());
}

// Nothing changed, nothing written: not even a file to hold the defaults the dialog shows.
TEST_F(Dialogo, SalvarWithNothingChangedCreatesNoFile) {
    settings::TfrmConfig& d = abrir();
    salvar();
    EXPECT_FALSE(QFile::exists(caminho()));
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(erros_.isEmpty());
}

struct CasoChave {
    const char* nome;
    const char* chave;
    const char* salvo;   // the line's value in the file
    const char* objeto;  // the control's name
    const char* mostrado;
    const char* gravado;  // the value after "Salvar"
};

void PrintTo(const CasoChave& c, std::ostream* os) {
    *os << c.nome;
}

class ChaveSalva : public Dialogo, public testing::WithParamInterface<CasoChave> {};

// What each stored text shows, and what a "Salvar" that changed nothing makes of it, every other line left
// as it was. A list shows a stored text it does not offer as an item of its own, and keeps it.
TEST_P(ChaveSalva, ShowsItAndWritesBackWhatItShows) {
    const CasoChave& c = GetParam();
    escrever(std::string("[Config]\r\nImp=1\r\n") + c.chave + "=" + c.salvo + "\r\n; fim\r\n");
    settings::TfrmConfig& d = abrir();
    QWidget* controle = d.findChild<QWidget*>(QLatin1String(c.objeto));
    ASSERT_NE(controle, nullptr);
    const auto* combo = qobject_cast<QComboBox*>(controle);
    const QString mostrado = combo ? combo->currentText() : qobject_cast<QLineEdit*>(controle)->text();
    EXPECT_EQ(mostrado, QString::fromUtf8(c.mostrado));

    salvar();
    EXPECT_EQ(ini_->readString(QStringLiteral("Config"), QLatin1String(c.chave), QStringLiteral("<missing>")),
              QString::fromUtf8(c.gravado));
    const std::string arquivo = conteudo();
    EXPECT_EQ(arquivo.rfind("[Config]\r\nImp=1\r\n" + std::string(c.chave) + "=", 0), 0u) << arquivo;
}

INSTANTIATE_TEST_SUITE_P(
    Config, ChaveSalva,
    testing::Values(CasoChave{"OtherCaseSelectsTheItem", "ZR_DUPLICA_PAGINA_PEDIDO", "sim", "cduplica", "Sim", "Sim"},
                    CasoChave{"AccentedOtherCase", "ZR_MOSAPTOTAL", "N\xC3\x83O", "ctotaljuros", "N\xC3\xA3o",
                              "N\xC3\xA3o"},
                    CasoChave{"ModelInOtherCase", "ZR_MOD_Pedido", "matricial lx-350", "cpedido", "Matricial LX-350",
                              "Matricial LX-350"},
                    CasoChave{"ModelNotAmongTheItems", "ZR_MOD_Pedido", "Grande", "cpedido", "Grande", "Grande"},
                    CasoChave{"OrderModelNotAQuoteModel", "modorc", "Pequeno", "corcamento", "Pequeno", "Pequeno"},
                    CasoChave{"QuoteModel", "modorc", "1/4", "corcamento", "1/4", "1/4"},
                    CasoChave{"ContractLetterS", "ZR_MOD_TEL_CONT", "S", "ccontrato", "S", "S"},
                    CasoChave{"EmptyMarginStaysEmpty", "leftmargin", "", "margemEsquerda", "", ""},
                    CasoChave{"MarginAsStored", "rightmargin", "7,5", "margemDireita", "7,5", "7,5"},
                    CasoChave{"NoNumberAsStored", "MAT_FONT_SIZE", "grande", "edtMatTamanhoFonte", "grande", "grande"}),
    [](const testing::TestParamInfo<CasoChave>& caso) { return std::string(caso.param.nome); });

// Only the keys whose fields changed are written, in the dialog's order: a changed key keeps its line, a new
// one comes in at the end of the section; edit boxes go as typed, blanks and all. A key the other program
// wrote while the dialog was open, in a field left alone, keeps what that program wrote.
TEST_F(Dialogo, SalvarWritesOnlyTheChangedKeys) {
    escrever(
        "[FB]\r\nDatabase=/dados/norvo.fdb\r\n\r\n[Config]\r\nImp=1\r\nmodorc=PDV\r\nZR_MOSTTOTNFF=Sim\r\n"
        "leftmargin = 10 \r\n\r\n[Outra]\r\nk=v\r\n");
    settings::TfrmConfig& d = abrir();
    d.edtMatAlturaPapel->setText(QStringLiteral(" 140,5 "));
    d.ctotalnota->setCurrentIndex(d.ctotalnota->findText(QStringLiteral("N\u00e3o")));
    d.cpedido->setCurrentIndex(d.cpedido->findText(QStringLiteral("Ag")));
    // Meanwhile the ERP rewrites the file with another quote model.
    escrever(
        "[FB]\r\nDatabase=/dados/norvo.fdb\r\n\r\n[Config]\r\nImp=1\r\nmodorc=1/4\r\nZR_MOSTTOTNFF=Sim\r\n"
        "leftmargin = 10 \r\n\r\n[Outra]\r\nk=v\r\n");
    salvar();
    EXPECT_EQ(conteudo(),
              "[FB]\r\nDatabase=/dados/norvo.fdb\r\n\r\n[Config]\r\nImp=1\r\nmodorc=1/4\r\nZR_MOSTTOTNFF=N\xE3o\r\n"
              "leftmargin = 10 \r\nZR_MOD_Pedido=Ag\r\nMAT_PAPER_HEIGHT= 140,5 \r\n\r\n[Outra]\r\nk=v\r\n");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(erros_.isEmpty());
}

// A stored value a list does not offer (one the print accepts from the file, or one typed by hand) shows
// as an extra item after the offered ones and stays stored through a "Salvar" that changed another field;
// so does a value longer than a read takes in.
struct CasoPreservado {
    const char* nome;
    const char* chave;
    std::string salvo;
    const char* objeto;
};

void PrintTo(const CasoPreservado& c, std::ostream* os) {
    *os << c.nome;
}

class ValorPreservado : public Dialogo, public testing::WithParamInterface<CasoPreservado> {};

TEST_P(ValorPreservado, SurvivesASalvarThatChangedAnotherField) {
    const CasoPreservado& c = GetParam();
    const std::string antes = "[FB]\r\nDatabase=x\r\n\r\n[Config]\r\n" + std::string(c.chave) + "=" + c.salvo +
                              "\r\nleftmargin=10\r\n\r\n[Norvo]\r\nk=v\r\n";
    escrever(antes);
    settings::TfrmConfig& d = abrir();
    QWidget* controle = d.findChild<QWidget*>(QLatin1String(c.objeto));
    ASSERT_NE(controle, nullptr);
    const QString lido = QString::fromStdString(c.salvo).left(2047);
    if (auto* combo = qobject_cast<QComboBox*>(controle)) {
        const int oferecidos = combo == d.cpedido ? 11 : combo == d.corcamento ? 6 : 2;
        ASSERT_EQ(combo->count(), oferecidos + 1);
        EXPECT_EQ(combo->currentIndex(), oferecidos);
        EXPECT_EQ(combo->currentText(), lido);
    } else {
        EXPECT_EQ(qobject_cast<QLineEdit*>(controle)->text(), lido);
    }

    d.margemEsquerda->setFocus();
    d.margemEsquerda->selectAll();
    QTest::keyClicks(d.margemEsquerda, QStringLiteral("12"));
    salvar();
    std::string esperado = antes;
    esperado.replace(esperado.find("leftmargin=10"), 13, "leftmargin=12");
    EXPECT_EQ(conteudo(), esperado);
    EXPECT_TRUE(erros_.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Config, ValorPreservado,
    testing::Values(CasoPreservado{"OrderModelTheListLacks", "ZR_MOD_Pedido", "Grande", "cpedido"},
                    CasoPreservado{"QuoteModelTheListLacks", "modorc", "Pequeno", "corcamento"},
                    CasoPreservado{"ContractLetterS", "ZR_MOD_TEL_CONT", "S", "ccontrato"},
                    CasoPreservado{"DuplicateLetterS", "ZR_DUPLICA_PAGINA_PEDIDO", "S", "cduplica"},
                    CasoPreservado{"TotalWithoutAccent", "ZR_MOSTTOTNFF", "Nao", "ctotalnota"},
                    CasoPreservado{"InterestTotalAsNumber", "ZR_MOSAPTOTAL", "1", "ctotaljuros"},
                    CasoPreservado{"ValueOf300KB", "MAT_PAPER_HEIGHT", std::string(300 * 1024, '7'),
                                   "edtMatAlturaPapel"}),
    [](const testing::TestParamInfo<CasoPreservado>& caso) { return std::string(caso.param.nome); });

// The extra item is a choice like the others: picking an offered one replaces the stored value, and
// picking it back writes nothing.
TEST_F(Dialogo, PickingAnOfferedItemReplacesAValueTheListLacks) {
    escrever("[Config]\nZR_MOD_Pedido=Grande\nZR_MOD_TEL_CONT=S\n");
    settings::TfrmConfig& d = abrir();
    d.cpedido->setCurrentIndex(d.cpedido->findText(QStringLiteral("PDV")));
    d.ccontrato->setCurrentIndex(d.ccontrato->findText(QStringLiteral("Sim")));
    d.ccontrato->setCurrentIndex(d.ccontrato->findText(QStringLiteral("S"), Qt::MatchExactly | Qt::MatchCaseSensitive));
    salvar();
    EXPECT_EQ(conteudo(), "[Config]\nZR_MOD_Pedido=PDV\nZR_MOD_TEL_CONT=S\n");
}

// ---- Leaving without saving -----------------------------------------------------------------------------

struct CasoSaida {
    const char* nome;
    void (*sair)(settings::TfrmConfig&);
};

void PrintTo(const CasoSaida& c, std::ostream* os) {
    *os << c.nome;
}

class SemSalvar : public Dialogo, public testing::WithParamInterface<CasoSaida> {};

TEST_P(SemSalvar, LeavesTheFileAsItWas) {
    const std::string antes = "[Config]\r\nZR_MOD_Pedido=PDV\r\nleftmargin=10\r\n";
    escrever(antes);
    settings::TfrmConfig& d = abrir();
    d.cpedido->setCurrentIndex(d.cpedido->findText(QStringLiteral("1/4")));
    d.cduplica->setCurrentIndex(0);
    d.margemEsquerda->setFocus();
    d.margemEsquerda->selectAll();
    QTest::keyClicks(d.margemEsquerda, QStringLiteral("25"));
    d.PageControlConfig->setCurrentWidget(d.TabMatricial);
    d.edtMatTamanhoFonte->setText(QStringLiteral("12"));
    d.edtMatTamanhoFonte->setFocus();

    GetParam().sair(d);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(conteudo(), antes);
    EXPECT_TRUE(erros_.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Dialogo, SemSalvar,
    testing::Values(CasoSaida{"Esc", [](settings::TfrmConfig& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); }},
                    CasoSaida{"EscInAList",
                              [](settings::TfrmConfig& d) {
                                  d.PageControlConfig->setCurrentWidget(d.TabGeral);
                                  d.cduplica->setFocus();
                                  QTest::keyClick(d.cduplica, Qt::Key_Escape);
                              }},
                    // The close box: the window system asks the window to close.
                    CasoSaida{"CloseBox", [](settings::TfrmConfig& d) { d.windowHandle()->close(); }}),
    [](const testing::TestParamInfo<CasoSaida>& caso) { return std::string(caso.param.nome); });

// No button is the default: Enter in an edit box or a list neither saves nor closes.
TEST_F(Dialogo, EnterNeitherSavesNorCloses) {
    escrever("[Config]\nleftmargin=10\n");
    settings::TfrmConfig& d = abrir();
    d.margemEsquerda->setFocus();
    d.margemEsquerda->setText(QStringLiteral("25"));
    for (QWidget* w : std::initializer_list<QWidget*>{d.margemEsquerda, d.cpedido, d.margemDireita}) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
    }
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(conteudo(), "[Config]\nleftmargin=10\n");
}

// A read-only settings file in a folder that takes no new file: the first write is refused, the message
// names the file, and the dialog stays open with what was typed.
TEST_F(Dialogo, ARefusedWriteStopsAtTheFirstKeyAndTheDialogStaysOpen) {
    escrever("[Config]\nZR_MOD_Pedido=PDV\n");
    const QByteArray arquivo = QFile::encodeName(caminho()), pasta = QFile::encodeName(pasta_.path());
    ASSERT_EQ(::chmod(arquivo.constData(), 0444), 0);
    ASSERT_EQ(::chmod(pasta.constData(), 0555), 0);
    settings::TfrmConfig& d = abrir();
    d.cpedido->setCurrentIndex(d.cpedido->findText(QStringLiteral("Ag")));
    {
        testsupport::PermissionBitsHold comoOperador;
        salvar();
    }
    ::chmod(pasta.constData(), 0700);

    EXPECT_EQ(erros_, QStringList{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(caminho())});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.cpedido->currentText(), QStringLiteral("Ag"));
    EXPECT_EQ(conteudo(), "[Config]\nZR_MOD_Pedido=PDV\n");
}

// ---- Layout ---------------------------------------------------------------------------------------------

// The scale the screen is expected to have (the scaled CTest run sets it with the platform's scale).
qreal escalaEsperada() {
    bool ok = false;
    const qreal escala = qEnvironmentVariable("VESTREL_EXPECTED_SCALE").toDouble(&ok);
    return ok ? escala : 1.0;
}

struct Posicao {
    const char* nome;
    const char* pai;      // the page or the dialog
    const char* legenda;  // the caption standing over it, or the button's text
    QRect geometria;      // in pixels at 96 dpi; a caption's size is its text's
};

void PrintTo(const Posicao& p, std::ostream* os) {
    *os << p.nome;
}

class Layout : public Dialogo, public testing::WithParamInterface<Posicao> {};

TEST_P(Layout, EveryControlAtItsPlace) {
    const Posicao& p = GetParam();
    settings::TfrmConfig& d = abrir();
    QWidget* w = d.findChild<QWidget*>(QLatin1String(p.nome));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->parentWidget()->objectName(), QLatin1String(p.pai));
    EXPECT_EQ(w->pos(), p.geometria.topLeft());
    if (!p.geometria.size().isEmpty()) {
        EXPECT_EQ(w->size(), p.geometria.size());
    }
    const auto* botao = qobject_cast<QToolButton*>(w);
    QString legenda = botao ? botao->text() : QString();
    for (const QLabel* l : d.findChildren<QLabel*>())
        if (l->buddy() == w) legenda = l->text();
    EXPECT_EQ(legenda, QString::fromUtf8(p.legenda));
    if (!legenda.isEmpty()) {
        EXPECT_EQ(w->accessibleName(), legenda);
    }
}

constexpr QRect campo(int x, int y) {
    return QRect(x, y, 145, 21);
}

INSTANTIATE_TEST_SUITE_P(
    Dialogo, Layout,
    testing::Values(Posicao{"PageControlConfig", "frmConfig", "", QRect(8, 8, 404, 270)},
                    Posicao{"SpeedButton1", "frmConfig", "Salvar", QRect(291, 288, 113, 49)},
                    Posicao{"Label1", "TabGeral", "", QRect(24, 16, 0, 0)},
                    Posicao{"Label2", "TabGeral", "", QRect(24, 62, 0, 0)},
                    Posicao{"Label3", "TabGeral", "", QRect(24, 112, 0, 0)},
                    Posicao{"Label4", "TabGeral", "", QRect(24, 158, 0, 0)},
                    Posicao{"Label5", "TabGeral", "", QRect(184, 14, 0, 0)},
                    Posicao{"Label6", "TabGeral", "", QRect(184, 62, 0, 0)},
                    Posicao{"Label7", "TabGeral", "", QRect(184, 112, 0, 0)},
                    Posicao{"Label8", "TabGeral", "", QRect(184, 158, 0, 0)},
                    Posicao{"cpedido", "TabGeral", "Modelo Pedido", campo(24, 35)},
                    Posicao{"corcamento", "TabGeral",
                            "Modelo Or\xC3\xA7"
                            "amento",
                            campo(24, 81)},
                    Posicao{"margemEsquerda", "TabGeral", "Margem Esquerda", campo(24, 131)},
                    Posicao{"margemDireita", "TabGeral", "Margem Direita", campo(24, 177)},
                    Posicao{"cduplica", "TabGeral", "Duplica P\xC3\xA1gina", campo(184, 35)},
                    Posicao{"ccontrato", "TabGeral", "Modelo de Contrato", campo(184, 81)},
                    Posicao{"ctotalnota", "TabGeral", "Mostrar Total da Nota", campo(184, 131)},
                    Posicao{"ctotaljuros", "TabGeral", "Apenas Total com Juros", campo(184, 177)},
                    Posicao{"edtMatMargemEsquerda", "TabMatricial", "Margem esquerda (mm)", campo(24, 42)},
                    Posicao{"edtMatMargemDireita", "TabMatricial", "Margem direita (mm)", campo(210, 42)},
                    Posicao{"edtMatMargemSuperior", "TabMatricial", "Margem superior (mm)", campo(24, 100)},
                    Posicao{"edtMatMargemInferior", "TabMatricial", "Margem inferior (mm)", campo(210, 100)},
                    Posicao{"edtMatAlturaPapel", "TabMatricial", "Altura do formul\xC3\xA1rio (mm)", campo(24, 158)},
                    Posicao{"edtMatTamanhoFonte", "TabMatricial", "Tamanho da fonte", campo(210, 158)}),
    [](const testing::TestParamInfo<Posicao>& caso) { return std::string(caso.param.nome); });

// The captions of the dot-matrix page stand 18 pixels above their boxes.
TEST_F(Dialogo, LayoutCaptionsStandOverTheirBoxes) {
    settings::TfrmConfig& d = abrir();
    for (QLabel* l : d.TabMatricial->findChildren<QLabel*>()) {
        ASSERT_NE(l->buddy(), nullptr) << l->text().toStdString();
        EXPECT_EQ(l->pos() + QPoint(0, 18), l->buddy()->pos()) << l->text().toStdString();
    }
    EXPECT_EQ(d.TabMatricial->findChildren<QLabel*>().size(), 6);
    // The captions of the general page, in the order of their names.
    QStringList textos;
    for (const QLabel* l : {d.Label1, d.Label2, d.Label3, d.Label4, d.Label5, d.Label6, d.Label7, d.Label8})
        textos << l->text();
    EXPECT_EQ(textos,
              (QStringList{"Modelo Pedido", "Modelo Orçamento", "Margem Esquerda", "Margem Direita", "Duplica Página",
                           "Modelo de Contrato", "Mostrar Total da Nota", "Apenas Total com Juros"}));
}

TEST_F(Dialogo, LayoutTheWindowAndItsLists) {
    settings::TfrmConfig& d = abrir();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Configurações"));
    EXPECT_EQ(d.size(), QSize(420, 350));
    EXPECT_EQ(d.minimumSize(), QSize(420, 350));
    EXPECT_EQ(d.maximumSize(), QSize(420, 350));
    const Qt::WindowFlags flags = d.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    for (Qt::WindowType sem :
         {Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        EXPECT_FALSE(flags.testFlag(sem)) << sem;
    const QPoint centro = QGuiApplication::primaryScreen()->availableGeometry().center();
    EXPECT_LE((d.frameGeometry().center() - centro).manhattanLength(), 1);
    EXPECT_EQ(d.font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(d.font().pointSize(), 8);
    EXPECT_EQ(d.PageControlConfig->count(), 2);
    EXPECT_EQ(d.PageControlConfig->widget(0), d.TabGeral);
    EXPECT_EQ(d.PageControlConfig->tabText(0), QStringLiteral("Geral"));
    EXPECT_EQ(d.PageControlConfig->tabText(1), QStringLiteral("Matricial LX-350"));
    EXPECT_EQ(d.SpeedButton1->focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(d.SpeedButton1->icon().isNull());

    auto itens = [](const QComboBox* c) {
        QStringList textos;
        for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
        return textos;
    };
    EXPECT_EQ(itens(d.cpedido),
              (QStringList{"Pequeno", "Pequeno 2", "Pequeno 3", "Grande Recuado", "Pedido/Parcelas", "1/4", "PDV", "Ag",
                           "Matricial", "Matricial LX-350", "Consignacao Check List"}));
    EXPECT_EQ(itens(d.corcamento),
              (QStringList{"NORMAL", "PDV", "1/4", "Matricial", "Matricial LX-350", "Consignacao Check List"}));
    for (QComboBox* c : {d.cpedido, d.corcamento, d.cduplica, d.ccontrato, d.ctotalnota, d.ctotaljuros})
        EXPECT_FALSE(c->isEditable()) << c->objectName().toStdString();
    for (QComboBox* c : {d.cduplica, d.ccontrato, d.ctotalnota, d.ctotaljuros})
        EXPECT_EQ(itens(c), (QStringList{"Sim", "Não"})) << c->objectName().toStdString();
}

// Tab walks each page in its own order, then leaves for the page control's tabs.
TEST_F(Dialogo, LayoutTabOrderOfBothPages) {
    settings::TfrmConfig& d = abrir();
    const std::pair<QWidget*, QStringList> paginas[] = {
        {d.TabGeral,
         {"ctotaljuros", "ctotalnota", "ccontrato", "cduplica", "cpedido", "corcamento", "margemEsquerda",
          "margemDireita"}},
        {d.TabMatricial,
         {"edtMatMargemEsquerda", "edtMatMargemDireita", "edtMatMargemSuperior", "edtMatMargemInferior",
          "edtMatAlturaPapel", "edtMatTamanhoFonte"}}};
    for (const auto& [pagina, ordem] : paginas) {
        d.PageControlConfig->setCurrentWidget(pagina);
        pagina->findChild<QWidget*>(ordem.first())->setFocus();
        QStringList visitados{QApplication::focusWidget()->objectName()};
        for (int i = 1; i < ordem.size() + 1; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visitados << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(visitados.mid(0, ordem.size()).join(u' ').toStdString(), ordem.join(u' ').toStdString());
        EXPECT_TRUE(qobject_cast<QTabBar*>(QApplication::focusWidget())) << visitados.last().toStdString();
    }
}

// Pixels at 96 dpi are the screen's device-independent pixels: on a screen at 150 % the dialog covers
// half as many pixels again, with the same layout. Pictures of both pages are kept to look at.
TEST_F(Dialogo, LayoutScalesWithTheScreen) {
    escrever(
        "[Config]\nZR_MOD_Pedido=Consignacao Check List\nmodorc=Matricial LX-350\nZR_DUPLICA_PAGINA_PEDIDO=N\xC3\xA3o\n"
        "ZR_MOD_TEL_CONT=N\xC3\xA3o\nZR_MOSTTOTNFF=Sim\nZR_MOSAPTOTAL=Sim\nleftmargin=7,5\nMAT_FONT_SIZE=10\n");
    settings::TfrmConfig& d = abrir();
    EXPECT_DOUBLE_EQ(d.devicePixelRatioF(), escalaEsperada());
    QDir().mkpath(QStringLiteral(VESTREL_SCREENSHOT_DIR));
    const QString sufixo = QStringLiteral("-%1.png").arg(qRound(escalaEsperada() * 100));
    for (QWidget* pagina : {d.TabGeral, d.TabMatricial}) {
        d.PageControlConfig->setCurrentWidget(pagina);
        const QPixmap foto = d.grab();
        EXPECT_EQ(foto.size(), QSize(qRound(420 * escalaEsperada()), qRound(350 * escalaEsperada())));
        EXPECT_TRUE(foto.save(QDir(QStringLiteral(VESTREL_SCREENSHOT_DIR)).filePath(pagina->objectName() + sufixo)));
    }
}

}  // namespace
