#pragma once

#include <QString>

// Real Firebird databases for tests, through the embedded engine: no server, no mock.
namespace testsupport {

// The folder of the fixture scripts (schema.sql, data.sql, create-db.sh, program-queries.sql).
QString fixturesDir();

// Creates a Norvo database at `path` with create-db.sh: the schema, then the fixture data unless
// `withData` is false. Throws std::runtime_error carrying isql's message when that fails.
void createNorvoDatabase(const QString& path, bool withData = true);

// A new copy of the fixture database (schema and data, see tests/fixtures/norvo/README.md) that the
// caller may change at will; returns its absolute path. The copies live in a temporary folder that the
// process removes when it ends. The fixture itself is built on first use and kept in the build folder
// for the next test processes, under a name that changes whenever its scripts change.
QString freshNorvoDatabase();

// The same with the schema only: every table and view empty.
QString freshEmptyNorvoDatabase();

// A new fixture database whose default character set, and so every text column's, is `charset`
// ("UTF8", "ISO8859_1", "NONE"...) instead of WIN1252: a shop whose Norvo was installed otherwise. With
// the fixture data unless `withData` is false (the data needs a set that holds Portuguese and room for
// its longest names). Built anew for each call (about a second and a half), in the same temporary folder.
QString freshNorvoDatabaseWithCharset(const QString& charset, bool withData = true);

// The folder of the strict database's scripts (tests/fixtures/norvo-strict).
QString strictFixturesDir();

// A new copy of another shop's Norvo database (tests/fixtures/norvo-strict/README.md): the tables,
// views and columns that the program's statements name, and different names and choices for all the
// rest, so a test shows what depends on the first fixture's own choices.
QString freshStrictNorvoDatabase();

// isql-fb, or the program named by the environment variable ISQL.
QString isqlProgram();

// Runs `sql` through isql-fb on `db` (embedded, user SYSDBA, UTF8, stopping at the first error) and
// returns isql's exit status, 0 when every statement ran. `out`, when given, receives what isql wrote:
// its output followed by its error messages. isql commits what is left open when the script ends.
// The embedded engine opens a database file in one process at a time: while the test process itself
// holds an attachment to `db`, isql cannot open it, so release the program's connections first.
int runIsql(const QString& db, const QString& sql, QString* out = nullptr);

}  // namespace testsupport
