/*
 * Checks how db::parseNamedParameters turns colon-prefixed names in SQL text into "?" placeholders
 * and reports the names it replaced, and how db::uniqueColumnNames renames repeated column names.
 * Each ParamCase holds an input text, the SQL it must become and the names it must report, and one
 * parameterized test compares both results. The cases cover places where a colon is not a
 * parameter: strings, q-strings, quoted identifiers, comments, time literals and execute block
 * bodies. In an execute block, only the parameters in the header before the real "as" are
 * rewritten.
 */
#include <gtest/gtest.h>

#include "db/namedparams.h"
#include "db/statement.h"

namespace {

// One case. `name` becomes the test's name suffix, so it must be unique and use only letters,
// digits and underscores; `names` is in order of appearance and upper-cased, e.g. ":pFiltro" gives
// "PFILTRO".
struct ParamCase {
    const char* name;
    const char* text;
    const char* sql;
    QStringList names;
};

class NamedParams : public testing::TestWithParam<ParamCase> {};

// Both the SQL and the name list must match. A case whose SQL comes out right can still fail by
// reporting a stray name, such as the ":x" inside a comment.
TEST_P(NamedParams, RewritesOnlyRealParameters) {
    const ParamCase& c = GetParam();
    const db::ParsedStatement p = db::parseNamedParameters(QString::fromUtf8(c.text));
    EXPECT_EQ(p.sql, QString::fromUtf8(c.sql));
    EXPECT_EQ(p.names, c.names);
}

// Each occurrence counts on its own: ":pesq" twice gives two "?" and "PESQ" twice. In the execute
// block cases, ":n" in the body stays as written and is not reported, so "N" appears once.
INSTANTIATE_TEST_SUITE_P(
    Texts, NamedParams,
    testing::Values(
        ParamCase{"plain", "select * from t where a = :pFiltro", "select * from t where a = ?", {"PFILTRO"}},
        ParamCase{"repeated", "where a like :pesq or b like :pesq", "where a like ? or b like ?", {"PESQ", "PESQ"}},
        ParamCase{
            "string_with_escaped_quote", "where a = 'it''s :x' and b = :y", "where a = 'it''s :x' and b = ?", {"Y"}},
        ParamCase{"q_string", "where a = q'{:x ' }' and b = :y", "where a = q'{:x ' }' and b = ?", {"Y"}},
        ParamCase{
            "quoted_identifier", "select \":x\" from t where id = :id", "select \":x\" from t where id = ?", {"ID"}},
        ParamCase{
            "line_comment", "select 1 -- :x\nfrom t where id = :id", "select 1 -- :x\nfrom t where id = ?", {"ID"}},
        ParamCase{"block_comment",
                  "select /* :x */ 1 from t where id = :id",
                  "select /* :x */ 1 from t where id = ?",
                  {"ID"}},
        ParamCase{"time_literal_colons", "select '10:30:00' from t", "select '10:30:00' from t", {}},
        ParamCase{"execute_block_body",
                  "execute block (n integer = :n) returns (r integer) as begin r = :n; suspend; end",
                  "execute block (n integer = ?) returns (r integer) as begin r = :n; suspend; end",
                  {"N"}},
        ParamCase{"execute_block_newlines",
                  "execute\nblock\n(n integer = :n)\nreturns (r integer)\nas\nbegin r = :n; end",
                  "execute\nblock\n(n integer = ?)\nreturns (r integer)\nas\nbegin r = :n; end",
                  {"N"}},
        ParamCase{"execute_block_tabs",
                  "execute\tblock\t(n integer = :n)\tas\tdeclare v integer; begin v = :n; end",
                  "execute\tblock\t(n integer = ?)\tas\tdeclare v integer; begin v = :n; end",
                  {"N"}},
        ParamCase{"execute_block_leading_comments",
                  "-- marks\n/* one :x */ execute block (n integer = :n) as begin update t set a = :n; end",
                  "-- marks\n/* one :x */ execute block (n integer = ?) as begin update t set a = :n; end",
                  {"N"}},
        ParamCase{"execute_block_character_set",
                  "execute block (d varchar(9) character set ascii = :d, e integer = :e) returns (r varchar(9)) as "
                  "begin r = :d; end",
                  "execute block (d varchar(9) character set ascii = ?, e integer = ?) returns (r varchar(9)) as begin "
                  "r = :d; end",
                  {"D", "E"}},
        ParamCase{"execute_block_as_in_header_comment",
                  "execute block (n integer = :n) /* as */ -- as\n returns (r integer) as begin r = :n; end",
                  "execute block (n integer = ?) /* as */ -- as\n returns (r integer) as begin r = :n; end",
                  {"N"}},
        ParamCase{"not_an_execute_block",
                  "select :a as x from t where b = :b",
                  "select ? as x from t where b = ?",
                  {"A", "B"}},
        ParamCase{"two_lines",
                  "Insert into xx_tb_index_zr_pai (id, descricao, data, hora) values "
                  "\n(0,:descricao,current_date,current_time) returning id",
                  "Insert into xx_tb_index_zr_pai (id, descricao, data, hora) values \n(0,?,current_date,current_time) "
                  "returning id",
                  {"DESCRICAO"}}),
    [](const testing::TestParamInfo<ParamCase>& tc) { return std::string(tc.param.name); });

// The first occurrence keeps its name, and later ones take the lowest free number. The second NOME
// becomes NOME1 and the second and third DESCRICAO become DESCRICAO1 and DESCRICAO2. The input's
// own NOME1 is then taken, so it becomes NOME11.
TEST(UniqueColumnNames, LaterRepeatsTakeNumberedSuffixes) {
    const QStringList in{"ID_NFVENDA", "NOME", "DESCRICAO", "NOME", "DESCRICAO", "ID_NFVENDA", "DESCRICAO", "NOME1"};
    EXPECT_EQ(db::uniqueColumnNames(in), (QStringList{"ID_NFVENDA", "NOME", "DESCRICAO", "NOME1", "DESCRICAO1",
                                                      "ID_NFVENDA1", "DESCRICAO2", "NOME11"}));
}

}  // namespace
