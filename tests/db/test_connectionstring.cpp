/*
 * Feeds parseConnectionString a table of connection-string forms and checks the host, port and
 * database it splits out. It also checks that isLocal holds exactly when the expected host is
 * empty. In test names a case goes by its nome field, while PrintTo shows its text.
 */
#include <gtest/gtest.h>

#include "db/connectionstring.h"

namespace {

struct Caso {
    const char* nome;
    const char* texto;
    const char* host;
    const char* porta;
    const char* banco;
};

// A failing case is shown by its input text.
void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.texto;
}

class ConnectionString : public testing::TestWithParam<Caso> {};

TEST_P(ConnectionString, SplitsServerPortAndDatabase) {
    const Caso& c = GetParam();
    const db::ConnectionTarget alvo = db::parseConnectionString(QString::fromUtf8(c.texto));
    EXPECT_EQ(alvo.host, QString::fromUtf8(c.host));
    EXPECT_EQ(alvo.port, QString::fromUtf8(c.porta));
    EXPECT_EQ(alvo.database, QString::fromUtf8(c.banco));
    EXPECT_EQ(alvo.isLocal(), QString::fromUtf8(c.host).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ConnectionString,
    testing::Values(Caso{"LocalPath", "/srv/norvo/NORVO.FDB", "", "", "/srv/norvo/NORVO.FDB"},
                    Caso{"HostAndPath", "servidor:/srv/norvo.fdb", "servidor", "", "/srv/norvo.fdb"},
                    Caso{"HostPortAndPath", "192.168.0.10/3051:/srv/norvo.fdb", "192.168.0.10", "3051",
                         "/srv/norvo.fdb"},
                    Caso{"HostAndWindowsPath", "loja:C:\\Norvo\\NORVO.FDB", "loja", "", "C:\\Norvo\\NORVO.FDB"},
                    Caso{"WindowsDriveIsLocal", "C:\\Norvo\\NORVO.FDB", "", "", "C:\\Norvo\\NORVO.FDB"},
                    Caso{"Ipv6WithPort", "[::1]/3050:norvo", "::1", "3050", "norvo"},
                    Caso{"AliasIsLocal", "norvo", "", "", "norvo"},
                    Caso{"InetUrl", "inet://servidor:3051//srv/norvo.fdb", "servidor", "3051", "/srv/norvo.fdb"},
                    Caso{"InetUrlWithoutPort", "inet4://servidor/norvo", "servidor", "", "norvo"},
                    Caso{"XnetIsLocal", "xnet://norvo", "", "", "norvo"},
                    Caso{"WindowsShare", "\\\\servidor\\C:\\Norvo\\NORVO.FDB", "servidor", "", "C:\\Norvo\\NORVO.FDB"},
                    Caso{"Empty", "", "", "", ""}),
    [](const testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

}  // namespace
