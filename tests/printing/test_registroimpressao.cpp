// Each print's record in the program's log, from the dispatcher and from the automatic pass, the history
// read back from the log (its rotated files too), and printing a document named by the caller.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "apoiobanco.h"
#include "browser/listadocumentos.h"
#include "browser/pesquisadocumentos.h"
#include "db/connection.h"
#include "db/dataset.h"
#include "db/inifile.h"
#include "db/transaction.h"
#include "firebirdserver.h"
#include "printing/dadosrelatorio.h"
#include "printing/impressao.h"
#include "printing/registroimpressao.h"
#include "printing/saidarelatorio.h"
#include "registro/registro.h"
#include "report/error.h"
#include "report/report.h"
#include "testdatabase.h"

namespace {

// Preparing a report measures text, which needs a GUI application (offscreen).
class AplicacaoGuiRegistro : public testing::Environment {
public:
    // Returns early when an application object already exists, so the environment never builds a
    // second one. The static argc and argv outlive the call because Qt keeps referring to them for
    // as long as the application lives.
    void SetUp() override {
        if (QCoreApplication::instance()) return;
        static int argc = 1;
        static char nome[] = "test_printing";
        static char* argv[] = {nome, nullptr};
        // The application is never deleted here, so it lasts for the whole test run.
        new QGuiApplication(argc, argv);
    }
};
// Registering during static initialisation lets gtest run SetUp before any test. gtest takes
// ownership of the environment object.
[[maybe_unused]] testing::Environment* const kAplicacaoGuiRegistro = testing::AddGlobalTestEnvironment(new AplicacaoGuiRegistro);

// A printer that sends, is cancelled, or fails, as the case says.
class Impressora : public printing::SaidaRelatorio {
public:
    enum class Faz { Envia, Cancela, Falha };
    // Prepares the report before counting it, so a preview goes through the same preparation as a
    // print.
    void visualizar(report::Report& r) override {
        r.prepare();
        ++visualizados;
    }
    // Records the template's file name and the document name before choosing the outcome, so
    // cancelled and failed prints appear in arquivos and nomes too. The thrown text is what the
    // failed cases look for in the record's error. "Caixa 1" is the destination that the printed
    // cases expect.
    printing::Envio imprimir(report::Report& r) override {
        r.prepare();
        arquivos.append(QFileInfo(r.fileName()).fileName());
        nomes.append(r.documentName());
        if (faz == Faz::Falha) throw report::Error(QStringLiteral("Nenhuma impressora instalada."));
        if (faz == Faz::Cancela) return {printing::Envio::Resultado::Cancelado, QString()};
        return {printing::Envio::Resultado::Enviado, QStringLiteral("Caixa 1")};
    }
    Faz faz = Faz::Envia;
    int visualizados = 0;
    QStringList arquivos;
    QStringList nomes;
};

// SetUp opens the log in its own temporary folder before anything prints, so every record lands
// there. It then connects through the virtual ligacao, opens the report's queries and the document
// list with no filters, and sets the order model to Grande.
class RegistroImpressao : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(log_.isValid());
        registro::abrir(log_.path());
        banco_.configure(ligacao());
        dados_.registrar(relatorio_);
        dados_.qryConcatClientes.open();
        dados_.qryProdutos.open();
        browser::configurarListaDocumentos(lista_);
        browser::prepararListaDocumentos(lista_, browser::montarConsultaDocumentos({}));
        lista_.open();
        config(QStringLiteral("ZR_MOD_Pedido"), QStringLiteral("Grande"));
        config(QStringLiteral("modorc"), QStringLiteral("NORMAL"));
    }
    // Closes the log that SetUp opened.
    void TearDown() override { registro::fechar(); }

    // A fresh copy of the fixture database, through the embedded engine (which takes any password).
    virtual db::ConnectionParams ligacao() {
        return {testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
    }

    // Impressao is given this same settings file, and tests change settings after it is built, so
    // each change applies from the next print.
    void config(const QString& chave, const QString& valor) {
        ini_.writeString(QStringLiteral("Config"), chave, valor);
    }
    // Reads the records back from this test's log folder; the tests treat first() as the newest
    // record.
    QList<printing::ImpressaoRegistrada> historico() { return printing::historicoImpressao(log_.path()); }
    // Opens its own connection from banco_.database() and senha_, so it also works against the
    // server subclass's database and password.
    int statusimp(const char* tabela, const char* chave, qint64 id) {
        return testsupport::statusimp({banco_.database(), QStringLiteral("SYSDBA"), senha_, {}}, tabela, chave, id);
    }

    // Declared first, so it goes last, after every attachment to it.
    std::unique_ptr<testsupport::FirebirdServer> servidor_;
    // Matches the embedded engine's password; RegistroNoServidor replaces it with the server's
    // password.
    QString senha_ = QStringLiteral("x");
    QTemporaryDir log_;
    QTemporaryDir pasta_;
    QLocale ptBR_{QLocale::Portuguese, QLocale::Brazil};
    // Declared after pasta_, because members are initialised in declaration order and the file
    // path needs the folder.
    db::IniFile ini_{pasta_.filePath(QStringLiteral("norvo.ini"))};
    db::Connection banco_;
    // Declared after banco_, and the list and report data are declared after this transaction,
    // because each one is built on the member before it.
    db::Transaction tr_{banco_, db::Transaction::Kind::ReadCommittedNoWait};
    db::DataSet lista_{tr_};
    printing::DadosRelatorio dados_{tr_};
    report::Report relatorio_;
    Impressora impressora_;
    // Declared last because it is given the members above it.
    printing::Impressao impressao_{{ini_, lista_, dados_, relatorio_, tr_, impressora_, QStringLiteral(VESTREL_REL_DIR),
                                    [] { return false; }, ptBR_}};
};

// One row for each outcome of a print the operator asks for.
struct CasoOperador {
    const char* nome;
    Impressora::Faz faz;
    const char* modelo;  // ZR_MOD_Pedido
    // The word expected in the record's result field.
    const char* resultado;
    // The destination the record should carry; only a print that was sent has one.
    const char* destino;
    const char* erro;  // in the record's error, when it failed
    bool paginas;      // the record counts pages
};

class ImpressaoDoOperador : public RegistroImpressao, public testing::WithParamInterface<CasoOperador> {};

// Takes the current document before printing, so the record can be matched to it by identifier and
// kind.
TEST_P(ImpressaoDoOperador, LeavesOneRecordWithWhatBecameOfIt) {
    const CasoOperador& c = GetParam();
    config(QStringLiteral("ZR_MOD_Pedido"), QString::fromUtf8(c.modelo));
    impressora_.faz = c.faz;
    const printing::DocumentoLista atual = impressao_.documentoAtual();
    impressao_.imprimir = true;
    // Only the failed case has error text. In that case the printer's exception passes out of
    // imprimirdocs, and a record must still be left.
    if (c.erro[0] != '\0') {
        EXPECT_THROW(impressao_.imprimirdocs(), report::Error);
    } else {
        impressao_.imprimirdocs();
    }
    const QList<printing::ImpressaoRegistrada> h = historico();
    // Exactly one record is written, whatever became of the print.
    ASSERT_EQ(h.size(), 1);
    const printing::ImpressaoRegistrada& r = h.first();
    EXPECT_EQ(r.id, atual.id.toLongLong());
    EXPECT_EQ(r.fim, atual.fim);
    EXPECT_FALSE(r.documento.isEmpty());
    EXPECT_EQ(r.origem, printing::Origem::Operador);
    EXPECT_EQ(r.resultado, QString::fromLatin1(c.resultado));
    EXPECT_EQ(r.destino, QString::fromUtf8(c.destino));
    // The record names a model exactly when the setting names one.
    EXPECT_EQ(r.modelo.isEmpty(), QByteArray(c.modelo).isEmpty());
    // Pages are counted for the printed and cancelled cases, but not for the failed or no_model
    // cases.
    EXPECT_EQ(r.paginas > 0, c.paginas) << r.paginas;
    EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.erro))) << r.erro.toStdString();
    EXPECT_EQ(r.erro.isEmpty(), c.erro[0] == '\0');
    EXPECT_TRUE(r.quando.isValid());
}

// The third lambda names each instance after the case's nome field, for example
// Resultados/ImpressaoDoOperador.LeavesOneRecordWithWhatBecameOfIt/printed.
INSTANTIATE_TEST_SUITE_P(
    Resultados, ImpressaoDoOperador,
    testing::Values(CasoOperador{"printed", Impressora::Faz::Envia, "Grande", "impresso", "Caixa 1", "", true},
                    CasoOperador{"cancelled", Impressora::Faz::Cancela, "Grande", "cancelado", "", "", true},
                    CasoOperador{"failed", Impressora::Faz::Falha, "Grande", "falha", "",
                                 "Nenhuma impressora instalada.", false},
                    CasoOperador{"no_model", Impressora::Faz::Envia, "", "sem_modelo", "", "", false}),
    [](const testing::TestParamInfo<CasoOperador>& tc) { return std::string(tc.param.nome); });

// With imprimir left false, imprimirdocs previews instead: the printer's visualizar runs once and
// the log stays empty.
TEST_F(RegistroImpressao, APreviewIsNoPrintAndLeavesNoRecord) {
    impressao_.imprimirdocs();
    EXPECT_EQ(impressora_.visualizados, 1);
    EXPECT_TRUE(historico().isEmpty());
}

struct CasoPassagem {
    const char* nome;
    Impressora::Faz faz;
    const char* resultado;
    const char* erro;
};

class ImpressaoDaPassagem : public RegistroImpressao, public testing::WithParamInterface<CasoPassagem> {};

TEST_P(ImpressaoDaPassagem, RecordsEachPrintAsTheAutomaticPasssOwn) {
    const CasoPassagem& c = GetParam();
    impressora_.faz = c.faz;
    // Every pending document is printed with the same printer behaviour, so every record must
    // share one result.
    impressao_.passagemAutomatica();
    const QList<printing::ImpressaoRegistrada> h = historico();
    // The fixture's five sales documents and one order not printed yet.
    ASSERT_EQ(h.size(), 6);
    for (const printing::ImpressaoRegistrada& r : h) {
        EXPECT_EQ(r.origem, printing::Origem::Automatica) << r.documento.toStdString();
        EXPECT_EQ(r.resultado, QString::fromLatin1(c.resultado));
        EXPECT_TRUE(r.erro.contains(QString::fromUtf8(c.erro))) << r.erro.toStdString();
    }
    // The operator's print after a pass is the operator's again.
    impressora_.faz = Impressora::Faz::Envia;
    impressao_.imprimir = true;
    impressao_.imprimirdocs();
    ASSERT_EQ(historico().size(), 7);
    EXPECT_EQ(historico().first().origem, printing::Origem::Operador);
}

INSTANTIATE_TEST_SUITE_P(Resultados, ImpressaoDaPassagem,
                         testing::Values(CasoPassagem{"printed", Impressora::Faz::Envia, "impresso", ""},
                                         CasoPassagem{"cancelled", Impressora::Faz::Cancela, "cancelado", ""},
                                         CasoPassagem{"failed", Impressora::Faz::Falha, "falha",
                                                      "Nenhuma impressora instalada."}),
                         [](const testing::TestParamInfo<CasoPassagem>& tc) { return std::string(tc.param.nome); });

// Over TCP to a Firebird server of the test's own, whose password the log must never hold.
class RegistroNoServidor : public RegistroImpressao {
protected:
    // Called from SetUp through banco_.configure. It starts a server for this test and sets senha_
    // before returning, so statusimp and the password check below use the server's password.
    db::ConnectionParams ligacao() override {
        servidor_ = std::make_unique<testsupport::FirebirdServer>();
        senha_ = testsupport::FirebirdServer::sysdbaPassword();
        return {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("norvo.fdb"))),
                QStringLiteral("SYSDBA"),
                senha_,
                {}};
    }
};

TEST_F(RegistroNoServidor, APrintThatLosesTheConnectionIsRecordedWithTheClientsText) {
    // Cuts the other connections to the database before printing, so the run fails at its first
    // query.
    testsupport::derrubarOutrasConexoes({banco_.database(), QStringLiteral("SYSDBA"), senha_, {}});
    impressao_.imprimir = true;
    const printing::DocumentoLista atual = impressao_.documentoAtual();
    // Any exception type counts here; only the record's contents are checked closely.
    EXPECT_ANY_THROW(impressao_.imprimirdocs());
    const QList<printing::ImpressaoRegistrada> h = historico();
    ASSERT_EQ(h.size(), 1);
    // Named even though the run failed at its first query.
    EXPECT_EQ(h[0].id, atual.id.toLongLong());
    EXPECT_FALSE(h[0].documento.isEmpty());
    EXPECT_EQ(h[0].resultado, printing::kFalha);
    EXPECT_TRUE(h[0].erro.startsWith(QStringLiteral("A conexão com o banco de dados foi perdida")))
        << h[0].erro.toStdString();
    // Below the operator's words, the client's own.
    EXPECT_FALSE(h[0].erro.section(QStringLiteral("\n\n"), 1).trimmed().isEmpty()) << h[0].erro.toStdString();
    // Searches the whole current log file for the password, not just the print record.
    QFile log(registro::arquivo());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QString::fromUtf8(log.readAll()).contains(senha_));
}

// The log keeps three old files beside the current one: the history reads them all, newest first.
TEST(HistoricoImpressao, ReadsTheRotatedFilesNewestFirst) {
    QTemporaryDir pasta;
    // With 600 as the second argument, the twelve prints below are enough to reach vestrel.log.3,
    // which the test asserts.
    registro::abrir(pasta.path(), 600);
    QStringList escritos;
    // Each round writes a print record followed by an unrelated event, and the history must skip
    // the events. Prepending keeps escritos newest first, from Pedido 2012 down to Pedido 2001.
    for (int n = 1; n <= 12; ++n) {
        printing::ImpressaoRegistrada i;
        i.documento = QStringLiteral("Pedido %1").arg(2000 + n);
        i.id = n;
        i.fim = QStringLiteral("GR");
        i.modelo = QStringLiteral("nfSaidaGrande.fr3");
        i.destino = QStringLiteral("Caixa 1");
        i.paginas = 1;
        i.resultado = printing::kImpresso;
        printing::registrarImpressao(i);
        registro::evento(QStringLiteral("indice"), {{QStringLiteral("acao"), QStringLiteral("criar")}});
        escritos.prepend(i.documento);
    }
    registro::fechar();
    ASSERT_TRUE(QFile::exists(pasta.filePath(QStringLiteral("vestrel.log.3"))));
    // Counts every entry in the current file, events included. A history longer than that proves
    // the rotated files were read.
    const int noAtual = static_cast<int>(registro::lerArquivo(pasta.filePath(QStringLiteral("vestrel.log"))).size());

    QStringList lidos;
    for (const printing::ImpressaoRegistrada& r : printing::historicoImpressao(pasta.path())) lidos.append(r.documento);
    EXPECT_GT(lidos.size(), noAtual);
    // The oldest prints may have rotated out, so the history need only match a prefix. For
    // example, eight records read must be Pedido 2012 down to Pedido 2005.
    EXPECT_EQ(lidos, escritos.mid(0, lidos.size()));
    // An empty folder path yields an empty history.
    EXPECT_TRUE(printing::historicoImpressao(QString()).isEmpty());
}

TEST_F(RegistroImpressao, ADocumentNamedByTheCallerPrintsWithoutTheListAndWithoutAStatus) {
    // A search that lists orders only: the sales document 130 is not listed.
    browser::FiltrosDocumentos ordens;
    // Filters the list to document kind 1, which leaves sales document 130 out of it.
    ordens.tipoDocumento = 1;
    browser::prepararListaDocumentos(lista_, browser::montarConsultaDocumentos(ordens));
    lista_.open();
    ASSERT_FALSE(lista_.locate({QStringLiteral("ID_NFVENDA")}, {130}));
    // The document's print status before the print, so the test can show the print leaves it
    // unchanged.
    const int antes = statusimp("tb_nfvenda", "id_nfvenda", 130);
    const printing::DocumentoLista naLista = impressao_.documentoAtual();

    impressao_.imprimir = true;
    // Names the document by its identifier and kind. Since the model setting is Grande, the
    // printer receives nfSaidaGrande.fr3.
    const printing::ResultadoImpressao r = impressao_.imprimirdocs({130, QStringLiteral("GR")});
    EXPECT_EQ(r.situacao, printing::ResultadoImpressao::Situacao::Impresso);
    EXPECT_EQ(impressora_.arquivos, QStringList{QStringLiteral("nfSaidaGrande.fr3")});
    EXPECT_EQ(impressora_.nomes, QStringList{r.documento});
    // The report's data query was loaded with the named document's row rather than the list's
    // current row.
    EXPECT_EQ(dados_.qryNfSaida.asInteger(0, dados_.qryNfSaida.fieldIndex(QStringLiteral("ID_NFVENDA"))), 130);
    // The print request is cleared after the print, and the list's current document stays where it
    // was.
    EXPECT_FALSE(impressao_.imprimir);
    EXPECT_EQ(statusimp("tb_nfvenda", "id_nfvenda", 130), antes);
    EXPECT_EQ(impressao_.documentoAtual().id, naLista.id);
    ASSERT_FALSE(historico().isEmpty());
    EXPECT_EQ(historico().first().id, 130);

    impressao_.imprimir = true;
    // An unknown identifier throws DocumentoAusente, and the print request is still cleared.
    EXPECT_THROW(impressao_.imprimirdocs({999999, QStringLiteral("GR")}), printing::DocumentoAusente);
    EXPECT_FALSE(impressao_.imprimir);
    // The kind names the document as much as its identifier does.
    EXPECT_THROW(impressao_.imprimirdocs({130, QStringLiteral("OR")}), printing::DocumentoAusente);
}

TEST_F(RegistroImpressao, ATemplateInHandReplacesTheSettingsChoice) {
    // A template path given to the constructor, together with the Comando origin.
    const QString outro = QDir(QStringLiteral(VESTREL_REL_DIR)).filePath(QStringLiteral("nfSaidaGranderec.fr3"));
    printing::Impressao comModelo{{ini_, lista_, dados_, relatorio_, tr_, impressora_, QStringLiteral(VESTREL_REL_DIR),
                                   [] { return false; }, ptBR_, printing::Origem::Comando, outro}};
    comModelo.imprimir = true;
    comModelo.imprimirdocs({130, QStringLiteral("GR")});
    // Even with no model in the settings.
    config(QStringLiteral("ZR_MOD_Pedido"), QString());
    comModelo.imprimir = true;
    // saiu() reports that the print went out.
    EXPECT_TRUE(comModelo.imprimirdocs({130, QStringLiteral("GR")}).saiu());
    EXPECT_EQ(impressora_.arquivos,
              (QStringList{QStringLiteral("nfSaidaGranderec.fr3"), QStringLiteral("nfSaidaGranderec.fr3")}));
    // Both prints are recorded with the Comando origin, and the record holds only the template's
    // file name.
    ASSERT_EQ(historico().size(), 2);
    EXPECT_EQ(historico().first().origem, printing::Origem::Comando);
    EXPECT_EQ(historico().first().modelo, QStringLiteral("nfSaidaGranderec.fr3"));
}

}  // namespace
