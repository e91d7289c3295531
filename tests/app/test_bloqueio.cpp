// A row that another workstation holds locked: the second connection's statements fail at once with the
// client's text instead of freezing the window until the lock goes.
#include <chrono>

#include "db/connection.h"
#include "db/error.h"
#include "db/executor.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "janelateste.h"
#include "watchdog.h"

namespace {

using Bloqueio = JanelaTeste;

TEST_F(Bloqueio, TheSecondConnectionFailsAtOnceOnARowAnotherWorkstationHolds) {
    escreverIni(iniPadrao());
    app::TfPrincipal& w = abrir();
    ASSERT_TRUE(w.conexaoFD().isConnected());

    db::Connection norvo;
    norvo.configure({banco_, QStringLiteral("SYSDBA"), QStringLiteral("masterkey"), {}});
    db::Transaction edicao(norvo, db::Transaction::Kind::Default);
    db::Statement editar(edicao);
    editar.setSql(QStringLiteral("update xx_tb_index_zr_pai set descricao = 'EM EDIÇÃO' where id = 1"));
    editar.execute();  // held, not yet saved
    testsupport::Watchdog vigia(std::chrono::seconds(10), [&edicao] { edicao.rollback(); });

    // The second connection's statement, as the window runs it: on a connection made as the window made
    // its own.
    db::Connection segunda;
    segunda.configure(w.parametrosFD());
    try {
        db::script(segunda, QStringLiteral("update xx_tb_index_zr_pai set descricao = 'OUTRO' where id = 1"));
        ADD_FAILURE() << "expected a lock conflict";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
    }
    EXPECT_FALSE(vigia.stop()) << "the second connection waited for the lock";
    editar.release();
    edicao.rollback();
}

}  // namespace
