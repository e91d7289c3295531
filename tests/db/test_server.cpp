// The client against a real Firebird server on 127.0.0.1 (started by the test): user names, passwords and
// paths with accents under any locale, and an attachment lost over TCP.
#include <gtest/gtest.h>

#include <QDir>
#include <clocale>
#include <memory>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "apoiobanco.h"
#include "firebirdserver.h"

namespace {

// Both values hold non-ASCII letters, so the user name and password must reach the server intact
// under the "C" locale as well as under UTF-8.
const QString kUser = QStringLiteral("JOÃO");
const QString kPassword = QStringLiteral("segrédo");

class ServerTest : public testing::Test {
protected:
    // One server is shared by the whole suite and gets kUser with kPassword as an extra account.
    // TearDownTestSuite deletes it and resets the pointer.
    static void SetUpTestSuite() { server_ = new testsupport::FirebirdServer({{kUser, kPassword}}); }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }

    static testsupport::FirebirdServer* server_;
};

testsupport::FirebirdServer* ServerTest::server_ = nullptr;

// The process's locale while it lives, as the program's own start sets it from LC_ALL.
class LocaleHold {
public:
    // The current locale's name is copied into a std::string, because a later setlocale call may
    // overwrite the buffer that setlocale returns.
    explicit LocaleHold(const char* name) : before_(std::setlocale(LC_ALL, nullptr)) {
        // A locale the system lacks shows up as a failure naming it, and the test goes on under
        // the old locale.
        EXPECT_NE(std::setlocale(LC_ALL, name), nullptr) << name;
    }
    ~LocaleHold() { std::setlocale(LC_ALL, before_.c_str()); }

private:
    std::string before_;
};

struct LocaleCase {
    const char* name;
    const char* locale;
};

// Makes gtest print a case by its locale name in failure messages.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.locale;
}

class AccentedLogin : public ServerTest, public testing::WithParamInterface<LocaleCase> {};

TEST_P(AccentedLogin, AttachesWithTheServerCheckingUserAndPassword) {
    // The database path has an accent and a per-case folder, so the two locale cases use different
    // files. The copy is made before the locale changes.
    const QString path = server_->copyNorvoDatabase(QStringLiteral("dados/Gestão %1/norvo.fdb").arg(GetParam().name));
    LocaleHold locale(GetParam().locale);

    db::Connection c;
    c.configure({server_->connectionString(path), kUser, kPassword, {}});
    db::Transaction t(c, db::Transaction::Kind::ReadCommittedNoWait);
    db::DataSet who(t);
    // Reads back the user the server authenticated, the database path as the server opened it, and
    // the protocol. "TCPv4" shows the attachment went over the network.
    who.setSql(
        QStringLiteral("select current_user, rdb$get_context('SYSTEM', 'DB_NAME'), mon$remote_protocol "
                       "from mon$attachments where mon$attachment_id = current_connection"));
    ASSERT_NO_THROW(who.open());
    EXPECT_EQ(who.asString(0, 0), kUser);
    // Both sides go through cleanPath, so differences in separators or redundant parts of the path
    // do not count.
    EXPECT_EQ(QDir::cleanPath(who.asString(0, 1)), QDir::cleanPath(path));
    EXPECT_EQ(who.asString(0, 2), QStringLiteral("TCPv4"));

    db::Connection wrong;
    // The same password without its accent must be refused.
    wrong.configure({server_->connectionString(path), kUser, QStringLiteral("segredo"), {}});
    try {
        wrong.connect();
        ADD_FAILURE() << "a password without its accent was accepted";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("password"))) << e.what();
        // The error must not echo any part of the password that was tried.
        EXPECT_FALSE(e.text().contains(QStringLiteral("segr")));
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, AccentedLogin,
                         testing::Values(LocaleCase{"Ascii", "C"}, LocaleCase{"Utf8", "C.UTF-8"}),
                         [](const testing::TestParamInfo<LocaleCase>& c) { return std::string(c.param.name); });

TEST_F(ServerTest, ALostAttachmentFailsOnceThenAttachesAgain) {
    const QString path = server_->copyNorvoDatabase(QStringLiteral("perdida.fdb"));
    db::Connection main;
    main.configure(
        {server_->connectionString(path), QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}});
    db::Transaction tr(main, db::Transaction::Kind::ReadCommittedNoWait);
    db::DataSet set(tr);
    set.setSql(QStringLiteral("select first 5 id_nfvenda from tb_nfvenda order by id_nfvenda"));
    set.open();
    ASSERT_EQ(set.rowCount(), 5);
    // After testsupport::derrubarOutrasConexoes runs as SYSDBA on the same database, `main`'s next
    // use has to fail.
    testsupport::derrubarOutrasConexoes(
        {server_->connectionString(path), QStringLiteral("SYSDBA"), testsupport::FirebirdServer::sysdbaPassword(), {}});
    try {
        set.reopen();
        ADD_FAILURE() << "expected the lost connection to show";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
    }
    // The failure must leave `main` marked as disconnected. The second reopen then attaches again
    // and gets the same five rows.
    EXPECT_FALSE(main.isConnected());
    EXPECT_NO_THROW(set.reopen());
    EXPECT_EQ(set.rowCount(), 5);
}

}  // namespace
