// `vestrel --pdf <tipo> <id> <arquivo.pdf>`: one document printed into a PDF with no window and no
// display, as a template author or an archiving script runs it.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "apoiobanco.h"
#include "app/impressaopdf.h"
#include "registro/registro.h"
#include "processoteste.h"
#include "testdatabase.h"

namespace {

// The built program (its templates beside it), with home, configuration and state folders of the
// test's own, no display and no platform named.
class LinhaPdf : public testing::Test {
protected:
    // Each test starts from a fresh database and an ini that names it. The password is what the
    // tests later check never reaches standard error. The [Config] entry gives NF a model, and the
    // no_model_in_the_settings case expects OR to find none under this same file.
    void SetUp() override {
        ASSERT_TRUE(raiz_.isValid());
        escreverIni("[FB]\r\nDatabase=" + banco_.toUtf8() +
                    "\r\nUser=SYSDBA\r\nPassword=senha-da-loja\r\n[Config]\r\nZR_MOD_Pedido=Grande\r\n");
    }

    // Runs the built program as a child process and returns its exit code, standard output and
    // standard error. `--config` is always appended, so any call reads the test's ini.
    // VESTREL_CONFIG is removed so the environment cannot point elsewhere. The display variables
    // are removed so a run that needs a window fails here.
    Execucao rodar(QStringList argumentos) {
        argumentos << QStringLiteral("--config") << ini();
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        for (const char* nome : {"VESTREL_CONFIG", "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            ambiente.remove(QString::fromLatin1(nome));
        // HOME and the XDG folders live under raiz_, so the run touches nothing of the user's.
        // impressoes() reads the log from raiz_/state/vestrel/vestrel.log.
        ambiente.insert(QStringLiteral("HOME"), raiz_.filePath(QStringLiteral("home")));
        ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz_.filePath(QStringLiteral("config")));
        ambiente.insert(QStringLiteral("XDG_STATE_HOME"), raiz_.filePath(QStringLiteral("state")));
        // A fixed locale keeps the run independent of the machine it runs on.
        ambiente.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(VESTREL_PROGRAMA), argumentos);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void.
        EXPECT_TRUE(p.waitForFinished(120000)) << "vestrel did not end";
        // A crash maps to -1, so an abnormal end can never pass as exit code 0.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    }
    QString ini() const { return raiz_.filePath(QStringLiteral("norvo.ini")); }
    void escreverIni(const QByteArray& conteudo) {
        QFile f(ini());
        // A fatal failure here returns from this helper only; the calling test still goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
    }
    QString pdf() const { return raiz_.filePath(QStringLiteral("documento.pdf")); }
    // Extracts the PDF's text with pdftotext, keeping the layout and writing to stdout. If the
    // tool fails, the result is empty and every `contains` check on it fails.
    static QString texto(const QString& arquivo) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Reads the print status of one tb_nfvenda row straight from the database. Tests check it
    // before and after a run to show `--pdf` leaves it unchanged.
    int statusimp(qint64 id) {
        return testsupport::statusimp({banco_, QStringLiteral("SYSDBA"), QStringLiteral("x"), {}}, "tb_nfvenda",
                                      "id_nfvenda", id);
    }
    // Keeps only the log records of type "impressao", in the order the log holds them.
    QList<registro::Registro> impressoes() const {
        QList<registro::Registro> lista;
        for (const registro::Registro& r :
             registro::lerArquivo(raiz_.filePath(QStringLiteral("state/vestrel/vestrel.log"))))
            if (r.tipo == QLatin1String("impressao")) lista.append(r);
        return lista;
    }

    // raiz_ is declared before banco_, so the folder exists before the database helper runs. Each
    // test gets its own of both.
    QTemporaryDir raiz_;
    QString banco_ = testsupport::freshNorvoDatabase();
};

TEST_F(LinhaPdf, PrintsTheDocumentIntoAPdfWithoutADisplayAndWritesNoStatus) {
    ASSERT_EQ(statusimp(129), 0);
    const Execucao e = rodar({QStringLiteral("--pdf"), QStringLiteral("NF"), QStringLiteral("129"), pdf()});
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    // The document is asked for by id 129, but the message and the page show its number, 5129.
    EXPECT_TRUE(e.saida.contains(QStringLiteral("NF 5129 gravado em %1").arg(pdf()))) << e.saida.toStdString();
    const QString t = texto(pdf());
    EXPECT_TRUE(t.contains(QStringLiteral("5129"))) << t.toStdString();
    // Its items, 99,80 and 18,90, and their total.
    EXPECT_TRUE(t.contains(QStringLiteral("118,70"))) << t.toStdString();
    EXPECT_EQ(statusimp(129), 0);
    // The log tells it apart from the window's prints.
    const QList<registro::Registro> r = impressoes();
    // Exactly one print record, so one command run writes no duplicate entry.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].valor(QStringLiteral("origem")), QStringLiteral("comando"));
    EXPECT_EQ(r[0].valor(QStringLiteral("destino")), pdf());
    EXPECT_EQ(r[0].valor(QStringLiteral("resultado")), QStringLiteral("impresso"));
    // The ini's password must not leak into the diagnostics.
    EXPECT_FALSE(e.erros.contains(QStringLiteral("senha-da-loja")));
}

// Copies the shipped template with its "TOTAL:" label changed, so the PDF's text shows which
// template printed it.
TEST_F(LinhaPdf, TemplateReplacesTheOneTheSettingsChoose) {
    QFile original(QStringLiteral(VESTREL_REL_DIR "/nfSaidaGrande.fr3"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray conteudo = original.readAll();
    // Without this check, a template lacking the label would make the replace a no-op and the test
    // prove nothing.
    ASSERT_TRUE(conteudo.contains("Text=\"TOTAL:\""));
    conteudo.replace("Text=\"TOTAL:\"", "Text=\"TOTAL DO MODELO EM TESTE:\"");
    const QString modelo = raiz_.filePath(QStringLiteral("emteste.fr3"));
    QFile copia(modelo);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(conteudo);
    copia.close();

    // Without `--template`, the copy in raiz_ is ignored and the settings' model prints. The
    // lowercase "nf" is accepted as a kind.
    ASSERT_EQ(rodar({QStringLiteral("--pdf"), QStringLiteral("nf"), QStringLiteral("129"), pdf()}).codigo, 0);
    EXPECT_FALSE(texto(pdf()).contains(QStringLiteral("TOTAL DO MODELO EM TESTE:")));
    // With no model in the settings at all.
    escreverIni("[FB]\r\nDatabase=" + banco_.toUtf8() + "\r\n");
    // The ini now has no [Config], so only `--template` can supply the model.
    const Execucao e = rodar({QStringLiteral("--pdf"), QStringLiteral("NF"), QStringLiteral("129"), pdf(),
                              QStringLiteral("--template"), modelo});
    ASSERT_EQ(e.codigo, 0) << e.erros.toStdString();
    const QString t = texto(pdf());
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL DO MODELO EM TESTE:"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("118,70")));
}

// One failing invocation: its arguments, an optional ini, the expected exit code, and a fragment
// expected in standard error.
struct CasoFalha {
    const char* nome;
    QStringList argumentos;  // {arquivo} stands for a writable PDF path, {lixo} for a file that is no template
    QByteArray config;       // empty: the usual one
    // One of the app::kPdf… exit codes.
    int codigo;
    const char* mensagem;  // in standard error
};

// Reuses LinhaPdf's isolated environment for each parameter.
class FalhaPdf : public LinhaPdf, public testing::WithParamInterface<CasoFalha> {};

TEST_P(FalhaPdf, SaysWhyOnStandardErrorAndEndsWithItsStatus) {
    const CasoFalha& c = GetParam();
    // An empty config keeps the ini written by SetUp.
    if (!c.config.isEmpty()) escreverIni(c.config);
    // The junk template is written for every case, whether or not its arguments use it.
    const QString lixo = raiz_.filePath(QStringLiteral("lixo.fr3"));
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("isto não é um modelo");
    f.close();
    QStringList argumentos;
    // Replaces each placeholder with the real path; any other argument passes through unchanged.
    for (const QString& a : c.argumentos)
        argumentos << (a == QLatin1String("{arquivo}") ? pdf() : a == QLatin1String("{lixo}") ? lixo : a);
    const Execucao e = rodar(argumentos);
    EXPECT_EQ(e.codigo, c.codigo) << e.erros.toStdString();
    // Every failure message carries the program's prefix, and nothing goes to standard output.
    EXPECT_TRUE(e.erros.startsWith(QStringLiteral("vestrel: "))) << e.erros.toStdString();
    EXPECT_TRUE(e.erros.contains(QString::fromUtf8(c.mensagem))) << e.erros.toStdString();
    EXPECT_TRUE(e.saida.isEmpty()) << e.saida.toStdString();
    // Even a run that got as far as the output path must leave no PDF behind. In pdf_not_writable
    // the path lies elsewhere, so there the check holds trivially.
    EXPECT_FALSE(QFile::exists(pdf())) << "no PDF is left behind";
    EXPECT_FALSE(e.erros.contains(QStringLiteral("senha-da-loja")));
}

// Builds an argument list that always starts with `--pdf`.
QStringList args(std::initializer_list<const char*> a) {
    QStringList l{QStringLiteral("--pdf")};
    for (const char* s : a) l << QString::fromUtf8(s);
    return l;
}

// The name lambda turns each case's nome into its test name, so gtest requires these names to be
// unique identifiers.
INSTANTIATE_TEST_SUITE_P(
    Casos, FalhaPdf,
    testing::Values(CasoFalha{"unknown_kind",
                              args({"XX", "129", "{arquivo}"}),
                              {},
                              app::kPdfUsoErrado,
                              "tipo de documento desconhecido: 'XX' (use OR (Condicional), GR (Pedido), NF)"},
                    CasoFalha{"id_not_a_number",
                              args({"NF", "5129a", "{arquivo}"}),
                              {},
                              app::kPdfUsoErrado,
                              "identificador de documento inválido: '5129a'"},
                    CasoFalha{"file_missing",
                              args({"NF", "129"}),
                              {},
                              app::kPdfUsoErrado,
                              "--pdf leva o tipo, o identificador e o arquivo"},
                    CasoFalha{"unknown_document",
                              args({"NF", "999999", "{arquivo}"}),
                              {},
                              app::kPdfSemDocumento,
                              "Documento não encontrado no banco de dados: tipo NF, identificador 999999."},
                    CasoFalha{"wrong_kind_for_the_id",
                              args({"OR", "128", "{arquivo}"}),
                              {},
                              app::kPdfSemDocumento,
                              "tipo OR, identificador 128"},
                    CasoFalha{"template_missing",
                              args({"NF", "129", "{arquivo}", "--template", "/nao/existe.fr3"}),
                              {},
                              app::kPdfModeloInvalido,
                              "não foi possível ler o modelo /nao/existe.fr3: o arquivo não existe"},
                    CasoFalha{"template_not_a_template",
                              args({"NF", "129", "{arquivo}", "--template", "{lixo}"}),
                              {},
                              app::kPdfModeloInvalido,
                              "lixo.fr3"},
                    CasoFalha{"no_model_in_the_settings",
                              args({"OR", "129", "{arquivo}"}),
                              {},
                              app::kPdfModeloInvalido,
                              "nenhum modelo de impressão"},
                    CasoFalha{"pdf_not_writable",
                              args({"NF", "129", "/nao/existe/documento.pdf"}),
                              {},
                              app::kPdfArquivoInvalido,
                              "não foi possível gravar /nao/existe/documento.pdf"},
                    CasoFalha{"no_database", args({"NF", "129", "{arquivo}"}),
                              "[FB]\r\nDatabase=/nao/existe/NORVO.FDB\r\nPassword=senha-da-loja\r\n[Config]\r\n"
                              "ZR_MOD_Pedido=Grande\r\n",
                              app::kPdfSemConexao, "/nao/existe/NORVO.FDB"}),
    [](const testing::TestParamInfo<CasoFalha>& tc) { return std::string(tc.param.nome); });

// Each option is followed by a space in the help, and every help line fits in 79 characters.
TEST_F(LinhaPdf, HelpNamesTheOptionsAndTheKinds) {
    const Execucao e = rodar({QStringLiteral("--help")});
    EXPECT_EQ(e.codigo, 0);
    for (const char* opcao :
         {"--pdf <tipo> <id> <arquivo.pdf> ", "--template <arquivo.fr3> ", "OR (Condicional), GR (Pedido), NF"})
        EXPECT_TRUE(e.saida.contains(QString::fromUtf8(opcao))) << opcao << "\n" << e.saida.toStdString();
    // The output is split on newlines only, so a trailing newline yields an empty last line, which
    // passes.
    for (const QString& linha : e.saida.split(u'\n')) EXPECT_LE(linha.size(), 79) << linha.toStdString();
}

}  // namespace
