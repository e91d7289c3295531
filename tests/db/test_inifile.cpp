#include <gtest/gtest.h>

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>

#include "db/inifile.h"

namespace {

// Names each case of a table after its `name` member.
struct CaseName {
    template <class Case>
    std::string operator()(const testing::TestParamInfo<Case>& param) const {
        return param.param.name;
    }
};

// Bytes as a std::string, so a failure prints them with escapes and shows where they differ.
std::string fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return "<unreadable>";
    return file.readAll().toStdString();
}

void putBytes(const QString& path, const std::string& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes.data(), qint64(bytes.size())), qint64(bytes.size()));
}

class IniTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path(const QString& name = QStringLiteral("norvo.ini")) const { return dir_.filePath(name); }

    QTemporaryDir dir_;
};

// ---- Reading --------------------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    const char* expected;  // UTF-8
};

class IniRead : public IniTest, public testing::WithParamInterface<ReadCase> {};

TEST_P(IniRead, FindsTheValue) {
    const ReadCase& c = GetParam();
    putBytes(path(), c.file);
    db::IniFile ini(path());
    EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<default>")),
              QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniRead,
    testing::Values(
        ReadCase{"NamesIgnoreCase", "[config]\nIMP=1\n", "Config", "imp", "1"},
        ReadCase{"ValueIsTrimmed", "[Config]\n  modorc  =  \t PDV \t \n", "Config", "modorc", "PDV"},
        ReadCase{"BlanksInsideStay", "[Config]\nmodorc=Matricial LX-350\n", "Config", "modorc", "Matricial LX-350"},
        ReadCase{"EmptyValueIsNotMissing", "[Config]\nmodorc=\n", "Config", "modorc", ""},
        ReadCase{"EqualsInsideValue", "[FB]\nDatabase=a=b\n", "FB", "Database", "a=b"},
        ReadCase{"CrLfLines", "[FB]\r\nUser=ana\r\n", "FB", "User", "ana"},
        ReadCase{"LastLineWithoutEnding", "[FB]\nUser=ana", "FB", "User", "ana"},
        ReadCase{"KeyOfAnotherSection", "[FB]\nImp=1\n[Config]\n", "Config", "Imp", "<default>"},
        ReadCase{"KeyBeforeAnySection", "Imp=1\n[Config]\n", "Config", "Imp", "<default>"},
        ReadCase{"CommentedOutKey", "[Config]\n;Imp=1\n", "Config", "Imp", "<default>"},
        ReadCase{"FirstKeyWins", "[Config]\nImp=1\nIMP=0\n", "Config", "Imp", "1"},
        ReadCase{"FirstSectionWins", "[Config]\nImp=1\n[CONFIG]\nImpSelecao=1\n", "Config", "ImpSelecao", "<default>"},
        ReadCase{"Windows1252Text", "[Config]\nZR_DUPLICA_PAGINA_PEDIDO=N\xE3o\n", "Config", "ZR_DUPLICA_PAGINA_PEDIDO",
                 "N\xC3\xA3o"},
        ReadCase{"Windows1252IsNotLatin1", "[Config]\nmodorc=\x80 \x93x\x94\n", "Config", "modorc",
                 "\xE2\x82\xAC \xE2\x80\x9Cx\xE2\x80\x9D"},
        ReadCase{"Utf8Text", "[Config]\nZR_DUPLICA_PAGINA_PEDIDO=N\xC3\xA3o\n", "Config", "ZR_DUPLICA_PAGINA_PEDIDO",
                 "N\xC3\xA3o"},
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[Config]\nImp=1\n", "Config", "Imp", "1"}),
    CaseName());

TEST_F(IniTest, ValueIsCutAt2047Characters) {
    const std::string longValue(3000, 'x');
    putBytes(path(), "[Config]\nmodorc=" + longValue + "\n");
    EXPECT_EQ(db::IniFile(path()).readString(QStringLiteral("Config"), QStringLiteral("modorc"), {}),
              QString(2047, u'x'));
}

TEST_F(IniTest, MissingFileReadsDefaultsAndFirstWriteCreatesIt) {
    db::IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("FB"), QStringLiteral("User"), QStringLiteral("SYSDBA")),
              QStringLiteral("SYSDBA"));
    EXPECT_TRUE(ini.readBool(QStringLiteral("Config"), QStringLiteral("Imp"), true));
    EXPECT_FALSE(QFile::exists(path())) << "reading must not create the file";

    ini.writeBool(QStringLiteral("Config"), QStringLiteral("Imp"), true);
    EXPECT_EQ(fileBytes(path()), "[Config]\nImp=1\n");
}

// Nothing is cached: what another program writes between two reads is seen by the second.
TEST_F(IniTest, EveryReadGoesToTheFile) {
    db::IniFile ini(path());
    putBytes(path(), "[Config]\nmodorc=PDV\n");
    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("modorc"), {}), QStringLiteral("PDV"));
    putBytes(path(), "[Config]\nmodorc=Matricial LX-350\n");
    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("modorc"), {}),
              QStringLiteral("Matricial LX-350"));
}

// ---- Booleans -------------------------------------------------------------------------------------------

struct BoolCase {
    const char* name;
    const char* line;  // nullptr: the key is missing
    bool defaultValue;
    bool expected;
};

class IniBool : public IniTest, public testing::WithParamInterface<BoolCase> {};

TEST_P(IniBool, ReadsWholeNumbersOnly) {
    const BoolCase& c = GetParam();
    putBytes(path(), std::string("[Config]\n") + (c.line ? c.line : "Outra=1") + "\n");
    EXPECT_EQ(db::IniFile(path()).readBool(QStringLiteral("Config"), QStringLiteral("Imp"), c.defaultValue),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Values, IniBool,
                         testing::Values(BoolCase{"YesGivesDefaultFalse", "Imp=yes", false, false},
                                         BoolCase{"YesGivesDefaultTrue", "Imp=yes", true, true},
                                         BoolCase{"TwoIsTrue", "Imp=2", false, true},
                                         BoolCase{"ZeroIsFalse", "Imp=0", true, false},
                                         BoolCase{"MinusOneIsTrue", "Imp=-1", false, true},
                                         BoolCase{"EmptyGivesDefault", "Imp=", true, true},
                                         BoolCase{"MissingGivesDefault", nullptr, true, true},
                                         BoolCase{"BlanksAroundOne", "Imp= 1 ", false, true},
                                         BoolCase{"BlanksAroundZero", "Imp= 0 ", true, false}),
                         CaseName());

// ---- Writing --------------------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;  // UTF-8
    std::string after;
};

class IniWrite : public IniTest, public testing::WithParamInterface<WriteCase> {};

TEST_P(IniWrite, ChangesOnlyItsLine) {
    const WriteCase& c = GetParam();
    putBytes(path(), c.before);
    db::IniFile ini(path());
    ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.value));
    EXPECT_EQ(fileBytes(path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, IniWrite,
    testing::Values(
        WriteCase{"ReplacesInPlaceKeepingSpelling", "[config]\nIMP = 0\nOutra=x\n", "Config", "imp", "1",
                  "[config]\nIMP = 1\nOutra=x\n"},
        WriteCase{"AppendsKeyToItsSection",
                  "[FB]\nDatabase=/dados/norvo.fdb\n\n[Config]\nImp=1\n;fim\n\n\n[Outra]\nk=v\n", "Config",
                  "ImpSelecao", "0",
                  "[FB]\nDatabase=/dados/norvo.fdb\n\n[Config]\nImp=1\n;fim\nImpSelecao=0\n\n\n[Outra]\nk=v\n"},
        WriteCase{"AppendsKeyToEmptySection", "[Config]\n\n[FB]\n", "Config", "Imp", "1", "[Config]\nImp=1\n\n[FB]\n"},
        WriteCase{"AppendsKeyAfterUnterminatedLastLine", "[Config]\nImp=1", "Config", "modorc", "PDV",
                  "[Config]\nImp=1\nmodorc=PDV\n"},
        WriteCase{"AppendsSectionAfterBlankLine", "[FB]\nDatabase=x\n", "Config", "Imp", "1",
                  "[FB]\nDatabase=x\n\n[Config]\nImp=1\n"},
        WriteCase{"AppendsSectionWithoutSecondBlankLine", "[FB]\nDatabase=x\n\n", "Config", "Imp", "1",
                  "[FB]\nDatabase=x\n\n[Config]\nImp=1\n"},
        WriteCase{"WritesIntoEmptyFile", "", "Config", "Imp", "1", "[Config]\nImp=1\n"},
        WriteCase{"KeepsUnknownLines", "solta antes\n[Config]\n  linha ] estranha\n;Imp=9\n# outra\nImp=0\n[ sem fim\n",
                  "Config", "Imp", "1",
                  "solta antes\n[Config]\n  linha ] estranha\n;Imp=9\n# outra\nImp=1\n[ sem fim\n"},
        WriteCase{"FirstSectionWins", "[Config]\nA=1\n\n[CONFIG]\nImp=0\n", "Config", "Imp", "1",
                  "[Config]\nA=1\nImp=1\n\n[CONFIG]\nImp=0\n"},
        WriteCase{"FirstKeyWins", "[Config]\nImp=0\nImp=0\n", "Config", "IMP", "1", "[Config]\nImp=1\nImp=0\n"},
        WriteCase{"KeepsCrLf", "[FB]\r\nDatabase=x\r\n[Config]\r\nImp=0\r\n", "Config", "ImpSelecao", "1",
                  "[FB]\r\nDatabase=x\r\n[Config]\r\nImp=0\r\nImpSelecao=1\r\n"},
        WriteCase{"NewSectionUsesCrLf", "[FB]\r\nDatabase=x\r\n", "Config", "Imp", "1",
                  "[FB]\r\nDatabase=x\r\n\r\n[Config]\r\nImp=1\r\n"},
        WriteCase{"KeepsWindows1252BytesOfOtherLines",
                  "[Config]\r\n; pre\xE7o em \x80, nota\xE7\xE3o\r\nZR_DUPLICA_PAGINA_PEDIDO=N\xE3o\r\nImp=0\r\n",
                  "Config", "Imp", "1",
                  "[Config]\r\n; pre\xE7o em \x80, nota\xE7\xE3o\r\nZR_DUPLICA_PAGINA_PEDIDO=N\xE3o\r\nImp=1\r\n"},
        WriteCase{"WritesWindows1252IntoWindows1252File", "[Config]\nmodorc=Cota\xE7\xE3o\n", "Config", "ZR_MOSTTOTNFF",
                  "N\xC3\xA3o", "[Config]\nmodorc=Cota\xE7\xE3o\nZR_MOSTTOTNFF=N\xE3o\n"},
        WriteCase{"WritesUtf8IntoUtf8File", "[Config]\nmodorc=Cota\xC3\xA7\xC3\xA3o\n", "Config", "ZR_MOSTTOTNFF",
                  "N\xC3\xA3o", "[Config]\nmodorc=Cota\xC3\xA7\xC3\xA3o\nZR_MOSTTOTNFF=N\xC3\xA3o\n"},
        // A plain-ASCII file is taken for the ERP's own, so new accents go in as Windows-1252.
        WriteCase{"WritesWindows1252IntoAsciiFile", "[Config]\nImp=1\n", "Config", "ZR_MOSTTOTNFF", "N\xC3\xA3o",
                  "[Config]\nImp=1\nZR_MOSTTOTNFF=N\xE3o\n"},
        WriteCase{"KeepsByteOrderMark", "\xEF\xBB\xBF[Config]\nImp=0\n", "Config", "ZR_MOSTTOTNFF", "N\xC3\xA3o",
                  "\xEF\xBB\xBF[Config]\nImp=0\nZR_MOSTTOTNFF=N\xC3\xA3o\n"},
        WriteCase{"LineBreakInValueStaysOnOneLine", "[Config]\n", "Config", "modorc", "a\r\nb",
                  "[Config]\nmodorc=a  b\n"}),
    CaseName());

TEST_F(IniTest, WritesWholeNumbersAndBooleans) {
    db::IniFile ini(path());
    ini.writeInteger(QStringLiteral("Config"), QStringLiteral("filtro_index"), -1);
    ini.writeBool(QStringLiteral("Config"), QStringLiteral("Imp"), false);
    ini.writeBool(QStringLiteral("Config"), QStringLiteral("ImpSelecao"), true);
    EXPECT_EQ(fileBytes(path()), "[Config]\nfiltro_index=-1\nImp=0\nImpSelecao=1\n");
}

// ---- Refused writes -------------------------------------------------------------------------------------

QString expectedMessage(const QString& path) {
    return QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(path);
}

QString writeError(db::IniFile& ini) {
    try {
        ini.writeBool(QStringLiteral("Config"), QStringLiteral("Imp"), true);
    } catch (const db::IniWriteError& e) {
        return QString::fromUtf8(e.what());
    }
    return QStringLiteral("<no error>");
}

// The tests run as root, which ignores permission bits. These targets are refused by the file system
// itself: a folder in the path that is a regular file, and a target that is a folder.
TEST_F(IniTest, WriteBelowARegularFileIsRefused) {
    putBytes(path(QStringLiteral("programa")), "not a folder");
    const QString target = path(QStringLiteral("programa/norvo.ini"));
    db::IniFile ini(target);
    EXPECT_EQ(writeError(ini), expectedMessage(target));
}

TEST_F(IniTest, WriteOverAFolderIsRefused) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("norvo.ini")));
    db::IniFile ini(path());
    EXPECT_EQ(writeError(ini), expectedMessage(path()));
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

// What an operator meets: the ERP's file marked read-only. Root writes it anyway, so this only runs as a user.
TEST_F(IniTest, WriteToReadOnlyFileIsRefusedAndLeavesItAlone) {
    if (geteuid() == 0) GTEST_SKIP() << "root ignores the read-only bit";
    putBytes(path(), "[Config]\nImp=0\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    db::IniFile ini(path());
    EXPECT_EQ(writeError(ini), expectedMessage(path()));
    EXPECT_EQ(fileBytes(path()), "[Config]\nImp=0\n");
}

}  // namespace
