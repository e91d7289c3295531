// The window's key preview: every key press is offered once to the window's handler, before the
// control it was sent to, whatever Qt does with it afterwards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "app/keypreview.h"

namespace {

// A control that notes every key press it receives and accepts it or leaves it to its parent.
class Controle : public QWidget {
public:
    Controle(const QString& nome, QStringList& recebidas, QWidget* parent = nullptr)
        : QWidget(parent), recebidas_(recebidas) {
        setObjectName(nome);
    }
    bool aceita = false;
    // Runs inside the control's own handling of a key, before it accepts or ignores it.
    std::function<void(QKeyEvent*)> aoReceber;

protected:
    void keyPressEvent(QKeyEvent* e) override {
        recebidas_.append(objectName() + QLatin1Char(':') + e->text());
        if (aoReceber) aoReceber(e);
        e->setAccepted(aceita);
    }

private:
    QStringList& recebidas_;
};

// A window with a panel holding two controls, and what the preview and the controls saw.
class PreviaTeclas : public testing::Test {
protected:
    PreviaTeclas() {
        painel.setParent(&janela);
        caixa.setParent(&painel);
        outra.setParent(&painel);
    }

    void ligarPrevia(bool engolir = false) {
        previa_ = std::make_unique<app::KeyPreview>(&janela, [this, engolir](QWidget* receptor, QKeyEvent* e) {
            previstas.append(receptor->objectName() + QLatin1Char(':') + e->text());
            return engolir;
        });
    }

    QStringList recebidas;
    QStringList previstas;
    Controle janela{QStringLiteral("janela"), recebidas};
    Controle painel{QStringLiteral("painel"), recebidas};
    Controle caixa{QStringLiteral("caixa"), recebidas};
    Controle outra{QStringLiteral("outra"), recebidas};
    std::unique_ptr<app::KeyPreview> previa_;
};

std::string lista(const QStringList& l) {
    return l.join(QLatin1Char(' ')).toStdString();
}

QKeyEvent tecla(char c) {
    return QKeyEvent(QEvent::KeyPress, Qt::Key_A + (c - 'a'), Qt::NoModifier, QString(QLatin1Char(c)));
}

TEST_F(PreviaTeclas, ANewKeyBornWhereAnEndedOneLivedIsPreviewedAtTheParentToo) {
    ligarPrevia();
    caixa.aceita = true;
    painel.aceita = true;
    // Two key events in turn at one address, as the stack often gives them: the first ends at the box,
    // the second is sent to the box's parent.
    alignas(QKeyEvent) std::byte memoria[sizeof(QKeyEvent)];
    auto* primeira = new (memoria) QKeyEvent(tecla('a'));
    QApplication::sendEvent(&caixa, primeira);
    primeira->~QKeyEvent();
    auto* segunda = new (memoria) QKeyEvent(tecla('b'));
    QApplication::sendEvent(&painel, segunda);
    segunda->~QKeyEvent();

    EXPECT_EQ(lista(previstas), "caixa:a painel:b");
    EXPECT_EQ(lista(recebidas), "caixa:a painel:b");
}

TEST_F(PreviaTeclas, AKeySentWhileAnotherClimbsToItsParentsLeavesTheFirstOnePreviewedOnce) {
    ligarPrevia();
    // The box hands a key of its own to its sibling, then leaves the one it got to its parents.
    caixa.aoReceber = [this](QKeyEvent* e) {
        if (e->text() != QLatin1String("a")) return;
        QKeyEvent interna = tecla('b');
        QApplication::sendEvent(&outra, &interna);
    };
    QKeyEvent e = tecla('a');
    QApplication::sendEvent(&caixa, &e);

    EXPECT_EQ(lista(previstas), "caixa:a outra:b");
    EXPECT_EQ(lista(recebidas), "caixa:a outra:b painel:b janela:b painel:a janela:a");
}

struct CasoEntrega {
    const char* nome;
    bool caixaAceita;
    bool painelAceita;
};

class EntregaComPrevia : public PreviaTeclas, public testing::WithParamInterface<CasoEntrega> {};

// The preview sees the key once and changes nothing about where it goes and how it ends.
TEST_P(EntregaComPrevia, IsTheDeliveryWithoutIt) {
    caixa.aceita = GetParam().caixaAceita;
    painel.aceita = GetParam().painelAceita;
    QKeyEvent semPrevia = tecla('a');
    QApplication::sendEvent(&caixa, &semPrevia);
    const QStringList esperadas = recebidas;
    recebidas.clear();

    ligarPrevia();
    QKeyEvent comPrevia = tecla('a');
    QApplication::sendEvent(&caixa, &comPrevia);
    EXPECT_EQ(lista(previstas), "caixa:a");
    EXPECT_EQ(lista(recebidas), lista(esperadas));
    EXPECT_EQ(comPrevia.isAccepted(), semPrevia.isAccepted());
}

INSTANTIATE_TEST_SUITE_P(Previa, EntregaComPrevia,
                         testing::Values(CasoEntrega{"TakenByTheBox", true, false},
                                         CasoEntrega{"TakenByThePanel", false, true},
                                         CasoEntrega{"TakenByNobody", false, false}),
                         [](const testing::TestParamInfo<CasoEntrega>& caso) { return std::string(caso.param.nome); });

TEST_F(PreviaTeclas, ASwallowedKeyReachesNoControl) {
    ligarPrevia(true);
    QKeyEvent e = tecla('a');
    QApplication::sendEvent(&caixa, &e);
    EXPECT_EQ(lista(previstas), "caixa:a");
    EXPECT_EQ(lista(recebidas), "");
}

TEST_F(PreviaTeclas, KeysOfAnotherWindowAreNotPreviewed) {
    ligarPrevia();
    QStringList delas;
    Controle alheia(QStringLiteral("alheia"), delas);
    QKeyEvent e = tecla('a');
    QApplication::sendEvent(&alheia, &e);
    EXPECT_EQ(lista(previstas), "");
    EXPECT_EQ(lista(delas), "alheia:a");
}

}  // namespace
