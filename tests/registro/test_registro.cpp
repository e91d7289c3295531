/*
 * Tests the registro log, which is global state. abrir points the log at a folder, optionally with
 * a size limit; evento appends one line per record; fechar closes it; formatar, ler and lerArquivo
 * turn records into lines and back. The fixture gives each test a fresh temporary folder and
 * closes the log after every test, so a test that never calls abrir finds the log closed. Other
 * tests check that any field value survives a round trip on one line, that lines which are no
 * record are refused, that a full file rotates, and that the default folder follows
 * XDG_STATE_HOME.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "registro/registro.h"

namespace {

class Registro : public testing::Test {
protected:
    // If the temporary folder could not be made, every path below would mean nothing, so the test
    // stops here.
    void SetUp() override { ASSERT_TRUE(pasta_.isValid()); }
    // The log is process-wide. Closing it after each test keeps an open log from carrying into the
    // next one, and the first test depends on that.
    void TearDown() override { registro::fechar(); }

    QString arquivo() const { return pasta_.filePath(QStringLiteral("log/vestrel.log")); }

    QTemporaryDir pasta_;
};

// Before abrir, evento returns false, pasta is empty and nothing is created anywhere in the
// temporary folder.
TEST_F(Registro, NothingIsWrittenUntilTheLogIsOpened) {
    EXPECT_FALSE(registro::evento(QStringLiteral("inicio")));
    EXPECT_TRUE(registro::pasta().isEmpty());
    EXPECT_TRUE(QDir(pasta_.path()).isEmpty());
}

TEST_F(Registro, ARecordIsReadBackAsDateKindAndFieldsInOrder) {
    registro::abrir(pasta_.filePath(QStringLiteral("log")));
    // The second of slack on each side allows for the clock moving on between these lines and the
    // writes.
    const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(registro::evento(QStringLiteral("inicio"), {{QStringLiteral("versao"), QStringLiteral("0.1")},
                                                            {QStringLiteral("usuario"), QStringLiteral("SYSDBA")}}));
    ASSERT_TRUE(registro::evento(QStringLiteral("erro"), {{QStringLiteral("texto"), QStringLiteral("falhou")}}));

    EXPECT_EQ(registro::arquivo(), arquivo());
    const QList<registro::Registro> lidos = registro::lerArquivo(arquivo());
    ASSERT_EQ(lidos.size(), 2);
    EXPECT_EQ(lidos[0].tipo, QStringLiteral("inicio"));
    EXPECT_EQ(lidos[0].campos, (registro::Campos{{QStringLiteral("versao"), QStringLiteral("0.1")},
                                                 {QStringLiteral("usuario"), QStringLiteral("SYSDBA")}}));
    EXPECT_EQ(lidos[1].tipo, QStringLiteral("erro"));
    EXPECT_EQ(lidos[1].valor(QStringLiteral("texto")), QStringLiteral("falhou"));
    EXPECT_GE(lidos[0].quando, antes);
    EXPECT_LE(lidos[1].quando, QDateTime::currentDateTime().addSecs(1));
    EXPECT_LE(lidos[0].quando, lidos[1].quando);
}

struct CasoValor {
    const char* nome;
    const char* valor;
};

// gtest calls this to print a parameter in failure output, so a failing case is named by nome and
// not by its raw bytes.
void PrintTo(const CasoValor& c, std::ostream* os) {
    *os << c.nome;
}

class ValorDoRegistro : public testing::TestWithParam<CasoValor> {};

// Whatever a value holds, the record stays one line and reads back as written.
TEST_P(ValorDoRegistro, StaysOnOneLineAndReadsBackUnchanged) {
    const QString valor = QString::fromUtf8(GetParam().valor);
    // The time is written with an offset of -3 × 3600 = -10800 seconds, and the time read back
    // must compare equal to it.
    const registro::Registro escrito{
        QDateTime::currentDateTime().toOffsetFromUtc(-3 * 3600),
        QStringLiteral("erro"),
        {{QStringLiteral("texto"), valor}, {QStringLiteral("depois"), QStringLiteral("x")}}};
    const QString linha = registro::formatar(escrito);
    EXPECT_FALSE(linha.contains(u'\n'));
    EXPECT_FALSE(linha.contains(u'\r'));
    const std::optional<registro::Registro> lido = registro::ler(linha);
    ASSERT_TRUE(lido) << linha.toStdString();
    EXPECT_EQ(lido->valor(QStringLiteral("texto")), valor) << linha.toStdString();
    EXPECT_EQ(lido->valor(QStringLiteral("depois")), QStringLiteral("x"));
    EXPECT_EQ(lido->quando, escrito.quando);
}

// The name generator uses each case's nome, so the names must stay unique and made only of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Valores, ValorDoRegistro,
    testing::Values(CasoValor{"Plain", "SYSDBA"}, CasoValor{"Empty", ""},
                    CasoValor{"Blanks", "Pedido de março  com  espaços"},
                    CasoValor{"LineBreaks", "Não foi possível conectar.\n\nMensagem:\r\nfalhou\tali"},
                    CasoValor{"QuotesAndBackslashes", "C:\\Norvo\\\"NORVO\".FDB \\n"},
                    CasoValor{"EqualsSign", "a=b c=d"}, CasoValor{"OtherControlCharacter", "antes\x01"}),
    [](const testing::TestParamInfo<CasoValor>& caso) { return std::string(caso.param.nome); });

TEST(LinhaDoRegistro, ALineThatIsNoRecordGivesNothing) {
    // Empty text, loose words, a time stamp alone, a field without '=' and a quoted value that
    // never closes must each give no record.
    for (const char* linha :
         {"", "texto solto", "2026-03-15T10:42:07.311-03:00", "2026-03-15T10:42:07.311-03:00 erro x",
          "2026-03-15T10:42:07.311-03:00 erro texto=\"sem fim"})
        EXPECT_FALSE(registro::ler(QString::fromUtf8(linha))) << linha;
}

TEST_F(Registro, AFullFileMovesAsideAndOnlyThreeOldOnesAreKept) {
    // With a 1000-byte limit and records carrying 80 characters of text each, 100 events rotate
    // the file many times.
    registro::abrir(pasta_.filePath(QStringLiteral("log")), 1000);
    const QString texto(80, u'x');
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(registro::evento(QStringLiteral("teste"),
                                     {{QStringLiteral("n"), QString::number(i)}, {QStringLiteral("texto"), texto}}));

    const QDir log(pasta_.filePath(QStringLiteral("log")));
    EXPECT_EQ(log.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("vestrel.log"), QStringLiteral("vestrel.log.1"),
                           QStringLiteral("vestrel.log.2"), QStringLiteral("vestrel.log.3")}));
    for (const QString& nome : log.entryList(QDir::Files)) EXPECT_LE(QFileInfo(log.filePath(nome)).size(), 1000);
    // The newest record ends the current file, and the moved files hold the ones just before it.
    const QList<registro::Registro> atual = registro::lerArquivo(log.filePath(QStringLiteral("vestrel.log")));
    const QList<registro::Registro> anterior = registro::lerArquivo(log.filePath(QStringLiteral("vestrel.log.1")));
    ASSERT_FALSE(atual.isEmpty());
    ASSERT_FALSE(anterior.isEmpty());
    EXPECT_EQ(atual.last().valor(QStringLiteral("n")), QStringLiteral("99"));
    // No record is lost at a rotation: the last n in vestrel.log.1 is one less than the first n in
    // the current file.
    EXPECT_EQ(anterior.last().valor(QStringLiteral("n")).toInt() + 1, atual.first().valor(QStringLiteral("n")).toInt());
}

TEST_F(Registro, AFileInPlaceOfTheFolderLosesTheRecordAndNothingElse) {
    // A plain file stands where abrir is told to put the folder, so the log's folder cannot be
    // made there.
    const QString ocupado = pasta_.filePath(QStringLiteral("ocupado"));
    QFile f(ocupado);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    registro::abrir(ocupado);
    // The failed write shows up only as false from evento, and neither abrir nor evento may throw.
    EXPECT_FALSE(registro::evento(QStringLiteral("erro"), {{QStringLiteral("texto"), QStringLiteral("x")}}));
}

TEST(PastaDoRegistro, FollowsXdgStateHomeElseTheHomeFolder) {
    // The old value is saved so it can be restored at the end. isNull tells an unset variable
    // apart from an empty one.
    const QByteArray antes = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", "/var/tmp/estado");
    EXPECT_EQ(registro::pastaPadrao(), QStringLiteral("/var/tmp/estado/vestrel"));
    // XDG_STATE_HOME counts only when it is an absolute path; a relative one is ignored.
    qputenv("XDG_STATE_HOME", "relativo");
    EXPECT_EQ(registro::pastaPadrao(), QDir::home().filePath(QStringLiteral(".local/state/vestrel")));
    qunsetenv("XDG_STATE_HOME");
    EXPECT_EQ(registro::pastaPadrao(), QDir::home().filePath(QStringLiteral(".local/state/vestrel")));
    // If the variable was unset at the start, qunsetenv above has already restored that state.
    if (!antes.isNull()) qputenv("XDG_STATE_HOME", antes);
}

}  // namespace
