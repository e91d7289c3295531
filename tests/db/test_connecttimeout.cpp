// A server that takes the connection and then says nothing: the attach must give up after the
// connection's own time limit, not after the client's default of three minutes.
#include <gtest/gtest.h>

#include <QString>
#include <chrono>

#include "db/connection.h"
#include "db/error.h"
#include "servidormudo.h"
#include "watchdog.h"

namespace {

TEST(ConnectTimeout, AServerThatNeverAnswersFailsTheAttachWithinTheTimeLimit) {
    testsupport::ServidorMudo servidor;
    db::Connection c;
    db::ConnectionParams p;
    p.database = QStringLiteral("127.0.0.1/%1:/srv/norvo/norvo.fdb").arg(servidor.port());
    p.user = QStringLiteral("SYSDBA");
    p.password = QStringLiteral("segredo-que-nao-aparece");
    p.connectTimeoutSeconds = 2;
    c.configure(p);

    // Far beyond the two seconds asked for, far below the client's own three minutes: an attach still
    // waiting then is rescued (its server closed under it) and the test fails.
    testsupport::Watchdog vigia(std::chrono::seconds(60), [&] { servidor.fechar(); });
    QString texto;
    try {
        c.connect();
    } catch (const db::Error& e) {
        texto = e.text();
    }
    EXPECT_FALSE(vigia.stop()) << "the attach waited for the client's default time limit";
    EXPECT_FALSE(texto.isEmpty()) << "the attach to a silent server succeeded";
    EXPECT_FALSE(c.isConnected());
    EXPECT_FALSE(texto.contains(p.password));
}

}  // namespace
