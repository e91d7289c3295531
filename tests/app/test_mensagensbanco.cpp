// What the operator reads when the database refuses a command: each cause from a real failure of
// Firebird (embedded, or the test's own server), in Portuguese, with the client's text below it.
#include <gtest/gtest.h>

#include <memory>

#include "mensagens/mensagensbanco.h"
#include "db/connection.h"
#include "db/error.h"
#include "db/executor.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "apoiobanco.h"
#include "firebirdserver.h"
#include "testdatabase.h"

namespace {

using mensagens::CausaFalha;

// Each value names one way provocar makes the database refuse, each mapped below to the cause
// expected.
enum class Provocacao {
    LinhaEmUso,
    AnexoDerrubado,
    ServidorParadoAntes,
    ServidorParadoDurante,
    SenhaErrada,
    BancoAusente,
    ValorForaDaFaixa,
};

struct CasoMensagem {
    const char* nome;
    Provocacao provocacao;
    // resultado and registro are passed to mensagemFalhaBanco as they stand; empty strings are
    // used where the case has nothing to say.
    const char* resultado;
    const char* registro;
    CausaFalha causa;
    const char* texto;  // before the client's own text
};

void PrintTo(const CasoMensagem& c, std::ostream* os) {
    *os << c.nome;
}

// A password used nowhere else, so the test can check that no message repeats it.
const QString kSenhaErrada = QStringLiteral("senha-errada-123");

class MensagemFalhaBanco : public testing::TestWithParam<CasoMensagem> {
protected:
    // One server for the whole suite; cases that stop it get it restarted in TearDown.
    static void SetUpTestSuite() { servidor_ = new testsupport::FirebirdServer(); }
    static void TearDownTestSuite() {
        delete servidor_;
        servidor_ = nullptr;
    }

    static db::ConnectionParams local() {
        // A fresh database for each call, reached by path alone with no server.
        return {testsupport::freshNorvoDatabase(), QStringLiteral("SYSDBA"), QStringLiteral("x"), {}};
    }

    static db::ConnectionParams remoto(const QString& senha) {
        // The static counter gives each copy its own file name within the run, m1.fdb, m2.fdb and
        // so on.
        static int copias = 0;
        return {servidor_->connectionString(servidor_->copyNorvoDatabase(QStringLiteral("m%1.fdb").arg(++copias))),
                QStringLiteral("SYSDBA"),
                senha,
                {}};
    }

    // Makes the database fail the way the case says and returns what the client reported.
    static db::Error provocar(Provocacao p) {
        try {
            switch (p) {
                case Provocacao::LinhaEmUso: {
                    const db::ConnectionParams params = local();
                    db::Connection norvo;
                    norvo.configure(params);
                    // The first connection updates row 110 and keeps its transaction open; the
                    // second, on the same file, then tries that row through db::script and is
                    // expected to throw.
                    db::Transaction edicao(norvo, db::Transaction::Kind::Default);
                    db::Statement editar(edicao);
                    editar.setSql(QStringLiteral("update tb_nfvenda set obs_nf = 'x' where id_nfvenda = 110"));
                    editar.execute();
                    db::Connection nossa;
                    nossa.configure(params);
                    db::script(nossa, QStringLiteral("update tb_nfvenda set marcado_zr = 1 where id_nfvenda = 110"));
                    break;
                }
                case Provocacao::AnexoDerrubado: {
                    const db::ConnectionParams params = local();
                    db::Connection nossa;
                    nossa.configure(params);
                    nossa.connect();
                    // Called after connect, so the script below finds its attachment gone and
                    // fails as a lost connection.
                    testsupport::derrubarOutrasConexoes(params);
                    db::script(nossa, QStringLiteral("update tb_nfvenda set marcado_zr = 1 where id_nfvenda = 110"));
                    break;
                }
                case Provocacao::ServidorParadoAntes: {
                    db::Connection nossa;
                    nossa.configure(remoto(testsupport::FirebirdServer::sysdbaPassword()));
                    // Stopped after configure but before connect, so attaching is what fails.
                    servidor_->stop();
                    nossa.connect();
                    break;
                }
                case Provocacao::ServidorParadoDurante: {
                    db::Connection nossa;
                    nossa.configure(remoto(testsupport::FirebirdServer::sysdbaPassword()));
                    nossa.connect();
                    // Stopped after attaching, so the failure comes with the next command instead.
                    servidor_->stop();
                    db::script(nossa, QStringLiteral("update tb_nfvenda set marcado_zr = 1 where id_nfvenda = 110"));
                    break;
                }
                case Provocacao::SenhaErrada: {
                    db::Connection nossa;
                    nossa.configure(remoto(kSenhaErrada));
                    nossa.connect();
                    break;
                }
                case Provocacao::BancoAusente: {
                    db::Connection nossa;
                    // The wrong password is given to a missing database too, so the checks below
                    // also cover this case.
                    nossa.configure(
                        {QStringLiteral("/nao/existe/norvo.fdb"), QStringLiteral("SYSDBA"), kSenhaErrada, {}});
                    nossa.connect();
                    break;
                }
                case Provocacao::ValorForaDaFaixa: {
                    db::Connection nossa;
                    nossa.configure(local());
                    // 1e20 is out of the column's range, a refusal with none of the specific
                    // causes.
                    db::script(nossa, QStringLiteral("update tb_nfvenda set marcado_zr = 1e20 where id_nfvenda = 110"));
                    break;
                }
            }
        } catch (const db::Error& e) {
            return e;
        }
        // Reached only when every step succeeded; throwing fails the test instead of comparing an
        // error that never came.
        throw std::runtime_error("the database did not fail");
    }

    void TearDown() override {
        // A pid of 0 is taken as the server not running; restarting it keeps the later cases,
        // which share it, working.
        if (servidor_->pid() == 0) servidor_->restart();
    }

    static testsupport::FirebirdServer* servidor_;
};

testsupport::FirebirdServer* MensagemFalhaBanco::servidor_ = nullptr;

TEST_P(MensagemFalhaBanco, SaysWhatHappenedInPortugueseAboveTheClientsText) {
    const CasoMensagem& c = GetParam();
    const db::Error erro = provocar(c.provocacao);
    // The client's text is printed when the cause does not match, to show which failure came.
    EXPECT_EQ(mensagens::causaFalha(erro), c.causa) << erro.what();
    const QString texto = mensagens::mensagemFalhaBanco(erro, QString::fromUtf8(c.resultado), QString::fromUtf8(c.registro));
    ASSERT_FALSE(erro.text().isEmpty());
    // The whole message is the case's Portuguese sentence, a blank line, then the client's text
    // verbatim.
    EXPECT_EQ(texto.toStdString(), std::string(c.texto) + "\n\n" + erro.text().toStdString());
    EXPECT_FALSE(texto.contains(kSenhaErrada));
    EXPECT_FALSE(texto.contains(testsupport::FirebirdServer::sysdbaPassword()));
}

// A non-empty registro is named in the sentence; when empty, the sentence speaks of one of the
// records instead.
INSTANTIATE_TEST_SUITE_P(
    Causas, MensagemFalhaBanco,
    testing::Values(
        CasoMensagem{"RowInUseNamed", Provocacao::LinhaEmUso, "Indexação cancelada: nada foi gravado.",
                     "O documento 1030", CausaFalha::EmUso,
                     "Indexação cancelada: nada foi gravado. O documento 1030 está em uso em outra estação."},
        CasoMensagem{"RowInUseUnnamed", Provocacao::LinhaEmUso, "Marcação cancelada: nada foi gravado.", "",
                     CausaFalha::EmUso,
                     "Marcação cancelada: nada foi gravado. Um dos registros está em uso em outra estação."},
        CasoMensagem{"AttachmentThrownOut", Provocacao::AnexoDerrubado, "Marcação cancelada: nada foi gravado.", "",
                     CausaFalha::ConexaoPerdida,
                     "Marcação cancelada: nada foi gravado. A conexão com o banco de dados foi perdida; a próxima "
                     "operação conecta de novo."},
        // At start-up there is nothing to say about what was recorded.
        CasoMensagem{"ServerStoppedBeforeAttaching", Provocacao::ServidorParadoAntes, "", "", CausaFalha::ServidorFora,
                     "O servidor do banco de dados não responde: ele pode estar parado ou fora da rede."},
        CasoMensagem{"ServerStoppedMidSession", Provocacao::ServidorParadoDurante,
                     "Marcação cancelada: nada foi gravado.", "", CausaFalha::ServidorFora,
                     "Marcação cancelada: nada foi gravado. O servidor do banco de dados não responde: ele pode estar "
                     "parado ou fora da rede."},
        CasoMensagem{"WrongPassword", Provocacao::SenhaErrada, "", "", CausaFalha::AcessoRecusado,
                     "O banco de dados recusou o usuário ou a senha da seção FB de norvo.ini."},
        CasoMensagem{"MissingDatabase", Provocacao::BancoAusente, "", "", CausaFalha::BancoInacessivel,
                     "O banco de dados indicado na seção FB de norvo.ini não foi encontrado ou não pôde ser aberto."},
        CasoMensagem{"AnythingElse", Provocacao::ValorForaDaFaixa, "Marcação cancelada: nada foi gravado.", "",
                     CausaFalha::Outra, "Marcação cancelada: nada foi gravado. O banco de dados recusou a operação."}),
    [](const testing::TestParamInfo<CasoMensagem>& c) { return std::string(c.param.nome); });

}  // namespace
