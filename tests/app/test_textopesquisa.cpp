// Search texts pasted into "Pesquisa" that no client name can contain: too long for any column, or
// holding characters that the database's WIN1252 columns lack. The list comes back empty, without an
// error and without the search being sent as something else.
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "app/radiogroup.h"
#include "db/dataset.h"
#include "janelateste.h"

namespace {

struct TextoLongo {
    const char* nome;
    QString texto;
};

void PrintTo(const TextoLongo& c, std::ostream* os) {
    *os << c.nome;
}

class TextoPesquisa : public JanelaTeste, public testing::WithParamInterface<TextoLongo> {};

TEST_P(TextoPesquisa, ByClientListsNothingWithoutAnError) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    QTest::mouseClick(controle<app::RadioGroup>(w, "RadioGroup1")->button(1), Qt::LeftButton);  // "Cliente"
    controle<QLineEdit>(w, "edtpesquisa")->setText(GetParam().texto);
    ASSERT_EQ(controle<QLineEdit>(w, "edtpesquisa")->text(), GetParam().texto);  // the box holds all of it
    QTest::mouseClick(controle<QToolButton>(w, "SpeedButton3"), Qt::LeftButton);

    EXPECT_TRUE(prompts_.entries().isEmpty()) << prompts_.entries().value(0).text.left(300).toStdString();
    EXPECT_TRUE(listaDaGrade(w, "DBGrid1")->isOpen());
    EXPECT_TRUE(idsListados().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Textos, TextoPesquisa,
                         testing::Values(TextoLongo{"Ascii8192", QString(8192, QLatin1Char('a'))},
                                         TextoLongo{"Ascii32767", QString(32767, QLatin1Char('a'))},
                                         TextoLongo{"Euro21846", QString(21846, QChar(0x20AC))},
                                         TextoLongo{"Emoji", QStringLiteral("Jo\U0001F600o")},
                                         TextoLongo{"Cjk", QStringLiteral("\u738B")}),
                         [](const testing::TestParamInfo<TextoLongo>& c) { return std::string(c.param.nome); });

}  // namespace
