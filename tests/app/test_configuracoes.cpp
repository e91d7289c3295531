// "Ferramentas" / "Configurações": the dialog opened from the window, modally, fresh each time, and what
// it saves reaching the next print.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "janelateste.h"
#include "permissionbits.h"
#include "printing/saidarelatorio.h"
#include "report/report.h"
#include "settings/ufrmconfig.h"

namespace {

struct SaidaConfiguracoes : printing::SaidaRelatorio {
    void visualizar(report::Report& r) override { arquivos.append(QFileInfo(r.fileName()).fileName()); }
    printing::Envio imprimir(report::Report& r) override {
        arquivos.append(QFileInfo(r.fileName()).fileName());
        return {};
    }
    QStringList arquivos;
};

class Configuracoes : public JanelaTeste {
protected:
    Configuracoes() { saida_ = &saida; }

    // Opens the dialog from the menu and runs `acao` on it while it waits, modal, for the operator.
    // Returns when the dialog has closed; one that `acao` leaves open is closed with Esc.
    void comODialogo(const std::function<void(settings::TfrmConfig&)>& acao) {
        bool visto = false;
        QTimer espera;
        espera.setInterval(10);
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto* d = qobject_cast<settings::TfrmConfig*>(QApplication::activeModalWidget());
            if (!d || visto) return;
            visto = true;
            EXPECT_EQ(janela().findChildren<settings::TfrmConfig*>(), QList<settings::TfrmConfig*>{d});
            EXPECT_TRUE(d->isModal());
            acao(*d);
            if (d->isVisible()) QTest::keyClick(d, Qt::Key_Escape);
        });
        espera.start();
        controle<QAction>(janela(), "Configuraes1")->trigger();
        EXPECT_TRUE(visto);
        EXPECT_EQ(janela().findChild<settings::TfrmConfig*>(), nullptr) << "the dialog is released when it closes";
    }

    QString visualizar() {
        saida.arquivos.clear();
        QTest::mouseClick(controle<QToolButton>(janela(), "SpeedButton1"), Qt::LeftButton);
        return saida.arquivos.value(0);
    }

    static void escolher(QComboBox* lista, const QString& item) { lista->setCurrentIndex(lista->findText(item)); }

    SaidaConfiguracoes saida;
};

TEST_F(Configuracoes, WhatTheDialogSavesChoosesTheNextPrintsTemplate) {
    escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\n");
    abrir();
    EXPECT_EQ(visualizar(), QStringLiteral("nfSaidaGrande.fr3"));

    comODialogo([](settings::TfrmConfig& d) {
        EXPECT_EQ(d.cpedido->currentText(), QStringLiteral("Grande"));  // an item of its own, after the offered ones
        escolher(d.cpedido, QStringLiteral("1/4"));
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(visualizar(), QStringLiteral("nfsaida14.fr3"));

    // A fresh dialog shows what is stored now.
    comODialogo([](settings::TfrmConfig& d) {
        EXPECT_EQ(d.cpedido->currentText(), QStringLiteral("1/4"));
        escolher(d.cduplica, QStringLiteral("Sim"));
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(visualizar(), QStringLiteral("nfsaida142.fr3"));

    // Esc keeps what was stored.
    comODialogo([](settings::TfrmConfig& d) {
        EXPECT_EQ(d.cduplica->currentText(), QStringLiteral("Sim"));
        escolher(d.cpedido, QStringLiteral("PDV"));
        QTest::keyClick(d.cpedido, Qt::Key_Escape);
    });
    EXPECT_EQ(visualizar(), QStringLiteral("nfsaida142.fr3"));
    // The main window's keys stay its own: Esc in the dialog asked nothing.
    EXPECT_TRUE(prompts_.entries().isEmpty()) << prompts_.messages().join(u'\n').toStdString();
}

// A model the print accepts from the file but the dialog does not offer stays through a "Salvar" that
// changed only a margin, and so do the contract and duplicate-page letters: the next print still uses them.
TEST_F(Configuracoes, ChangingAMarginKeepsWhatTheListsDoNotOffer) {
    escreverIni(iniPadrao() +
                "[Config]\r\nZR_MOD_Pedido=Grande\r\nZR_MOD_TEL_CONT=S\r\nZR_DUPLICA_PAGINA_PEDIDO=S\r\n");
    abrir();
    EXPECT_EQ(visualizar(), QStringLiteral("nfSaidadurpelDuplo2contrato.fr3"));
    comODialogo([](settings::TfrmConfig& d) {
        d.margemEsquerda->setText(QStringLiteral("12"));
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("leftmargin")), QStringLiteral("12"));
    EXPECT_EQ(visualizar(), QStringLiteral("nfSaidadurpelDuplo2contrato.fr3"));
    escreverIni(iniPadrao() + "[Config]\r\nZR_MOD_Pedido=Grande\r\nZR_MOD_TEL_CONT=N\r\n");
    EXPECT_EQ(visualizar(), QStringLiteral("nfSaidaGrande.fr3"));
    comODialogo([](settings::TfrmConfig& d) {
        d.margemEsquerda->setText(QStringLiteral("13"));
        QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
    });
    EXPECT_EQ(visualizar(), QStringLiteral("nfSaidaGrande.fr3"));
}

// The window's error handling shows the refusal; the dialog stays open for another try or for Esc.
TEST_F(Configuracoes, ARefusedSaveIsShownAndTheDialogStaysOpen) {
    escreverIni(iniPadrao());
    abrir();
    const QByteArray arquivo = QFile::encodeName(caminhoIni()), pasta = QFile::encodeName(pasta_.path());
    ASSERT_EQ(::chmod(arquivo.constData(), 0444), 0);
    ASSERT_EQ(::chmod(pasta.constData(), 0555), 0);
    comODialogo([&](settings::TfrmConfig& d) {
        escolher(d.cpedido, QStringLiteral("Ag"));
        {
            testsupport::PermissionBitsHold comoOperador;
            QTest::mouseClick(d.SpeedButton1, Qt::LeftButton);
        }
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(prompts_.messages(),
                  QStringList{QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(caminhoIni())});
    });
    ::chmod(pasta.constData(), 0700);
    EXPECT_EQ(lerIni(QStringLiteral("Config"), QStringLiteral("ZR_MOD_Pedido")), QStringLiteral("<missing>"));
}

}  // namespace
