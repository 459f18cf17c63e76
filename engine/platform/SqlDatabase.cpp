/*
 * Runs SQL on one SQLite connection and turns its columns into SqlValue and back. Text is compiled
 * by Compile, values are attached by Bind, and the statement is stepped until SQLite reports it
 * done. Exec works through a whole script without parameters, Query collects the rows of a single
 * statement, and Prepare hands out a compiled statement to run repeatedly. Failures come back as
 * false, null or nullopt with the reason in `error`, which is left untouched on success.
 */
#include "engine/platform/SqlDatabase.h"

#include <sqlite3.h>

#include <charconv>
#include <cmath>

#include "engine/core/StringFormat.h"

namespace engine {

namespace {

// Prefers the connection's own message, which names the table or the syntax at fault. When the
// connection is null or has recorded no error, the general text for `rc` is used.
std::string Message(sqlite3* db, int rc) {
    std::string text = db != nullptr ? sqlite3_errmsg(db) : "";
    if (text.empty() || text == "not an error") text = sqlite3_errstr(rc);
    return text;
}

// SQLite numbers parameters from 1, so params[2] is bound as, and reported as, parameter 3. More
// values than the statement has parameters is an error; parameters left without a value stay NULL.
bool Bind(sqlite3* db, sqlite3_stmt* stmt, const std::vector<SqlValue>& params, std::string& error) {
    for (size_t i = 0; i < params.size(); ++i) {
        const int index = static_cast<int>(i + 1);
        const SqlValue& value = params[i];
        int rc = SQLITE_OK;
        if (std::holds_alternative<std::monostate>(value)) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (const auto* integer = std::get_if<int64_t>(&value)) {
            rc = sqlite3_bind_int64(stmt, index, *integer);
        } else if (const auto* real = std::get_if<double>(&value)) {
            rc = sqlite3_bind_double(stmt, index, *real);
        } else {
            const std::string& text = std::get<std::string>(value);
            // SQLITE_TRANSIENT makes SQLite copy the bytes, so `params` need not outlive the call.
            // The explicit length keeps embedded zero bytes.
            rc = sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        if (rc != SQLITE_OK) {
            error = "parameter " + std::to_string(index) + ": " + Message(db, rc);
            return false;
        }
    }
    return true;
}

SqlValue ColumnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(stmt, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(stmt, column);
        case SQLITE_NULL:
            return std::monostate{};
        default: {
            // Blobs are read as text here too. The text call must come before
            // sqlite3_column_bytes, because it may convert the value and so change its length.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(stmt, column));
        }
    }
}

struct StatementCloser {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementCloser>;

// Compiles the first statement of `sql` into `stmt` (left null when only white space or comments
// remain); `rest` is what follows it.
bool Compile(sqlite3* db, std::string_view sql, StatementPtr& stmt, std::string_view& rest,
             std::string& error) {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The length is passed along because a string_view need not end in a zero byte.
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, &tail);
    stmt.reset(raw);
    if (rc != SQLITE_OK) {
        error = Message(db, rc);
        return false;
    }
    // `tail` points into the buffer of `sql`: for "BEGIN; COMMIT;" it is at offset 6, leaving "
    // COMMIT;".
    rest = sql.substr(static_cast<size_t>(tail - sql.data()));
    return true;
}

}  // namespace

std::string SqlValueText(const SqlValue& value) {
    struct Text {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(int64_t v) const { return FormatInt(v); }
        std::string operator()(double v) const { return FormatDouble(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Text{}, value);
}

// NULL counts as 0, and so does text that is not entirely one finite number: "2.5" gives 2.5,
// while "12abc", " 12" and "inf" give 0. Integers beyond 2^53 may be rounded.
double SqlValueNumber(const SqlValue& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) return static_cast<double>(*integer);
    if (const auto* real = std::get_if<double>(&value)) return *real;
    if (const auto* text = std::get_if<std::string>(&value)) {
        double parsed = 0;
        const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), parsed);
        if (ec == std::errc() && end == text->data() + text->size() && std::isfinite(parsed)) return parsed;
    }
    return 0;
}

// Names must match exactly, case included. When two columns share a name, the first one is found.
std::optional<size_t> SqlRows::Column(std::string_view name) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == name) return i;
    return std::nullopt;
}

struct SqlDatabase::Handle {
    sqlite3* db = nullptr;
    // sqlite3_close_v2 puts off the real close until the last statement is finalized, so a
    // SqlStatement may be destroyed after its SqlDatabase.
    ~Handle() { sqlite3_close_v2(db); }
};

SqlDatabase::SqlDatabase(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// Defined here, where Handle is complete, as the unique_ptr needs in order to delete it.
SqlDatabase::~SqlDatabase() = default;

std::unique_ptr<SqlDatabase> SqlDatabase::Open(const std::filesystem::path& path, std::string& error) {
    auto handle = std::make_unique<Handle>();
    // SQLITE_OPEN_NOMUTEX leaves out the connection's lock, so two threads must not use it at the
    // same time.
    const int rc = sqlite3_open_v2(path.c_str(), &handle->db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a connection that holds the message. It is read first;
        // `handle` then closes the connection on return.
        error = "cannot open " + path.string() + ": " + Message(handle->db, rc);
        return nullptr;
    }
    sqlite3_extended_result_codes(handle->db, 1);
    return std::unique_ptr<SqlDatabase>(new SqlDatabase(std::move(handle)));
}

// Stops at the first statement that fails. Those before it keep their effect unless a transaction
// around them is rolled back.
bool SqlDatabase::Exec(std::string_view script, std::string& error) {
    std::string_view rest = script;
    while (!rest.empty()) {
        StatementPtr stmt;
        // `rest` is both input and output: Compile takes its copy of the view before overwriting
        // it. Each statement is compiled only after the previous one ran, so it can use a table
        // that one created.
        if (!Compile(handle_->db, rest, stmt, rest, error)) return false;
        if (!stmt) break;
        int rc = SQLITE_ROW;
        while (rc == SQLITE_ROW)
            rc = sqlite3_step(stmt.get());
        if (rc != SQLITE_DONE) {
            error = Message(handle_->db, rc);
            return false;
        }
    }
    return true;
}

// Only the first statement of `sql` runs. A statement that yields no rows still gives a result,
// with empty `rows`; an error midway drops the rows already read.
std::optional<SqlRows> SqlDatabase::Query(std::string_view sql, const std::vector<SqlValue>& params,
                                          std::string& error) {
    std::string_view rest;
    StatementPtr stmt;
    if (!Compile(handle_->db, sql, stmt, rest, error)) return std::nullopt;
    if (!stmt) {
        error = "no statement to run";
        return std::nullopt;
    }
    if (!Bind(handle_->db, stmt.get(), params, error)) return std::nullopt;
    SqlRows result;
    const int columns = sqlite3_column_count(stmt.get());
    for (int c = 0; c < columns; ++c)
        result.columns.emplace_back(sqlite3_column_name(stmt.get(), c));
    int rc = sqlite3_step(stmt.get());
    for (; rc == SQLITE_ROW; rc = sqlite3_step(stmt.get())) {
        std::vector<SqlValue>& row = result.rows.emplace_back();
        row.reserve(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row.push_back(ColumnValue(stmt.get(), c));
    }
    if (rc != SQLITE_DONE) {
        error = Message(handle_->db, rc);
        return std::nullopt;
    }
    return result;
}

struct SqlStatement::Impl {
    sqlite3* db = nullptr;
    StatementPtr stmt;
};

SqlStatement::SqlStatement(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SqlStatement::~SqlStatement() = default;

std::unique_ptr<SqlStatement> SqlDatabase::Prepare(std::string_view sql, std::string& error) {
    std::string_view rest;
    StatementPtr stmt;
    if (!Compile(handle_->db, sql, stmt, rest, error)) return nullptr;
    if (!stmt) {
        error = "no statement to prepare";
        return nullptr;
    }
    auto impl = std::make_unique<SqlStatement::Impl>();
    impl->db = handle_->db;
    impl->stmt = std::move(stmt);
    return std::unique_ptr<SqlStatement>(new SqlStatement(std::move(impl)));
}

bool SqlStatement::Run(const std::vector<SqlValue>& params, std::string& error) {
    // A reset is required before binding again, and clearing stops a shorter `params` from reusing
    // values of the previous run.
    sqlite3_stmt* stmt = impl_->stmt.get();
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (!Bind(impl_->db, stmt, params, error)) return false;
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW)
        rc = sqlite3_step(stmt);
    // Resetting at once ends the statement's hold on the database instead of waiting for the next
    // Run. After a failed step, sqlite3_reset reports the same error again, so Message can still
    // read its text.
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
        error = Message(impl_->db, rc);
        return false;
    }
    return true;
}

}  // namespace engine
