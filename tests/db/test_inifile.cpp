#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "db/inifile.h"
#include "permissionbits.h"

namespace {

// Names each case of a table after its `name` member.
struct IniCaseName {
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

// The text as UTF-16 with its byte order mark, as a Windows editor saves "Unicode" files.
std::string utf16(const char* utf8, bool bigEndian = false) {
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const QChar c : QString::fromUtf8(utf8)) {
        const char high = char(c.unicode() >> 8), low = char(c.unicode() & 0xFF);
        out += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return out;
}

struct stat statOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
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

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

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
        ReadCase{"ByteOrderMark", "\xEF\xBB\xBF[Config]\nImp=1\n", "Config", "Imp", "1"},
        ReadCase{"BareCrLines", "[FB]\rUser=ana\rPassword=x\r", "FB", "User", "ana"},
        ReadCase{"BareCrBeforeSection", "[FB]\r\nImp=0\r[Config]\nImp=1", "Config", "Imp", "1"},
        ReadCase{"Utf16LittleEndian", utf16("[FB]\r\nUser=jo\xC3\xA3o\r\n"), "FB", "User", "jo\xC3\xA3o"},
        ReadCase{"Utf16BigEndian", utf16("[FB]\r\nUser=jo\xC3\xA3o\r\n", true), "FB", "User", "jo\xC3\xA3o"}),
    IniCaseName());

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

void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << c.name;
}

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
                         IniCaseName());

// ---- Writing --------------------------------------------------------------------------------------------

struct WriteCase {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;  // UTF-8
    std::string after;
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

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
                  "[Config]\nmodorc=a  b\n"},
        // A read takes in 2047 characters of it; a write of another key leaves all of it.
        WriteCase{"KeepsA300KBValueOfAnotherKey", "[Config]\r\nobs=" + std::string(300 * 1024, 'x') + "\r\nImp=0\r\n",
                  "Config", "Imp", "1", "[Config]\r\nobs=" + std::string(300 * 1024, 'x') + "\r\nImp=1\r\n"}),
    IniCaseName());

// ---- Encoding and line ends across writes -----------------------------------------------------------------

// The encoding is decided once, from the file as first found (or as first written), and every later
// write keeps it: a write never re-encodes the lines it does not change, and never changes how the
// other keys read.
struct SequenceCase {
    const char* name;
    std::optional<std::string> before;                        // nullopt: no file
    std::vector<std::pair<const char*, const char*>> writes;  // keys of [Config], values in UTF-8
    std::string after;
    std::vector<std::pair<const char*, const char*>> reads;  // what [Config] reads afterwards
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
    *os << c.name;
}

class IniSequence : public IniTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(IniSequence, KeepsTheFilesEncodingAndLineEnds) {
    const SequenceCase& c = GetParam();
    if (c.before) putBytes(path(), *c.before);
    db::IniFile ini(path());
    for (const auto& [key, value] : c.writes)
        ini.writeString(QStringLiteral("Config"), QString::fromUtf8(key), QString::fromUtf8(value));
    EXPECT_EQ(fileBytes(path()), c.after);
    for (const auto& [key, expected] : c.reads) {
        EXPECT_EQ(ini.readString(QStringLiteral("Config"), QString::fromUtf8(key), QStringLiteral("<default>")),
                  QString::fromUtf8(expected))
            << key;
        // A store that starts afresh on the same bytes reads the same.
        EXPECT_EQ(db::IniFile(path()).readString(QStringLiteral("Config"), QString::fromUtf8(key), {}),
                  QString::fromUtf8(expected))
            << key << " read afresh";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Writes, IniSequence,
    testing::Values(SequenceCase{"NewFileIsWindows1252",
                                 std::nullopt,
                                 {{"ZR_MOSTTOTNFF", "N\xC3\xA3o"}},
                                 "[Config]\nZR_MOSTTOTNFF=N\xE3o\n",
                                 {{"ZR_MOSTTOTNFF", "N\xC3\xA3o"}}},
                    SequenceCase{"AsciiFileStaysWindows1252",
                                 "[Config]\r\nImp=1\r\n",
                                 {{"a", "\xC3\xA3o"}, {"b", "a\xC3\xA7\xC3\xA3o"}, {"a", "p\xC3\xA3o"}},
                                 "[Config]\r\nImp=1\r\na=p\xE3o\r\nb=a\xE7\xE3o\r\n",
                                 {{"a", "p\xC3\xA3o"}, {"b", "a\xC3\xA7\xC3\xA3o"}}},
                    // "A" holds two Windows-1252 characters that happen to form valid UTF-8 once "B" loses its accent.
                    SequenceCase{"RemovingTheOnlyInvalidByteKeepsWindows1252",
                                 "[Config]\nA=\xC3\xA3\nB=\xE3\n",
                                 {{"B", "x"}, {"C", "\xC3\xA9"}},
                                 "[Config]\nA=\xC3\xA3\nB=x\nC=\xE9\n",
                                 {{"A", "\xC3\x83\xC2\xA3"}, {"C", "\xC3\xA9"}}},
                    SequenceCase{"Utf8FileStaysUtf8",
                                 "[Config]\nA=\xC3\xA3\n",
                                 {{"B", "\xC3\xA7"}, {"A", "a"}},
                                 "[Config]\nA=a\nB=\xC3\xA7\n",
                                 {{"B", "\xC3\xA7"}}},
                    SequenceCase{"AsciiFileWithByteOrderMarkIsUtf8",
                                 "\xEF\xBB\xBF[Config]\nImp=0\n",
                                 {{"B", "\xC3\xA7"}},
                                 "\xEF\xBB\xBF[Config]\nImp=0\nB=\xC3\xA7\n",
                                 {{"B", "\xC3\xA7"}}},
                    SequenceCase{"Utf16FileStaysUtf16",
                                 utf16("[FB]\r\nUser=ana\r\n[Config]\r\nImp=0\r\n"),
                                 {{"Imp", "1"}, {"B", "\xC3\xA7\xE2\x82\xAC"}},
                                 utf16("[FB]\r\nUser=ana\r\n[Config]\r\nImp=1\r\nB=\xC3\xA7\xE2\x82\xAC\r\n"),
                                 {{"Imp", "1"}, {"B", "\xC3\xA7\xE2\x82\xAC"}}},
                    SequenceCase{"Utf16BigEndianGetsASection",
                                 utf16("[FB]\r\nUser=ana", true),
                                 {{"Imp", "1"}},
                                 utf16("[FB]\r\nUser=ana\r\n\r\n[Config]\r\nImp=1\r\n", true),
                                 {{"Imp", "1"}}},
                    // Found by fuzz_inifile: a cut-off last byte stays last and the new lines keep their alignment.
                    SequenceCase{"Utf16OddLastByteStaysLast",
                                 utf16("[FB]\r\nUser=ana") + "x",
                                 {{"Imp", "1"}},
                                 utf16("[FB]\r\nUser=ana\r\n\r\n[Config]\r\nImp=1\r\n") + "x",
                                 {{"Imp", "1"}}},
                    SequenceCase{"BareCrFile",
                                 "[Config]\rImp=0\rOutra=x\r",
                                 {{"Imp", "1"}, {"Nova", "2"}},
                                 "[Config]\rImp=1\rOutra=x\rNova=2\r",
                                 {{"Imp", "1"}, {"Outra", "x"}, {"Nova", "2"}}},
                    SequenceCase{"BareCrAfterCrLf",
                                 "[FB]\r\nDatabase=x\r[Config]\r\nImp=0",
                                 {{"Imp", "1"}, {"Nova", "2"}},
                                 "[FB]\r\nDatabase=x\r[Config]\r\nImp=1\r\nNova=2\r\n",
                                 {{"Imp", "1"}}},
                    SequenceCase{"LeadingBlankDoesNotGrow",
                                 "[Config]\nleftmargin=10\n",
                                 {{"leftmargin", " 12"}, {"leftmargin", " 12"}, {"leftmargin", " 12"}},
                                 "[Config]\nleftmargin= 12\n",
                                 {{"leftmargin", "12"}}},
                    SequenceCase{"LeadingBlankKeepsTheLinesSpacing",
                                 "[Config]\nleftmargin = 10\n",
                                 {{"leftmargin", "  7"}, {"leftmargin", "  7"}, {"leftmargin", "8"}},
                                 "[Config]\nleftmargin =  8\n",
                                 {{"leftmargin", "8"}}}),
    IniCaseName());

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

// What an operator meets: the ERP's file marked read-only, in a folder that allows new files (a rename
// over it would succeed, and must not be tried).
TEST_F(IniTest, WriteToReadOnlyFileIsRefusedAndLeavesItAlone) {
    putBytes(path(), "[Config]\nImp=0\n");
    ASSERT_TRUE(QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    db::IniFile ini(path());
    {
        testsupport::PermissionBitsHold asAnOperator;
        EXPECT_EQ(writeError(ini), expectedMessage(path()));
    }
    EXPECT_EQ(fileBytes(path()), "[Config]\nImp=0\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("norvo.ini")});
}

// ---- Keeping the file itself --------------------------------------------------------------------------------

// The ERP's file may belong to another user of the shop (it holds the database password): a write keeps
// who owns it and who may read it.
TEST_F(IniTest, UnchangedValueLeavesTheFileUntouched) {
    putBytes(path(), "[Config]\r\nfiltro_index=0\r\nImp=1\r\n");
    // Root gives it to another user; anyone else keeps it (and could not give it away).
    if (geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), 4321, 4321), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    const struct stat before = statOf(path());

    db::IniFile ini(path());
    ini.writeInteger(QStringLiteral("Config"), QStringLiteral("filtro_index"), 0);
    ini.writeBool(QStringLiteral("config"), QStringLiteral("IMP"), true);

    const struct stat after = statOf(path());
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_EQ(fileBytes(path()), "[Config]\r\nfiltro_index=0\r\nImp=1\r\n");
}

TEST_F(IniTest, ChangedValueKeepsOwnerAndMode) {
    putBytes(path(), "[Config]\nfiltro_index=0\n");
    // Root gives it to another user; anyone else keeps it (and could not give it away).
    if (geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(path()).constData(), 4321, 4321), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    const struct stat before = statOf(path());

    db::IniFile(path()).writeInteger(QStringLiteral("Config"), QStringLiteral("filtro_index"), 1);

    const struct stat after = statOf(path());
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(fileBytes(path()), "[Config]\nfiltro_index=1\n");
    EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("norvo.ini")});
}

// A second name of the same file (a shop that links Norvo's folder elsewhere) sees the change.
TEST_F(IniTest, HardLinkedFileIsWrittenInPlace) {
    putBytes(path(), "[Config]\nImp=0\n");
    ASSERT_EQ(
        ::link(QFile::encodeName(path()).constData(), QFile::encodeName(path(QStringLiteral("outro.ini"))).constData()),
        0);
    const ino_t inode = statOf(path()).st_ino;

    db::IniFile(path()).writeBool(QStringLiteral("Config"), QStringLiteral("Imp"), true);

    EXPECT_EQ(statOf(path()).st_ino, inode);
    EXPECT_EQ(statOf(path()).st_nlink, nlink_t(2));
    EXPECT_EQ(fileBytes(path(QStringLiteral("outro.ini"))), "[Config]\nImp=1\n");
}

TEST_F(IniTest, SymbolicLinkStaysALink) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("dados")));
    putBytes(path(QStringLiteral("dados/norvo.ini")), "[Config]\nImp=0\n");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("dados/norvo.ini")), path()));

    db::IniFile(path()).writeBool(QStringLiteral("Config"), QStringLiteral("Imp"), true);

    EXPECT_TRUE(QFileInfo(path()).isSymLink());
    EXPECT_EQ(fileBytes(path(QStringLiteral("dados/norvo.ini"))), "[Config]\nImp=1\n");
}

// A folder the operator may not add files to, holding a settings file the operator may write: the
// write goes into the file itself.
TEST_F(IniTest, WritableFileInReadOnlyFolderIsWritten) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("programa")));
    const QString target = path(QStringLiteral("programa/norvo.ini"));
    putBytes(target, "[FB]\nDatabase=x\n\n[Config]\nImp=0\nmodorc=PDV\n");
    const ino_t inode = statOf(target).st_ino;
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("programa"))).constData(), 0555), 0);

    db::IniFile ini(target);
    {
        testsupport::PermissionBitsHold asAnOperator;
        // Shorter, then longer than what was there: the file ends where its new text ends.
        ini.writeString(QStringLiteral("Config"), QStringLiteral("modorc"), QStringLiteral("1/4"));
        EXPECT_EQ(fileBytes(target), "[FB]\nDatabase=x\n\n[Config]\nImp=0\nmodorc=1/4\n");
        ini.writeString(QStringLiteral("Config"), QStringLiteral("modorc"), QStringLiteral("Matricial LX-350"));
        ini.writeBool(QStringLiteral("Config"), QStringLiteral("ImpSelecao"), true);
    }
    EXPECT_EQ(fileBytes(target), "[FB]\nDatabase=x\n\n[Config]\nImp=0\nmodorc=Matricial LX-350\nImpSelecao=1\n");
    EXPECT_EQ(statOf(target).st_ino, inode);
    ::chmod(QFile::encodeName(path(QStringLiteral("programa"))).constData(), 0755);
}

// Neither the folder nor the file takes a write: refused, and the file stays as it was.
TEST_F(IniTest, ReadOnlyFileInReadOnlyFolderIsRefused) {
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("programa")));
    const QString target = path(QStringLiteral("programa/norvo.ini"));
    putBytes(target, "[Config]\nImp=0\n");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0444), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path(QStringLiteral("programa"))).constData(), 0555), 0);

    db::IniFile ini(target);
    {
        testsupport::PermissionBitsHold asAnOperator;
        EXPECT_EQ(writeError(ini), expectedMessage(target));
    }
    EXPECT_EQ(fileBytes(target), "[Config]\nImp=0\n");
    ::chmod(QFile::encodeName(path(QStringLiteral("programa"))).constData(), 0755);
}

// ---- Seeing what others write -------------------------------------------------------------------------------

// An edit of the same length that even puts the old modification time back (as a copy tool may) is
// still seen by the next read.
TEST_F(IniTest, SameSizeEditWithTheOldTimeIsSeen) {
    putBytes(path(), "[Config]\nmodorc=PDV\n");
    db::IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("modorc"), {}), QStringLiteral("PDV"));
    const struct stat before = statOf(path());

    putBytes(path(), "[Config]\nmodorc=1/4\n");
    const struct timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path()).constData(), times, 0), 0);

    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("modorc"), {}), QStringLiteral("1/4"));
}

// Another program writes right after this one, within the same tick of the file system's clock.
TEST_F(IniTest, AnEditRightAfterAWriteIsSeen) {
    putBytes(path(), "[Config]\nmodorc=PDV\n");
    db::IniFile ini(path());
    ini.writeString(QStringLiteral("Config"), QStringLiteral("modorc"), QStringLiteral("Ag"));
    QFile other(path());
    ASSERT_TRUE(other.open(QIODevice::ReadWrite));
    ASSERT_TRUE(other.seek(16));
    ASSERT_EQ(other.write("Xy"), 2);
    other.close();
    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("modorc"), {}), QStringLiteral("Xy"));
    // And a write then starts from what the other program left.
    ini.writeBool(QStringLiteral("Config"), QStringLiteral("Imp"), true);
    EXPECT_EQ(fileBytes(path()), "[Config]\nmodorc=Xy\nImp=1\n");
}

// The store keeps its parsed file in step with its writes instead of parsing again: after each of many
// writes (new keys, new sections, longer and shorter values, accents, a last line without its ending), it
// reads every key as a store that parses the written bytes afresh does.
TEST_F(IniTest, ParsedFileKeepsInStepWithWrites) {
    putBytes(path(), "; Norvo\r\n[FB]\r\nDatabase=x\r\n\r\n[Config]\rImp=0\n  modorc = PDV  \r\n[Outra]\r\nk=v");
    const QStringList sections{QStringLiteral("FB"), QStringLiteral("Config"), QStringLiteral("outra"),
                               QStringLiteral("Nova"), QStringLiteral("Seção")};
    const QStringList keys{QStringLiteral("Imp"), QStringLiteral("modorc"), QStringLiteral("K"),
                           QStringLiteral("leftmargin"), QStringLiteral("ação")};
    const QStringList values{QString(),
                             QStringLiteral("1"),
                             QStringLiteral(" 12 "),
                             QStringLiteral("Não"),
                             QStringLiteral("Matricial LX-350"),
                             QString(300, u'x')};
    db::IniFile ini(path());
    quint32 seed = 12345;
    auto next = [&seed](qsizetype n) {
        seed = seed * 1103515245u + 12345u;
        return qsizetype((seed >> 16) % quint32(n));
    };
    for (int step = 0; step < 80; ++step) {
        ini.writeString(sections[next(sections.size())], keys[next(keys.size())], values[next(values.size())]);
        db::IniFile fresh(path());
        for (const QString& section : sections)
            for (const QString& key : keys)
                ASSERT_EQ(ini.readString(section, key, QStringLiteral("<none>")),
                          fresh.readString(section, key, QStringLiteral("<none>")))
                    << "step " << step << ", " << section.toStdString() << "/" << key.toStdString();
    }
}

// ---- Another program rewriting the file in place ------------------------------------------------------------

// The ERP's file as the other program keeps it.
const std::string kNorvoFile =
    "[FB]\r\nDatabase=servidor:/dados/norvo.fdb\r\nUser=SYSDBA\r\n\r\n[Norvo]\r\nEmpresa=1\r\nTerminal=CAIXA 02\r\n"
    "\r\n[Config]\r\nImp=0\r\n";

// Another program that, 20 times a second, reads the whole file and writes it back where it stands: it
// opens it for writing, which empties it, and only then writes its text (a program formats its lines
// after opening the file, and may be put to sleep in between; here it sleeps 2 ms). It notes every file
// it read that had lost a section of its own.
class InPlaceRewriter {
public:
    explicit InPlaceRewriter(const QString& path) : path_(QFile::encodeName(path)), thread_([this] { run(); }) {}
    ~InPlaceRewriter() { stop(); }

    void stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
    }
    int rounds() const { return rounds_; }
    int filesMissingASection() const { return missing_; }

private:
    void run() {
        while (!stop_) {
            std::string text;
            {
                const int fd = ::open(path_.constData(), O_RDONLY | O_CLOEXEC);
                char buffer[4096];
                ssize_t n = 0;
                while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, std::size_t(n));
                if (fd >= 0) ::close(fd);
            }
            if (text.find("[FB]") == std::string::npos || text.find("[Norvo]") == std::string::npos) ++missing_;
            const int fd = ::open(path_.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
            if (fd >= 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                const ssize_t written = ::write(fd, text.data(), text.size());
                (void)written;
                ::close(fd);
            }
            ++rounds_;
            std::this_thread::sleep_for(std::chrono::milliseconds(48));
        }
    }

    QByteArray path_;
    std::atomic<bool> stop_{false};
    std::atomic<int> rounds_{0}, missing_{0};
    std::thread thread_;
};

// The program's store, which has read the file at start, as the program's has.
std::unique_ptr<db::IniFile> storeThatReadIt(const QString& path) {
    auto ini = std::make_unique<db::IniFile>(path);
    EXPECT_EQ(ini->readString(QStringLiteral("FB"), QStringLiteral("User"), {}), QStringLiteral("SYSDBA"));
    return ini;
}

// Reads that catch the file emptied by the other program's rewrite read it again, and never answer with
// the defaults of a file that is not empty.
TEST_F(IniTest, ReadsWhileAnotherProgramRewritesTheFileInPlace) {
    putBytes(path(), kNorvoFile);
    const std::unique_ptr<db::IniFile> store = storeThatReadIt(path());
    db::IniFile& ini = *store;
    InPlaceRewriter other(path());
    int reads = 0, wrong = 0;
    while (other.rounds() < 20 || reads < 150) {
        ++reads;
        if (ini.readString(QStringLiteral("FB"), QStringLiteral("Database"), QStringLiteral("<default>")) !=
            QStringLiteral("servidor:/dados/norvo.fdb"))
            ++wrong;
    }
    other.stop();
    EXPECT_EQ(wrong, 0) << "of " << reads << " reads";
}

// Writes in a loop, as many "Salvar" in a row, while the other program rewrites the file: none of them
// takes a file caught empty for the whole file, and none replaces the file by one made from what it no
// longer holds, so the other program never finds a section of its own gone.
TEST_F(IniTest, WritesWhileAnotherProgramRewritesTheFileInPlaceKeepEverySection) {
    putBytes(path(), kNorvoFile);
    const std::unique_ptr<db::IniFile> store = storeThatReadIt(path());
    db::IniFile& ini = *store;
    InPlaceRewriter other(path());
    for (int round = 0; round < 150 || other.rounds() < 20; ++round) {
        ini.writeString(QStringLiteral("Config"), QStringLiteral("leftmargin"), QString::number(round));
        ini.writeString(QStringLiteral("Config"), QStringLiteral("ZR_MOD_Pedido"),
                        round % 2 ? QStringLiteral("PDV") : QStringLiteral("Grande"));
    }
    other.stop();
    EXPECT_EQ(other.filesMissingASection(), 0) << "of " << other.rounds() << " rewrites";

    const std::string after = fileBytes(path());
    for (const char* line : {"[FB]\r\nDatabase=servidor:/dados/norvo.fdb\r\nUser=SYSDBA\r\n",
                             "[Norvo]\r\nEmpresa=1\r\nTerminal=CAIXA 02\r\n", "[Config]\r\nImp=0\r\n"})
        EXPECT_NE(after.find(line), std::string::npos) << line << " is gone from:\n" << after;
    // And the store still writes what it is given.
    ini.writeString(QStringLiteral("Config"), QStringLiteral("leftmargin"), QStringLiteral("7"));
    EXPECT_EQ(db::IniFile(path()).readString(QStringLiteral("Config"), QStringLiteral("leftmargin"), {}),
              QStringLiteral("7"));
}

// ---- Attributes of the file ----------------------------------------------------------------------------------

// A POSIX access list as the kernel keeps it in system.posix_acl_access: version 2, then each entry's tag,
// permissions and id, little-endian, sorted by tag. This one also lets user 65534 read the file.
std::string accessList() {
    std::string acl;
    auto put = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) acl += char((value >> (8 * i)) & 0xFF);
    };
    put(2, 4);
    const quint32 none = 0xFFFFFFFF;
    const quint32 entries[][3] = {{0x01, 6, none}, {0x02, 4, 65534}, {0x04, 4, none}, {0x10, 4, none}, {0x20, 0, none}};
    for (const auto& e : entries) {
        put(e[0], 2);
        put(e[1], 2);
        put(e[2], 4);
    }
    return acl;
}

struct AttributeCase {
    const char* name;
    const char* attribute;
    std::string value;
};

void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.name;
}

class IniAttributes : public testing::TestWithParam<AttributeCase> {
protected:
    // A folder whose file system keeps extended attributes: the temporary folder's, or else one in the
    // build tree.
    void SetUp() override {
        for (const QString& base : {QDir::tempPath(), QStringLiteral(VESTREL_TEST_SCRATCH_DIR)}) {
            QDir().mkpath(base);
            auto dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/ini-XXXXXX"));
            if (!dir->isValid()) continue;
            const QByteArray probe = QFile::encodeName(dir->filePath(QStringLiteral("probe")));
            putBytes(dir->filePath(QStringLiteral("probe")), "x");
            const bool keepsThem = ::setxattr(probe.constData(), "user.probe", "1", 1, 0) == 0;
            QFile::remove(dir->filePath(QStringLiteral("probe")));
            if (keepsThem) {
                dir_ = std::move(dir);
                return;
            }
        }
        FAIL() << "no folder here keeps extended attributes";
    }

    QString path() const { return dir_->filePath(QStringLiteral("norvo.ini")); }

    std::unique_ptr<QTemporaryDir> dir_;
};

// The file keeps its access list and its attributes through a write, which therefore goes into the file
// itself: a new file in its place would have neither.
TEST_P(IniAttributes, AreKeptThroughAWrite) {
    const AttributeCase& c = GetParam();
    putBytes(path(), "[FB]\nDatabase=x\n\n[Config]\nImp=0\n");
    const QByteArray name = QFile::encodeName(path());
    ASSERT_EQ(::setxattr(name.constData(), c.attribute, c.value.data(), c.value.size(), 0), 0) << std::strerror(errno);
    const ino_t inode = statOf(path()).st_ino;

    db::IniFile(path()).writeBool(QStringLiteral("Config"), QStringLiteral("Imp"), true);

    EXPECT_EQ(fileBytes(path()), "[FB]\nDatabase=x\n\n[Config]\nImp=1\n");
    std::string kept(c.value.size() + 16, '\0');
    const ssize_t size = ::getxattr(name.constData(), c.attribute, kept.data(), kept.size());
    ASSERT_GE(size, 0) << c.attribute << " is gone";
    kept.resize(std::size_t(size));
    EXPECT_EQ(kept, c.value);
    EXPECT_EQ(statOf(path()).st_ino, inode);
}

INSTANTIATE_TEST_SUITE_P(File, IniAttributes,
                         testing::Values(AttributeCase{"UserAttribute", "user.origem", "norvo"},
                                         AttributeCase{"AccessList", "system.posix_acl_access", accessList()}),
                         IniCaseName());

TEST_F(IniTest, AFileThatGoesAwayReadsDefaults) {
    putBytes(path(), "[Config]\nmodorc=PDV\n");
    db::IniFile ini(path());
    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("modorc"), {}), QStringLiteral("PDV"));
    ASSERT_TRUE(QFile::remove(path()));
    EXPECT_EQ(ini.readString(QStringLiteral("Config"), QStringLiteral("modorc"), QStringLiteral("<default>")),
              QStringLiteral("<default>"));
}

}  // namespace
