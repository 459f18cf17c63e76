#pragma once
// A plain SQL database on SQLite, for the studio's tools (the playtest report loads analytics logs
// into one and asks it questions in SQL). The player's save data has its own store
// (PrefsDatabase); this one is general: statements with bound parameters, rows of typed values,
// scripts of several statements. Values from outside only ever reach SQLite as bound parameters.
//
// Errors are results, never exceptions: Open answers null and the other calls false or nullopt,
// each with SQLite's message. Not thread-safe: one thread owns a database and its statements, and
// every statement must be destroyed before its database.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// NULL, an integer, a real or a text.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string>;

// The value as a report shows it: "" for NULL, decimal for numbers (shortest round-trip text
// for reals), the text itself.
std::string SqlValueText(const SqlValue& value);
// The value as a number: integers and reals as they are, texts parsed when they are numbers, 0
// otherwise (NULL included).
double SqlValueNumber(const SqlValue& value);

struct SqlRows {
    std::vector<std::string> columns;
    std::vector<std::vector<SqlValue>> rows;

    // The index of a column by name; nullopt when the query has none of that name.
    std::optional<size_t> Column(std::string_view name) const;
};

class SqlStatement;

class SqlDatabase {
public:
    // Opens the database file at `path`, creating it (not its folder) when missing; ":memory:" for
    // one that lives in memory. Null with `error` when it cannot be opened.
    static std::unique_ptr<SqlDatabase> Open(const std::filesystem::path& path, std::string& error);
    ~SqlDatabase();
    SqlDatabase(const SqlDatabase&) = delete;
    SqlDatabase& operator=(const SqlDatabase&) = delete;

    // Runs every statement of `script` in order; stops at the first failure.
    bool Exec(std::string_view script, std::string& error);
    // Runs one statement with `params` bound to its ?1, ?2, ... and gathers its rows.
    std::optional<SqlRows> Query(std::string_view sql, const std::vector<SqlValue>& params,
                                 std::string& error);
    // A statement to run many times (a bulk insert); null with `error` when it does not compile.
    std::unique_ptr<SqlStatement> Prepare(std::string_view sql, std::string& error);

private:
    struct Handle;
    explicit SqlDatabase(std::unique_ptr<Handle> handle);
    std::unique_ptr<Handle> handle_;
    friend class SqlStatement;
};

// A compiled statement of one database; it must not outlive it.
class SqlStatement {
public:
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    // Binds `params` to ?1, ?2, ..., runs the statement to its end and makes it ready for the next
    // run. The texts are copied by SQLite, so they need not outlive the call.
    bool Run(const std::vector<SqlValue>& params, std::string& error);

private:
    struct Impl;
    explicit SqlStatement(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    friend class SqlDatabase;
};

}  // namespace engine
