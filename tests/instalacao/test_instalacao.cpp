// The program as a shop's IT person installs it: `cmake --install` puts every file in its standard
// place and the desktop's own validators accept them; `cpack -G DEB` gives a package that declares
// what the program needs at run time.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSize>
#include <QTemporaryDir>
#include <QtEndian>

#include "registro/registro.h"
#include "testdatabase.h"

namespace {

// Application id that names the desktop entry, the metadata and the icons; the paths below fill it
// in through %1.
const QString kId = QStringLiteral("org.vestrel.Vestrel");

// Stays -1 when the process did not start or did not exit normally.
struct Execucao {
    int codigo = -1;
    QString saida;  // standard output and error together
};

// The given environment replaces the inherited one only when it is not empty. A start failure
// within 10 seconds returns -1 with the reason. A run longer than 300 seconds records a test
// failure, but its output is still read.
Execucao rodar(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& ambiente = {}) {
    QProcess p;
    if (!ambiente.isEmpty()) p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    if (!p.waitForStarted(10000)) return {-1, programa + QStringLiteral(" did not start: ") + p.errorString()};
    EXPECT_TRUE(p.waitForFinished(300000)) << programa.toStdString() << " did not end";
    // A crash yields -1 whatever exit code Qt reports.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAll())};
}

// Width and height from a PNG's header.
QSize tamanhoPng(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray cabecalho = f.read(24);
    // Returns an empty QSize for a short or non-PNG file, which never equals QSize(48, 48).
    if (cabecalho.size() < 24 || !cabecalho.startsWith("\x89PNG")) return {};
    // The 8-byte signature, the 4-byte chunk length and the "IHDR" type come first, so the
    // big-endian width sits at byte 16 and the height at byte 20.
    return {int(qFromBigEndian<quint32>(cabecalho.constData() + 16)),
            int(qFromBigEndian<quint32>(cabecalho.constData() + 20))};
}

// One install into a temporary prefix, shared by the tests of the installed tree.
class Instalado : public testing::Test {
protected:
    // Installs once per suite and keeps the outcome, so each test's SetUp can fail with the
    // install output instead of installing again. The heap objects live until TearDownTestSuite.
    static void SetUpTestSuite() {
        prefixo_ = new QTemporaryDir;
        const Execucao e =
            rodar(QStringLiteral(VESTREL_CMAKE), {QStringLiteral("--install"), QStringLiteral(VESTREL_BUILD_DIR),
                                                  QStringLiteral("--prefix"), prefixo_->path()});
        saidaInstalacao_ = new QString(e.saida);
        instalou_ = e.codigo == 0;
    }
    static void TearDownTestSuite() {
        delete prefixo_;
        delete saidaInstalacao_;
    }
    void SetUp() override { ASSERT_TRUE(instalou_) << saidaInstalacao_->toStdString(); }

    // Resolves a path relative to the temporary install prefix.
    static QString em(const QString& relativo) { return QDir(prefixo_->path()).filePath(relativo); }

    static inline QTemporaryDir* prefixo_ = nullptr;
    static inline QString* saidaInstalacao_ = nullptr;
    static inline bool instalou_ = false;
};

TEST_F(Instalado, EveryFileStandsInItsPlace) {
    EXPECT_TRUE(QFileInfo(em(QStringLiteral("bin/vestrel"))).isExecutable());
    for (const QString& arquivo :
         {QStringLiteral("share/applications/%1.desktop"), QStringLiteral("share/metainfo/%1.metainfo.xml"),
          QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg"),
          QStringLiteral("share/icons/hicolor/48x48/apps/%1.png")})
        EXPECT_TRUE(QFileInfo(em(arquivo.arg(kId))).isFile()) << arquivo.arg(kId).toStdString();
    EXPECT_EQ(tamanhoPng(em(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(kId))), QSize(48, 48));

    // Every template the source tree ships, in the data folder.
    const QDir fonte(QStringLiteral(VESTREL_SOURCE_DIR "/rel"));
    // Both listings are sorted by name, so they compare equal only when they hold the same files.
    const QStringList modelos = fonte.entryList(QDir::Files, QDir::Name);
    // Guards against an empty source listing, which would make the comparison below pass
    // trivially.
    ASSERT_TRUE(modelos.contains(QStringLiteral("fRelPadrao.fr3")));
    EXPECT_EQ(QDir(em(QStringLiteral("share/vestrel/rel"))).entryList(QDir::Files, QDir::Name), modelos);

    // Nothing else: no test program, library or header.
    QStringList outros;
    // Every file that is not a template, not the binary and not named after kId counts as extra.
    for (QDirIterator it(prefixo_->path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relativo = QDir(prefixo_->path()).relativeFilePath(it.next());
        if (!relativo.startsWith(QLatin1String("share/vestrel/rel/")) && relativo != QLatin1String("bin/vestrel") &&
            !relativo.contains(kId))
            outros.append(relativo);
    }
    EXPECT_TRUE(outros.isEmpty()) << outros.join(u' ').toStdString();
}

TEST_F(Instalado, TheDesktopEntryPassesDesktopFileValidateAndReadsInPortuguese) {
    const QString entrada = em(QStringLiteral("share/applications/%1.desktop").arg(kId));
    const Execucao e = rodar(QStringLiteral("desktop-file-validate"), {entrada});
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString();
    // The validator must print nothing, not even warnings.
    EXPECT_TRUE(e.saida.trimmed().isEmpty()) << e.saida.toStdString();

    QFile f(entrada);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Lines are compared whole, so a key with extra text or a different value does not match.
    const QStringList linhas = QString::fromUtf8(f.readAll()).split(u'\n');
    for (const QString& linha :
         {QStringLiteral("Name=Vestrel"), QStringLiteral("GenericName=Impressão de documentos de venda"),
          QStringLiteral("Comment=Lista, visualiza e imprime os documentos de venda do Norvo"),
          QStringLiteral("Categories=Office;"), QStringLiteral("Exec=vestrel"), QStringLiteral("Icon=") + kId})
        EXPECT_TRUE(linhas.contains(linha)) << linha.toStdString();
}

TEST_F(Instalado, TheMetadataPassesAppstreamcliValidateAndNamesThisVersion) {
    const QString metadados = em(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kId));
    const Execucao e =
        rodar(QStringLiteral("appstreamcli"), {QStringLiteral("validate"), QStringLiteral("--no-net"), metadados});
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString();

    QFile f(metadados);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(f.readAll());
    // The newest release listed is the version being installed.
    const QRegularExpressionMatch primeira =
        QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\"")).match(xml);
    ASSERT_TRUE(primeira.hasMatch());
    EXPECT_EQ(primeira.captured(1), QStringLiteral(VESTREL_VERSAO));
    EXPECT_TRUE(xml.contains(QStringLiteral("<launchable type=\"desktop-id\">%1.desktop</launchable>").arg(kId)));
}

// The installed binary has no rel/ beside it: it reads the templates from the data folder.
TEST_F(Instalado, TheInstalledProgramReadsItsTemplatesFromTheDataFolder) {
    // The temporary folder stands in as HOME, and the ini is written where XDG_CONFIG_HOME will
    // point.
    QTemporaryDir casa;
    const QString banco = testsupport::freshNorvoDatabase();
    const QString ini = casa.filePath(QStringLiteral("config/vestrel/norvo.ini"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(ini).path()));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[FB]\r\nDatabase=" + banco.toUtf8() + "\r\nUser=SYSDBA\r\nPassword=masterkey\r\n");
    f.close();

    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // VESTREL_CONFIG is removed so the program must find its ini through XDG_CONFIG_HOME. The
    // offscreen platform lets it run without a display.
    ambiente.remove(QStringLiteral("VESTREL_CONFIG"));
    ambiente.insert(QStringLiteral("HOME"), casa.path());
    ambiente.insert(QStringLiteral("XDG_CONFIG_HOME"), casa.filePath(QStringLiteral("config")));
    ambiente.insert(QStringLiteral("XDG_STATE_HOME"), casa.filePath(QStringLiteral("state")));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const Execucao e = rodar(em(QStringLiteral("bin/vestrel")),
                             {QStringLiteral("--screenshot"), casa.filePath(QStringLiteral("janela.png"))}, ambiente);
    EXPECT_EQ(e.codigo, 0) << e.saida.toStdString();
    // No message box: the window's messages go to standard error in this mode.
    const QStringList mensagens =
        e.saida.split(u'\n').filter(QRegularExpression(QStringLiteral("^vestrel: (?!saved a picture)")));
    EXPECT_TRUE(mensagens.isEmpty()) << e.saida.toStdString();

    const QList<registro::Registro> registros =
        registro::lerArquivo(casa.filePath(QStringLiteral("state/vestrel/vestrel.log")));
    // The first log record must be "inicio", carrying the ini path and the templates folder
    // actually used.
    ASSERT_FALSE(registros.isEmpty());
    EXPECT_EQ(registros.first().tipo, QStringLiteral("inicio"));
    EXPECT_EQ(registros.first().valor(QStringLiteral("ini")), ini);
    // canonicalFilePath resolves symbolic links and relative parts, so the two paths compare as
    // real locations.
    EXPECT_EQ(QFileInfo(registros.first().valor(QStringLiteral("modelos"))).canonicalFilePath(),
              QFileInfo(em(QStringLiteral("share/vestrel/rel"))).canonicalFilePath());
}

// The Debian package, built by CPack from the same install rules.
class PacoteDebian : public testing::Test {
protected:
    // Runs cpack in the build folder with its output sent to a temporary folder. Unless exactly
    // one vestrel_*.deb appears there, deb_ stays empty and each SetUp fails with the cpack log.
    static void SetUpTestSuite() {
        saida_ = new QTemporaryDir;
        QProcess p;
        p.setWorkingDirectory(QStringLiteral(VESTREL_BUILD_DIR));
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VESTREL_CPACK),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("-B"), saida_->path()});
        p.waitForFinished(300000);
        log_ = new QString(QString::fromUtf8(p.readAll()));
        const QStringList debs = QDir(saida_->path()).entryList({QStringLiteral("vestrel_*.deb")}, QDir::Files);
        deb_ = new QString(debs.size() == 1 ? QDir(saida_->path()).filePath(debs.first()) : QString());
    }
    static void TearDownTestSuite() {
        delete saida_;
        delete log_;
        delete deb_;
    }
    void SetUp() override { ASSERT_FALSE(deb_->isEmpty()) << log_->toStdString(); }

    // dpkg-deb -I prints control fields indented by one space. The multiline pattern picks the
    // named field's value and returns an empty string when the field is absent.
    static QString campo(const QString& controle, const QString& nome) {
        const QRegularExpression re(QStringLiteral("^ %1: (.*)$").arg(nome), QRegularExpression::MultilineOption);
        return re.match(controle).captured(1).trimmed();
    }

    static inline QTemporaryDir* saida_ = nullptr;
    static inline QString* log_ = nullptr;
    static inline QString* deb_ = nullptr;
};

TEST_F(PacoteDebian, IsNamedAfterTheVersionAndDeclaresWhatTheProgramNeedsAtRunTime) {
    EXPECT_TRUE(QFileInfo(*deb_).fileName().startsWith(QStringLiteral("vestrel_" VESTREL_VERSAO "_")))
        << deb_->toStdString();
    const Execucao info = rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("-I"), *deb_});
    ASSERT_EQ(info.codigo, 0) << info.saida.toStdString();
    EXPECT_EQ(campo(info.saida, QStringLiteral("Package")), QStringLiteral("vestrel"));
    EXPECT_EQ(campo(info.saida, QStringLiteral("Version")), QStringLiteral(VESTREL_VERSAO));
    EXPECT_FALSE(campo(info.saida, QStringLiteral("Maintainer")).isEmpty());

    QStringList dependencias;
    // Keeps only the package name of each entry, so "libc6 (>= 2.34)" becomes "libc6".
    for (const QString& d : campo(info.saida, QStringLiteral("Depends")).split(u',', Qt::SkipEmptyParts))
        dependencias.append(d.trimmed().section(u' ', 0, 0));
    // The Firebird client is loaded at run time and the fonts are read by the templates: no linker sees
    // them. The rest comes from the libraries the binary links.
    for (const char* pacote : {"libfbclient2", "fonts-liberation2", "libqt6core6", "libqt6gui6", "libqt6widgets6",
                               "libqt6printsupport6", "libstdc++6"})
        EXPECT_TRUE(dependencias.contains(QString::fromLatin1(pacote)))
            << pacote << " missing from " << dependencias.join(u' ').toStdString();
    // Exactly one libzint package, whatever suffix its name carries.
    EXPECT_TRUE(dependencias.filter(QRegularExpression(QStringLiteral("^libzint"))).size() == 1)
        << dependencias.join(u' ').toStdString();
}

// dpkg-deb -c prints a tar listing in which the path is the last space-separated field and
// directory lines start with 'd'.
TEST_F(PacoteDebian, HoldsTheProgramItsTemplatesAndItsDesktopFilesUnderUsr) {
    const Execucao conteudo = rodar(QStringLiteral("dpkg-deb"), {QStringLiteral("-c"), *deb_});
    ASSERT_EQ(conteudo.codigo, 0) << conteudo.saida.toStdString();
    QStringList arquivos;
    for (const QString& linha : conteudo.saida.split(u'\n', Qt::SkipEmptyParts))
        if (!linha.startsWith(u'd')) arquivos.append(linha.section(u' ', -1));
    for (const QString& esperado :
         {QStringLiteral("./usr/bin/vestrel"), QStringLiteral("./usr/share/applications/%1.desktop").arg(kId),
          QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(kId),
          QStringLiteral("./usr/share/icons/hicolor/scalable/apps/%1.svg").arg(kId),
          QStringLiteral("./usr/share/icons/hicolor/48x48/apps/%1.png").arg(kId),
          QStringLiteral("./usr/share/vestrel/rel/fRelPadrao.fr3")})
        EXPECT_TRUE(arquivos.contains(esperado)) << esperado.toStdString();
    const int modelos = QDir(QStringLiteral(VESTREL_SOURCE_DIR "/rel")).entryList(QDir::Files).size();
    EXPECT_EQ(arquivos.filter(QStringLiteral("./usr/share/vestrel/rel/")).size(), modelos);
    // The five besides the templates are the binary, the desktop entry, the metadata and the two
    // icons.
    EXPECT_EQ(arquivos.size(), modelos + 5) << arquivos.join(u'\n').toStdString();
}

}  // namespace
