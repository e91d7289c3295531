/*
 * Tests the test-support helpers against real Firebird databases. Fresh copies must be independent
 * and hold the expected rows, isql failures must carry the server's message or explain a held
 * file, and database creation must report isql's error. A private FirebirdServer must serve its
 * own users on its own port and stop with its object. Most checks read results through values(),
 * which runs one isql script in list mode and keeps the text after each line's first word.
 */
#include "testdatabase.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

#include "db/connection.h"
#include "db/error.h"
#include "firebirdserver.h"

namespace {

// The values of one-row, one-column selects, in order, read back from isql's list output
// ("COUNT    100"). One isql run for all of them, since every run starts the engine afresh.
QStringList values(const QString& db, const QStringList& selects) {
    QString out;
    const int status = testsupport::runIsql(db, "set list on;\n" + selects.join(";\n") + ";\n", &out);
    EXPECT_EQ(status, 0) << out.toStdString();
    QStringList found;
    // Skips the first word, which is the column name, and at least one space, then captures the
    // rest without trailing whitespace; for "COUNT    100" it captures "100". A line with no space
    // after its first word does not match.
    const QRegularExpression line(QStringLiteral("^\\S+ +(.*?)\\s*$"));
    for (const QString& text : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch()) found << match.captured(1);
    }
    return found;
}

TEST(FreshNorvoDatabase, GivesEachCallerItsOwnCopy) {
    const QString first = testsupport::freshNorvoDatabase();
    const QString second = testsupport::freshNorvoDatabase();

    EXPECT_NE(first, second);
    EXPECT_TRUE(QFileInfo(first).isAbsolute());
    ASSERT_TRUE(QFile::exists(first));
    ASSERT_TRUE(QFile::exists(second));

    ASSERT_EQ(testsupport::runIsql(first, "update tb_nfvenda set statusimp = 1;"), 0);
    const QString notPrinted = "select count(*) from tb_nfvenda where statusimp = 0";
    // The update touched only the first copy: its unprinted count drops to zero while the second
    // copy still has five.
    EXPECT_EQ(values(first, {notPrinted}), QStringList{"0"});
    EXPECT_EQ(values(second, {notPrinted}), QStringList{"5"});
}

TEST(FreshNorvoDatabase, ListsTheHundredNewestDocuments) {
    const QString db = testsupport::freshNorvoDatabase();
    const QString base = "select first 100 * from view_lista_nf_venda where 1=1 order by id_Nfvenda desc";

    // Of the view's 138 rows, the hundred taken in descending id order have 37 as their smallest
    // id.
    EXPECT_EQ(values(db, {"select count(*) from view_lista_nf_venda", "select count(*) from (" + base + ")",
                          "select min(id_nfvenda) from (" + base + ")"}),
              (QStringList{"138", "100", "37"}));
}

TEST(FreshNorvoDatabase, RunsEveryStatementOfTheProgram) {
    QFile script(QDir(testsupport::fixturesDir()).filePath("program-queries.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString db = testsupport::freshNorvoDatabase();

    QString out;
    EXPECT_EQ(testsupport::runIsql(db, QString::fromUtf8(script.readAll()), &out), 0) << out.toStdString();
}

TEST(FreshNorvoDatabase, NewIndexTakesItsIdFromTheDatabase) {
    const QString db = testsupport::freshNorvoDatabase();
    // The 0 given for id does not survive: the returning clause yields 3, and the row is then
    // found under id 3.
    const QString insert =
        "Insert into xx_tb_index_zr_pai (id, descricao, data, hora) values \n"
        "(0,'Índice de teste',current_date,current_time) returning id";

    EXPECT_EQ(values(db, {insert, "select descricao from xx_tb_index_zr_pai where id = 3"}),
              (QStringList{"3", "Índice de teste"}));
}

TEST(FreshNorvoDatabase, AccentsSurviveTheWin1252Columns) {
    const QString db = testsupport::freshNorvoDatabase();

    // The accented name must come back intact through isql's UTF8 connection, and containing must
    // match 'graças' in 12 rows.
    EXPECT_EQ(values(db, {"select nome from tb_fornecedor where id_fornec = 2",
                          "select count(*) from view_lista_nf_venda where cliente containing 'graças'"}),
              (QStringList{"João Conceição", "12"}));
}

TEST(FreshEmptyNorvoDatabase, HasTheSchemaWithoutRows) {
    const QString db = testsupport::freshEmptyNorvoDatabase();

    EXPECT_EQ(values(db, {"select count(*) from view_lista_nf_venda", "select count(*) from xx_concatena_clientes(1)"}),
              (QStringList{"0", "0"}));
}

// The strict database serves every statement of the program as the fixture does...
TEST(FreshStrictNorvoDatabase, RunsEveryStatementOfTheProgram) {
    QFile script(QDir(testsupport::fixturesDir()).filePath("program-queries.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    const QString db = testsupport::freshStrictNorvoDatabase();

    QString out;
    EXPECT_EQ(testsupport::runIsql(db, QString::fromUtf8(script.readAll()), &out), 0) << out.toStdString();
}

// ...and has none of the fixture's own columns that templates were once written against, so a template
// that reads one of them shows it there.
TEST(FreshStrictNorvoDatabase, LacksTheFixturesOwnColumns) {
    const QString db = testsupport::freshStrictNorvoDatabase();
    // Counts which of these columns exist in the system catalogue, whose names are stored in upper
    // case; the strict database must have none.
    const QString columns =
        "select count(*) from rdb$relation_fields where "
        "(rdb$relation_name = 'TB_NFVENDA' and rdb$field_name = 'OBS_NF') or "
        "(rdb$relation_name = 'TB_NFV_LOTE' and rdb$field_name = 'QTD_NFVLOTE') or "
        "(rdb$relation_name = 'TB_PED_VENDA_LOTE' and rdb$field_name = 'QTD_PEDVLOTE') or "
        "(rdb$relation_name = 'TB_PED_VENDA_ITEM' and rdb$field_name = 'VLR_TOTAL') or "
        "(rdb$relation_name = 'VIEW_LISTA_ORC' and rdb$field_name in ('FRETE', 'DESCONTO', 'OBSERVACAO'))";
    // Order 20: 29,90 with 2,00 off and ten units at 18,90, plus 10,00 freight; the view's products are
    // the sum before the discount.
    EXPECT_EQ(values(db, {columns, "select totalprodutos from view_lista_orc where id_nfvenda = 20",
                          "select totalnota from view_lista_orc where id_nfvenda = 20"}),
              (QStringList{"0", "218.90", "226.90"}));
}

TEST(RunIsql, ReportsAFailingStatementWithTheServersMessage) {
    const QString db = testsupport::freshNorvoDatabase();

    QString out;
    // Firebird folds the unquoted table name, so the message names it in upper case.
    EXPECT_NE(testsupport::runIsql(db, "select * from tb_que_nao_existe;", &out), 0);
    EXPECT_TRUE(out.contains("TB_QUE_NAO_EXISTE")) << out.toStdString();
}

TEST(RunIsql, ExplainsADatabaseHeldByAnotherProcess) {
    const QString db = testsupport::freshNorvoDatabase();
    QProcess holder;
    holder.start("isql-fb", {"-q", "-user", "SYSDBA", db});
    ASSERT_TRUE(holder.waitForStarted());
    holder.write("select 'aberto' from rdb$database;\n");
    QByteArray seen;  // isql has the database open once it has answered
    // Output may arrive in pieces, so reads accumulate until the marker appears, and each wait
    // allows 30 seconds.
    while (!seen.contains("aberto")) {
        ASSERT_TRUE(holder.waitForReadyRead(30'000));
        seen += holder.readAllStandardOutput();
    }

    QString out;
    EXPECT_NE(testsupport::runIsql(db, "select 1 from rdb$database;", &out), 0);
    EXPECT_TRUE(out.contains("one process open a database at a time")) << out.toStdString();

    // Closing its input ends the holder's isql session, which releases the file.
    holder.closeWriteChannel();
    holder.waitForFinished();
}

TEST(CreateNorvoDatabase, FailsWithIsqlsMessage) {
    const QString path = QDir::tempPath() + "/vestrel-no-such-folder/norvo.fdb";

    try {
        testsupport::createNorvoDatabase(path);
        FAIL() << "created a database in a folder that does not exist";
    } catch (const std::runtime_error& error) {
        // The message must be the missing-folder error that the creation script passed on from
        // standard error.
        EXPECT_TRUE(QString::fromUtf8(error.what()).contains("No such file or directory")) << error.what();
    }
}

TEST(FirebirdServer, ServesItsOwnUsersOnItsOwnPortUntilItsObjectGoes) {
    qint64 pid = 0;
    {
        // A server with the extra user OPERADOR, on a port other than Firebird's default 3050.
        testsupport::FirebirdServer server({{QStringLiteral("OPERADOR"), QStringLiteral("s3nha")}});
        pid = server.pid();
        ASSERT_GT(pid, 0);
        EXPECT_NE(server.port(), 3050);
        const QString db = server.copyNorvoDatabase(QStringLiteral("norvo.fdb"));
        QProcess isql;
        isql.start(testsupport::isqlProgram(),
                   {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("OPERADOR"),
                    QStringLiteral("-password"), QStringLiteral("s3nha"), server.connectionString(db)});
        // The attachment's protocol reads TCPv4 only when isql reached the server over the
        // network, not through the embedded engine.
        isql.write(
            "set list on;\nselect mon$remote_protocol from mon$attachments where mon$attachment_id = "
            "current_connection;\n");
        isql.closeWriteChannel();
        ASSERT_TRUE(isql.waitForFinished(60'000));
        EXPECT_TRUE(isql.readAll().contains("TCPv4"));
    }
    // Signal 0 sends nothing and only tests whether the pid exists, so a failure means the server
    // process is gone.
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);  // stopped by its pid, not left behind
}

TEST(FirebirdServer, ComesBackOnTheSamePortAfterARestart) {
    testsupport::FirebirdServer server;
    const quint16 port = server.port();
    db::Connection c;
    c.configure({server.connectionString(server.copyNorvoDatabase(QStringLiteral("norvo.fdb"))),
                 QStringLiteral("SYSDBA"),
                 testsupport::FirebirdServer::sysdbaPassword(),
                 {}});
    // While stopped, connecting throws db::Error; after the restart the port must be the same, so
    // the string built earlier still reaches the server.
    server.stop();
    EXPECT_THROW(c.connect(), db::Error);
    server.restart();
    EXPECT_EQ(server.port(), port);
    EXPECT_NO_THROW(c.connect());  // the connection string made before the stop
    c.disconnect();
}

}  // namespace
