// The general SQL database of the tools: scripts, typed rows, bound parameters, errors as results.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/platform/SqlDatabase.h"

namespace platformtest {
namespace {

using engine::SqlDatabase;
using engine::SqlValue;

// Opens a fresh in-memory database for each caller, so no table carries over between tests. A
// failed open is recorded as a test failure, but the null pointer is still returned.
std::unique_ptr<SqlDatabase> Memory() {
    std::string error;
    auto db = SqlDatabase::Open(":memory:", error);
    EXPECT_TRUE(db) << error;
    return db;
}

TEST(SqlDatabaseTest, ScriptsRowsAndTypesRoundTrip) {
    auto db = Memory();
    std::string error;
    // The comments and blank lines around the statements check that Exec accepts stretches of a
    // script that hold nothing to run.
    ASSERT_TRUE(
        db->Exec("-- a comment first\n"
                 "CREATE TABLE t (a, b, c, d);\n"
                 "INSERT INTO t VALUES (1, 2.5, 'three', NULL);  /* trailing comment */\n\n",
                 error))
        << error;
    // The columns of t have no declared type, so SQLite keeps each value in the type it was
    // inserted with. JSON array indexes start at 0, so $.x[1] picks 2.
    const auto rows =
        db->Query("SELECT a, b, c, d, json_extract('{\"x\": [1, 2]}', '$.x[1]') AS j FROM t", {}, error);
    ASSERT_TRUE(rows) << error;
    EXPECT_EQ(rows->columns, (std::vector<std::string>{"a", "b", "c", "d", "j"}));
    ASSERT_EQ(rows->rows.size(), 1u);
    const std::vector<SqlValue>& row = rows->rows[0];
    EXPECT_EQ(row[0], SqlValue(int64_t{1}));
    EXPECT_EQ(row[1], SqlValue(2.5));
    EXPECT_EQ(row[2], SqlValue(std::string("three")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(row[3]));
    EXPECT_EQ(row[4], SqlValue(int64_t{2}));
    EXPECT_EQ(rows->Column("c"), 2u);
    EXPECT_FALSE(rows->Column("missing"));

    EXPECT_EQ(engine::SqlValueText(row[1]), "2.5");
    // NULL and an empty string both give empty text; only the variant's monostate tells NULL
    // apart.
    EXPECT_EQ(engine::SqlValueText(row[3]), "");
    EXPECT_EQ(engine::SqlValueNumber(SqlValue(std::string("0.25"))), 0.25);
    // Text counts as a number only when all of it parses: the leading 12 is not used, and the
    // result is 0.
    EXPECT_EQ(engine::SqlValueNumber(SqlValue(std::string("12 apples"))), 0);
}

TEST(SqlDatabaseTest, ParametersAreBoundNeverSpliced) {
    auto db = Memory();
    std::string error;
    ASSERT_TRUE(db->Exec("CREATE TABLE t (doc TEXT)", error));
    auto insert = db->Prepare("INSERT INTO t VALUES (?1)", error);
    ASSERT_TRUE(insert) << error;
    const std::string hostile = "x'); DROP TABLE t; --";
    // One prepared statement runs twice, so Run has to leave it ready to take new values.
    for (const std::string& text : {hostile, std::string("second")}) {
        std::string copy = text;  // the statement keeps its own copy
        ASSERT_TRUE(insert->Run({copy}, error)) << error;
        copy.assign(copy.size(), '#');
    }
    insert.reset();
    // Filtering out "second" leaves the quoted text alone. Reading it back unchanged also shows
    // that t still exists, so its DROP TABLE was stored as data and not executed.
    const auto rows =
        db->Query("SELECT doc FROM t WHERE doc <> ?1 ORDER BY rowid", {std::string("second")}, error);
    ASSERT_TRUE(rows) << error;
    ASSERT_EQ(rows->rows.size(), 1u);
    EXPECT_EQ(rows->rows[0][0], SqlValue(hostile));
}

TEST(SqlDatabaseTest, FailuresAreAnsweredWithSqlitesMessage) {
    auto db = Memory();
    std::string error;
    // Statements run in order without a rollback: t is created and stays, the insert fails, and u
    // is never reached.
    EXPECT_FALSE(db->Exec("CREATE TABLE t (a); INSERT INTO missing VALUES (1); CREATE TABLE u (b)", error));
    EXPECT_NE(error.find("no such table: missing"), std::string::npos) << error;
    // The script stopped at the failure.
    EXPECT_TRUE(db->Query("SELECT * FROM t", {}, error));
    EXPECT_FALSE(db->Query("SELECT * FROM u", {}, error));
    EXPECT_FALSE(db->Query("SELEKT 1", {}, error));
    EXPECT_NE(error.find("syntax error"), std::string::npos) << error;
    // Blank text is an error for Query, which needs a statement to run.
    EXPECT_FALSE(db->Query("   ", {}, error));
    // This SQL is well formed and fails only when the row is computed, so errors during execution
    // must reach the caller as well as syntax errors.
    EXPECT_FALSE(db->Query("SELECT json_extract('not json', '$.a')", {}, error));
    EXPECT_NE(error.find("malformed JSON"), std::string::npos) << error;
    // SQLite looks up table names while preparing, so the failure comes before any Run.
    EXPECT_FALSE(db->Prepare("INSERT INTO nowhere VALUES (1)", error));

    // SQLite can create a missing database file but not its missing parent folders, which makes
    // this open fail.
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "no-such-folder-for-sql" / "x";
    EXPECT_FALSE(SqlDatabase::Open(folder / "db.sqlite", error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
}  // namespace platformtest
