// The client against a real embedded database made for each test: typed values, CHAR padding, accents
// across a WIN1252 column, long text parameters, repeated column names, look-ups, returning, lock
// conflicts, a lost attachment and the statement executor.
#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>
#include <memory>

#include "db/connection.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/executor.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "watchdog.h"

namespace {

// Binds every map entry as a named parameter and executes once; nothing is committed, so the
// caller's transaction decides whether the change stays.
void run(db::Transaction& t, const QString& sql, const QVariantMap& params = {}) {
    db::Statement s(t);
    s.setSql(sql);
    for (auto it = params.begin(); it != params.end(); ++it) s.setParam(it.key(), it.value());
    s.execute();
}

// Each test gets a new database file in its own temporary folder; main_ and other_ are two
// attachments to it, so a test can hold a lock in one and meet it in the other, or check that a
// commit is seen from outside.
class DataSetTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The database path, user and password; the fourth member keeps its default.
        params_ = {dir_.filePath(QStringLiteral("t.fdb")), QStringLiteral("SYSDBA"), QStringLiteral("any"), {}};
        {
            // A connection of its own, living only in this block, builds the schema and the rows
            // the tests read.
            db::Connection c;
            c.configure(params_);
            c.create();
            db::Transaction t(c, db::Transaction::Kind::Default);
            const char* ddl[] = {
                "create table cli (id integer not null primary key, nome varchar(60) character set win1252,"
                " uf char(2) character set win1252, saldo numeric(18,4), limite numeric(18,2), nascido date,"
                " hora time, obs blob sub_type text character set win1252, flag integer default 0 not null)",
                "create table ped (id integer not null primary key, id_cli integer, nome varchar(20), total "
                "numeric(18,2))",
                "create table idx (id integer not null primary key, descricao varchar(100))",
                "create generator g_idx",
                "create trigger idx_bi for idx before insert as begin"
                " if (new.id is null or new.id = 0) then new.id = gen_id(g_idx, 1); end",
            };
            // A commit after each DDL statement lets the next one use what it created, as the
            // trigger uses g_idx; t is used again after each commit, as the inserts below show.
            for (const char* sql : ddl) {
                run(t, QString::fromUtf8(sql));
                t.commit();
            }
            const QString ins = QStringLiteral(
                "insert into cli (id, nome, uf, saldo, limite, nascido, hora, obs) values (:id, :nome, :uf, :saldo, "
                ":limite, :d, :h, :obs)");
            run(t, ins,
                {{"id", 1},
                 {"nome", QStringLiteral("João Conceição")},
                 {"uf", "SP"},
                 {"saldo", 1234.5678},
                 {"limite", 10.01},
                 {"d", QDate(2023, 12, 14)},
                 {"h", QTime(9, 30, 15)},
                 {"obs", QStringLiteral("Observação €")}});
            // "M" into CHAR(2) is stored padded, and the empty QVariants bind NULL; the first test
            // reads both back.
            run(t, ins,
                {{"id", 2},
                 {"nome", QStringLiteral("MARIA DAS GRAÇAS")},
                 {"uf", "M"},
                 {"saldo", -0.5},
                 {"limite", QVariant()},
                 {"d", QVariant()},
                 {"h", QVariant()},
                 {"obs", QVariant()}});
            run(t, QStringLiteral("insert into ped values (10, 1, 'Ana', 99.99)"));
            // Order 11 points at client 7, which does not exist: the lookup test expects NULL for
            // it.
            run(t, QStringLiteral("insert into ped values (11, 7, 'Bia', 1)"));
            run(t, QStringLiteral("insert into ped values (12, 2, 'Caio', 0)"));
            t.commit();
        }
        // Only configured here: neither attaches until a transaction on it is first used.
        main_.configure(params_);
        other_.configure(params_);
    }

    QTemporaryDir dir_;
    db::ConnectionParams params_;
    db::Connection main_;
    // Declared after main_, so it is built after the connection it refers to and destroyed before
    // it; NoWait makes a lock conflict fail at once instead of waiting.
    db::Transaction tr_{main_, db::Transaction::Kind::ReadCommittedNoWait};
    db::Connection other_;
};

TEST_F(DataSetTest, ReadsTypedValuesTrimsCharAndKeepsAccents) {
    db::DataSet set(tr_);
    set.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    set.setSql(QStringLiteral("select * from cli order by id"));
    set.open();  // attaches on first use
    ASSERT_EQ(set.rowCount(), 2);
    EXPECT_EQ(set.asString(0, set.fieldIndex("NOME")), QStringLiteral("João Conceição"));
    EXPECT_EQ(set.asString(1, set.fieldIndex("uf")), QStringLiteral("M"));  // CHAR(2) without its padding
    // asMoney gives units at scale 4 whatever the column's scale: 1234.5678 is 12345678, LIMITE's
    // 10.01 is 100100 and -0.5 is -5000.
    EXPECT_EQ(set.asMoney(0, set.fieldIndex("SALDO")), 12345678);
    EXPECT_EQ(set.asMoney(0, set.fieldIndex("LIMITE")), 100100);
    EXPECT_EQ(set.asMoney(1, set.fieldIndex("SALDO")), -5000);
    // The date is written in the set's locale, day first under Brazil.
    EXPECT_EQ(set.displayText(0, set.fieldIndex("NASCIDO")), QStringLiteral("14/12/2023"));
    EXPECT_EQ(set.value(0, set.fieldIndex("HORA")).toTime(), QTime(9, 30, 15));
    EXPECT_EQ(QString::fromUtf8(set.blob(0, set.fieldIndex("OBS"))), QStringLiteral("Observação €"));
    EXPECT_TRUE(set.isNull(1, set.fieldIndex("NASCIDO")));
    EXPECT_EQ(set.displayText(1, set.fieldIndex("LIMITE")), QString());
    // fieldDef returns the live definition, so changing its format after open changes what
    // displayText gives: 1234.5678 shows rounded to 1.234,57.
    set.fieldDef("SALDO")->options.format = db::DisplayFormat::Currency;
    EXPECT_TRUE(set.displayText(0, set.fieldIndex("SALDO")).contains(QStringLiteral("1.234,57")));
}

// Amounts on screen as printed documents give them: rounded on the exact decimal, not on a binary double.
TEST_F(DataSetTest, DecimalsShowFromTheirExactDigits) {
    db::DataSet set(tr_);
    set.setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    set.setSql(
        QStringLiteral("select cast(2.675 as numeric(18,4)) as preco, cast(2.675 as numeric(18,4)) as qtd, "
                       "cast(2.675 as double precision) as taxa, cast(-1234.565 as numeric(9,3)) as saldo "
                       "from rdb$database"));
    // Declared before open; QTY is left out and so shows its plain decimal, 2,675 without the
    // trailing zero of its scale.
    for (const char* money : {"PRECO", "TAXA", "SALDO"}) {
        db::FieldOptions o;
        o.format = db::DisplayFormat::Currency;
        set.declareField(QString::fromLatin1(money), o);
    }
    set.open();
    EXPECT_EQ(set.displayText(0, set.fieldIndex("PRECO")).toStdString(),
              "R$\u00a0"
              "2,68");
    EXPECT_EQ(set.displayText(0, set.fieldIndex("QTD")).toStdString(), "2,675");
    // A double precision column holds 2.67499..., yet it shows 2,68: the display rounds the
    // decimal the double stands for, not its binary value.
    EXPECT_EQ(set.displayText(0, set.fieldIndex("TAXA")).toStdString(),
              "R$\u00a0"
              "2,68");
    // NUMERIC(9,3) -1234.565 rounds half away from zero to -1.234,57.
    EXPECT_EQ(set.displayText(0, set.fieldIndex("SALDO")).toStdString(), "R$\u00a0-1.234,57");
}

TEST_F(DataSetTest, ContainingFindsAccentedNamesInEitherCase) {
    db::DataSet set(tr_);
    set.setSql(QStringLiteral("select id from cli where nome containing :p"));
    for (const char* text : {"joão", "JOÃO", "graças", "GRAÇAS"}) {
        // reopen runs the statement again with the new value; containing ignores case on the
        // server, accents included.
        set.setParam(QStringLiteral("p"), QString::fromUtf8(text));
        set.reopen();
        EXPECT_EQ(set.rowCount(), 1) << text;
    }
}

TEST_F(DataSetTest, TextParametersLongerThanTheColumnAreNoTruncation) {
    db::DataSet set(tr_);
    const QString longText(80, QLatin1Char('x'));
    // 80 characters exceed both VARCHAR(60) and CHAR(2), and each search must still run and simply
    // find nothing.
    for (const char* sql : {"select id from cli where nome containing :p", "select id from cli where uf = :p",
                            "select id from cli where upper(uf) like :p"}) {
        set.setSql(QString::fromUtf8(sql));
        set.setParam(QStringLiteral("p"), longText);
        EXPECT_NO_THROW(set.reopen()) << sql;
        EXPECT_EQ(set.rowCount(), 0);
    }
}

struct LongText {
    const char* name;
    QString text;
};

// Lets gtest print the case's name instead of dumping a text of thousands of characters.
void PrintTo(const LongText& c, std::ostream* os) {
    *os << c.name;
}

// Search texts that no WIN1252 name can hold: longer than any column, past what a VARCHAR carries, or
// with characters the character set lacks.
class SearchTextNoRowHolds : public DataSetTest, public testing::WithParamInterface<LongText> {};

TEST_P(SearchTextNoRowHolds, ListsNothingThroughContainingAndALikePattern) {
    const QString text = GetParam().text;
    // The like search uses :p three times in one statement, against a VARCHAR, a CHAR and a text
    // blob.
    const struct {
        const char* sql;
        QString value;
    } searches[] = {
        {"select id from cli where nome containing :p", text},
        {"select id from cli where (upper(nome) like :p or upper(uf) like :p or upper(obs) like :p) and id > 0",
         QLatin1Char('%') + text.toUpper() + QLatin1Char('%')},
    };
    for (const auto& search : searches) {
        db::DataSet set(tr_);
        set.setSql(QString::fromUtf8(search.sql));
        // setSearchParam, unlike setParam, turns a text no row can hold into an empty result
        // instead of a server error, as the next test shows side by side.
        set.setSearchParam(QStringLiteral("p"), search.value);
        try {
            set.open();
        } catch (const db::Error& e) {
            // Only the first 300 characters of the error are kept, since it may quote the whole
            // parameter; the checks below still run.
            ADD_FAILURE() << search.sql << ": " << e.text().left(300).toStdString();
        }
        EXPECT_TRUE(set.isOpen()) << search.sql;
        EXPECT_EQ(set.rowCount(), 0) << search.sql;
    }
}

// 21846 euro signs take 65538 bytes in UTF-8, three each; the emoji and the CJK character are both
// absent from WIN1252.
INSTANTIATE_TEST_SUITE_P(Texts, SearchTextNoRowHolds,
                         testing::Values(LongText{"Ascii8192", QString(8192, QLatin1Char('a'))},
                                         LongText{"Ascii32767", QString(32767, QLatin1Char('a'))},
                                         LongText{"Euro21846", QString(21846, QChar(0x20AC))},
                                         LongText{"Emoji", QStringLiteral("Jo\U0001F600o")},
                                         LongText{"Cjk", QStringLiteral("\u738B")}),
                         [](const testing::TestParamInfo<LongText>& c) { return std::string(c.param.name); });

TEST_F(DataSetTest, OnlyASearchTextListsNothingForCharactersTheColumnLacks) {
    db::DataSet set(tr_);
    set.setSql(QStringLiteral("select id from cli where nome containing :p"));
    // Through setParam the server refuses to transliterate the emoji, and its message must say so.
    set.setParam(QStringLiteral("p"), QStringLiteral("Jo\U0001F600o"));  // an ordinary value: the server's error
    try {
        set.open();
        ADD_FAILURE() << "expected the server to refuse the text";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.text().contains(QStringLiteral("transliterate"))) << e.what();
    }
    set.setSearchParam(QStringLiteral("p"), QStringLiteral("Jo\U0001F600o"));
    set.open();
    EXPECT_EQ(set.rowCount(), 0);
    set.close();
    set.setSearchParam(QStringLiteral("p"), QStringLiteral("CONCEIÇÃO"));  // accents WIN1252 has still match
    set.open();
    EXPECT_EQ(set.rowCount(), 1);
}

// Texts past what the column or a VARCHAR holds reach the server whole: a like pattern that long still
// finds its row, and a blob keeps every character.
class LongPatternSentWhole : public DataSetTest, public testing::WithParamInterface<int> {};

// The leading percent signs each match an empty run, so a pattern of any length still finds client
// 1.
TEST_P(LongPatternSentWhole, StillFindsItsRow) {
    db::DataSet set(tr_);
    set.setSql(QStringLiteral("select id from cli where upper(nome) like :p"));
    set.setSearchParam(QStringLiteral("p"), QString(GetParam(), QLatin1Char('%')) + QStringLiteral("JOÃO%"));
    set.open();
    ASSERT_EQ(set.rowCount(), 1);
    EXPECT_EQ(set.asInteger(0, 0), 1);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongPatternSentWhole, testing::Values(100, 9000, 70000));

class LongTextStoredWhole : public DataSetTest, public testing::WithParamInterface<LongText> {};

TEST_P(LongTextStoredWhole, InABlobColumn) {
    const QString text = GetParam().text;
    // Written and read back in tr_ without a commit, so the read sees the transaction's own
    // change.
    run(tr_, QStringLiteral("update cli set obs = :obs where id = 2"), {{"obs", text}});
    db::DataSet back(tr_);
    back.setSql(QStringLiteral("select obs from cli where id = 2"));
    back.open();
    // EXPECT_TRUE on == keeps a failure from printing two texts of up to 70000 characters.
    EXPECT_TRUE(QString::fromUtf8(back.blob(0, 0)) == text);
}

INSTANTIATE_TEST_SUITE_P(Texts, LongTextStoredWhole,
                         testing::Values(LongText{"Ascii8192", QString(8192, QLatin1Char('a'))},
                                         LongText{"Ascii70000", QString(70000, QLatin1Char('a'))},
                                         LongText{"Euro21846", QString(21846, QChar(0x20AC))}),
                         [](const testing::TestParamInfo<LongText>& c) { return std::string(c.param.name); });

// Neither failing statement may run with its parameter silently turned into NULL: the insert would
// then have added row 5 and the count below would be 1.
TEST_F(DataSetTest, ATextThatCannotBeSentFailsAndNeverBecomesNull) {
    const QString tooLong(40000, QChar(0x20AC));
    try {
        run(tr_, QStringLiteral("insert into idx (id, descricao) values (5, :d)"), {{"d", tooLong}});
        ADD_FAILURE() << "expected an error";
    } catch (const db::Error& e) {
        EXPECT_FALSE(e.text().isEmpty());
    }
    try {
        run(tr_, QStringLiteral("update cli set flag = 1 where id = :p"), {{"p", QString(70000, QLatin1Char('1'))}});
        ADD_FAILURE() << "expected an error";
    } catch (const db::Error& e) {
        // The message is the client's own, naming the parameter upper-cased and counting its
        // characters.
        EXPECT_EQ(e.text(), QStringLiteral("The text given for :P is too long to send (70000 characters)"));
    }
    db::DataSet check(tr_);
    check.setSql(QStringLiteral("select (select count(*) from idx), (select sum(flag) from cli) from rdb$database"));
    check.open();
    EXPECT_EQ(check.asInteger(0, 0), 0);
    EXPECT_EQ(check.asInteger(0, 1), 0);
}

// Rows generated by the server: n, a text whose length follows n (NULL every seventh row), a CHAR that
// arrives padded, and a decimal.
struct ManyRows {
    const char* name;
    int rows;
};

void PrintTo(const ManyRows& c, std::ostream* os) {
    *os << c.name;
}

class ListOfRows : public DataSetTest, public testing::WithParamInterface<ManyRows> {
protected:
    // Mirrors the block's rpad: n % 200 copies of letter 'a' + n % 26, then n itself; n = 28 gives
    // 28 'c's followed by "28".
    static QString expectedText(int n) { return QString(n % 200, QChar(u'a' + n % 26)) + QString::number(n); }

    void expectEveryValue(const db::DataSet& set) {
        ASSERT_EQ(set.rowCount(), GetParam().rows);
        for (int r = 0; r < set.rowCount(); ++r) {
            ASSERT_EQ(set.asInteger(r, 0), r);
            // Matches mod(n, 7) = 3 in the block, the rows whose text is NULL.
            if (r % 7 == 3) {
                ASSERT_TRUE(set.isNull(r, 1)) << r;
            } else {
                ASSERT_EQ(set.value(r, 1).toString(), expectedText(r)) << r;
            }
            // The CHAR(10) comes padded from the server; the value must come back without the
            // padding.
            ASSERT_EQ(set.value(r, 2).toString(), r % 2 ? QStringLiteral("ímpar") : QStringLiteral("par")) << r;
            // v = n * 0.0125 at scale 4 is n * 125 units: n = 3 gives 0.0375, or 375.
            ASSERT_EQ(set.asMoney(r, 3), r * 125LL) << r;
        }
    }
};

// Enough rows for the values to spread over many of the set's blocks; the second and third openings
// fill the blocks the first one left, one of them with fewer rows first.
TEST_P(ListOfRows, ReadsEveryValueBackAfterEveryOpening) {
    db::DataSet set(tr_);
    set.setSql(QStringLiteral(
        "execute block (quantas integer = :quantas) returns (n integer, t varchar(250) character set utf8, "
        "c char(10) character set utf8, v numeric(18,4)) as begin n = 0; while (n < quantas) do begin "
        "t = case when mod(n, 7) = 3 then null else rpad('', mod(n, 200), ascii_char(97 + mod(n, 26))) || n end; "
        "c = case when mod(n, 2) = 1 then 'ímpar' else 'par' end; v = n * 0.0125; suspend; n = n + 1; end end"));
    set.setParam(QStringLiteral("quantas"), GetParam().rows);
    set.open();
    expectEveryValue(set);
    set.reopen();
    expectEveryValue(set);
    set.close();
    // A shorter result between full ones: 10000 rows when the full list has 30000, none when it
    // has one.
    set.setParam(QStringLiteral("quantas"), GetParam().rows / 3);
    set.open();
    set.close();
    set.setParam(QStringLiteral("quantas"), GetParam().rows);
    set.open();
    expectEveryValue(set);
}

INSTANTIATE_TEST_SUITE_P(Rows, ListOfRows,
                         testing::Values(ManyRows{"none", 0}, ManyRows{"one", 1}, ManyRows{"many_blocks", 30000}),
                         [](const testing::TestParamInfo<ManyRows>& c) { return std::string(c.param.name); });

TEST_F(DataSetTest, RepeatedColumnNamesTakeSuffixesAndLookupsResolveByKey) {
    db::DataSet clientes(tr_);
    clientes.setSql(QStringLiteral("select * from cli"));
    clientes.open();
    db::DataSet pedidos(tr_);
    pedidos.setSql(QStringLiteral("select * from ped left join cli on cli.id = ped.id_cli order by ped.id"));
    // Resolves ID_CLI against ID in clientes and takes its NOME; the last member cuts the
    // looked-up text to 4 characters, as the checks below show.
    pedidos.addLookupField({QStringLiteral("nomeCli"), QStringLiteral("ID_CLI"), &clientes, QStringLiteral("ID"),
                            QStringLiteral("NOME"), 4});
    pedidos.open();
    // The joined cli columns that repeat ped's names come second and take a suffix: ID1 and NOME1.
    EXPECT_EQ(pedidos.fieldNames().mid(0, 6), (QStringList{"ID", "ID_CLI", "NOME", "TOTAL", "ID1", "NOME1"}));
    EXPECT_EQ(pedidos.asString(0, pedidos.fieldIndex("NOME1")), QStringLiteral("João Conceição"));
    EXPECT_EQ(pedidos.asString(0, pedidos.fieldIndex("nomeCli")), QStringLiteral("João"));  // cut to 4
    EXPECT_TRUE(pedidos.isNull(1, pedidos.fieldIndex("nomeCli")));                          // client 7 is missing
    EXPECT_EQ(pedidos.asString(2, pedidos.fieldIndex("nomeCli")), QStringLiteral("MARI"));

    // A client added later is found once the client list is reopened.
    run(tr_, QStringLiteral("insert into cli (id, nome) values (7, 'Zé')"));
    // The lookup reads clientes' rows as they were loaded, so the new client is not seen until
    // that set is reopened.
    EXPECT_TRUE(pedidos.isNull(1, pedidos.fieldIndex("nomeCli")));
    clientes.reopen();
    EXPECT_EQ(pedidos.asString(1, pedidos.fieldIndex("nomeCli")), QStringLiteral("Zé"));
}

TEST_F(DataSetTest, LocateMatchesEveryFieldExactly) {
    db::DataSet set(tr_);
    set.setSql(QStringLiteral("select * from ped order by id"));
    set.open();
    EXPECT_TRUE(set.locate(QStringList{"ID_CLI", "NOME"}, {2, QStringLiteral("Caio")}));
    EXPECT_EQ(set.currentRow(), 2);
    // A failed locate leaves the current row where the last match put it.
    EXPECT_FALSE(set.locate(QStringList{"ID_CLI", "NOME"}, {2, QStringLiteral("Ana")}));
    EXPECT_EQ(set.currentRow(), 2);
}

TEST_F(DataSetTest, InsertReturningGivesTheAssignedId) {
    db::Transaction t(other_, db::Transaction::Kind::Default);
    db::Statement s(t);
    // Id 0 makes the trigger draw from g_idx; the mixed case and the line break check that
    // RETURNING is still found.
    s.setSql(QStringLiteral("Insert into idx (id, descricao) values \n(0,:descricao) returning id"));
    s.setParam(QStringLiteral("descricao"), QStringLiteral("Índice"));
    s.execute();
    const qint64 first = s.returned(QStringLiteral("ID")).toLongLong();
    s.execute();
    EXPECT_GT(first, 0);
    // The returned column is looked up without regard to case, and a second execute draws the next
    // generator value.
    EXPECT_EQ(s.returned(QStringLiteral("id")).toLongLong(), first + 1);
    t.commit();
}

TEST_F(DataSetTest, LockConflictFailsAtOnceWithTheClientsText) {
    db::Transaction holder(other_, db::Transaction::Kind::Default);
    // other_ now holds a write lock on client 1 until holder ends.
    run(holder, QStringLiteral("update cli set flag = 1 where id = 1"));  // held, uncommitted
    try {
        run(tr_, QStringLiteral("update cli set flag = 2 where id = 1"));
        FAIL() << "expected a lock conflict";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("concurrent"))) << e.what();  // the client's own wording
    }
    holder.rollback();
    // After the rollback releases the row, the same update succeeds in the same tr_ that had
    // failed.
    EXPECT_NO_THROW(run(tr_, QStringLiteral("update cli set flag = 2 where id = 1")));
}

TEST_F(DataSetTest, ALostAttachmentFailsOnceThenAttachesAgain) {
    db::DataSet set(tr_);
    set.setSql(QStringLiteral("select * from cli"));
    set.open();
    {
        db::Transaction killer(other_, db::Transaction::Kind::Default);
        // Drops every attachment but other_'s own, main_'s included, under the open set.
        run(killer, QStringLiteral("delete from mon$attachments where mon$attachment_id <> current_connection"));
        killer.commit();
    }
    try {
        set.reopen();
        FAIL() << "expected the lost connection to show";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.what();
        // The fixture's password is "any", which must not appear in the message.
        EXPECT_FALSE(e.text().contains(QStringLiteral("any")));  // never the password
    }
    EXPECT_FALSE(set.isOpen());
    set.reopen();
    EXPECT_EQ(set.rowCount(), 2);
}

TEST_F(DataSetTest, ExecutorFailsAtOnceOnARowLockedByAnotherAttachmentAndRecordsNothing) {
    db::Connection norvo;  // another workstation editing client 1 without saving yet
    norvo.configure(params_);
    db::Transaction holder(norvo, db::Transaction::Kind::Default);
    run(holder, QStringLiteral("update cli set nome = 'Em edição' where id = 1"));
    // If the script waits on the lock, the watchdog rolls holder back after 10 seconds so the test
    // ends; stop() then reports that it fired.
    testsupport::Watchdog watchdog(std::chrono::seconds(10), [&holder] { holder.rollback(); });
    try {
        db::script(other_, {QStringLiteral("update cli set flag = 1 where id = 2"),
                            QStringLiteral("update cli set flag = 1 where id = 1")});
        ADD_FAILURE() << "expected a lock conflict";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isLockConflict()) << e.what();
        EXPECT_TRUE(e.text().contains(QStringLiteral("concurrent"))) << e.what();  // the client's own wording
    }
    EXPECT_FALSE(watchdog.stop()) << "the executor waited for the lock";
    holder.rollback();

    db::Transaction reader(norvo, db::Transaction::Kind::Default);
    db::DataSet check(reader);
    check.setSql(QStringLiteral("select flag from cli order by id"));
    check.open();
    EXPECT_EQ(check.asInteger(0, 0), 0);
    // Both flags still 0: the script's statements share one transaction, and the failure undid the
    // first one too.
    EXPECT_EQ(check.asInteger(1, 0), 0);  // the statement before the locked one was rolled back with it
    reader.commit();

    // The single-statement form; with holder rolled back, it goes through.
    db::script(other_, QStringLiteral("update cli set flag = 1 where id = 1"));  // the lock is gone
    check.reopen();
    EXPECT_EQ(check.asInteger(0, 0), 1);
}

TEST_F(DataSetTest, AWriteIsCommittedForRealAndAReadOnlyListSeesIt) {
    db::Transaction lists(main_, db::Transaction::Kind::ReadOnly);
    db::DataSet set(lists);
    set.setSql(QStringLiteral("select total from ped where id = 10"));
    set.open();
    // 99.99 at scale 4 is 999900 units.
    ASSERT_EQ(set.asMoney(0, 0), 999900);

    db::script(other_, QStringLiteral("update ped set total = 7 where id = 10"));
    // A write on main_, the attachment whose read-only transaction is open, with its parameters
    // bound by name.
    db::write(main_, QStringLiteral("update cli set flag = :flag where id = :id"), {{"flag", 5}, {"id", 2}});

    // Another attachment sees both: each write committed, not merely retained.
    db::Transaction reader(other_, db::Transaction::Kind::Default);
    db::DataSet check(reader);
    check.setSql(QStringLiteral(
        "select (select flag from cli where id = 2), (select total from ped where id = 10) from rdb$database"));
    check.open();
    EXPECT_EQ(check.asInteger(0, 0), 5);
    EXPECT_EQ(check.asMoney(0, 1), 70000);
    reader.commit();
    // The list's transaction stayed open all along and sees the write at its next opening.
    EXPECT_TRUE(lists.isActive());
    set.reopen();
    // 7 at scale 4 is 70000 units, now seen through the same read-only transaction.
    EXPECT_EQ(set.asMoney(0, 0), 70000);
    // It only reads.
    EXPECT_THROW(run(lists, QStringLiteral("update ped set total = 1 where id = 10")), db::Error);
}

TEST(Connection, AMissingDatabaseFailsWithTheClientsText) {
    db::Connection c;
    c.configure({QStringLiteral("/nonexistent/folder/x.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("secret"), {}});
    try {
        c.connect();
        FAIL();
    } catch (const db::Error& e) {
        // The client's message names the missing file but never the password.
        EXPECT_TRUE(e.text().contains(QStringLiteral("/nonexistent/folder/x.fdb"))) << e.what();
        EXPECT_FALSE(e.text().contains(QStringLiteral("secret")));
    }
    EXPECT_FALSE(c.isConnected());
}

}  // namespace
