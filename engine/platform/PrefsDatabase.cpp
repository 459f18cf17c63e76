#include "engine/platform/PrefsDatabase.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cfloat>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// "CGpf" in the file header marks a player data file of ours; anything else is not ours to use.
constexpr int kApplicationId = 0x43477066;
constexpr int kSchemaVersion = 1;
constexpr int kBusyTimeoutMs = 2000;

std::string CreateSchemaSql() {
    return "BEGIN;"
           "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL,"
           " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
           " value) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
           ";COMMIT;";
}

// The statements the store writes with, in the order of its upsert_, delete_ and deleteAll_.
constexpr const char* kWriteStatements[] = {
    ("INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
     " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// A prepared statement, finalized with its owner.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { Reset(); }
    int Prepare(sqlite3* db, const char* sql) {
        Reset();
        return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr);
    }
    void Reset() {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement and drops its bindings when one use of it ends.
class StatementUse {
public:
    explicit StatementUse(const Statement& statement) : stmt_(statement.get()) {}
    ~StatementUse() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    sqlite3_stmt* get() const { return stmt_; }
    void BindText(int index, std::string_view text) {
        sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }

private:
    sqlite3_stmt* stmt_;
};

// One value as the store holds it; only the member of its type is meaningful.
struct StoredValue {
    PrefType type = PrefType::Int;
    int64_t integer = 0;
    double real = 0;
    std::string text;
};

bool SameValue(const StoredValue& a, const StoredValue& b) {
    if (a.type != b.type) return false;
    switch (a.type) {
        case PrefType::Int:
            return a.integer == b.integer;
        // Bitwise, so that -0 replaces 0 and a NaN is written like any other value.
        case PrefType::Float:
            return std::memcmp(&a.real, &b.real, sizeof a.real) == 0;
        case PrefType::String:
            return a.text == b.text;
    }
    return false;
}

std::optional<PrefType> ParseType(const unsigned char* text) {
    if (text == nullptr) return std::nullopt;
    const std::string_view name(reinterpret_cast<const char*>(text));
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    if (name == "string") return PrefType::String;
    return std::nullopt;
}

std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text == nullptr ? std::string() : std::string(text, sqlite3_column_bytes(stmt, column));
}

bool IsDamageCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool IsBusyCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// A name next to `path` that says why the file was set aside ("damaged", "stray"), and that no
// file has yet.
std::filesystem::path AsideName(const std::filesystem::path& path, const char* why) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + "." + why + "-" + stamp;
    auto taken = [](const std::filesystem::path& candidate) {
        std::error_code ec;
        return std::filesystem::symlink_status(candidate, ec).type() != std::filesystem::file_type::not_found;
    };
    std::filesystem::path candidate = base;
    // Bounded: in a folder that cannot be listed every name looks taken, and the move then fails.
    for (int n = 2; taken(candidate) && n < 1000; ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

std::string FileTypeName(std::filesystem::file_type type) {
    switch (type) {
        case std::filesystem::file_type::directory:
            return "a folder";
        case std::filesystem::file_type::fifo:
            return "a FIFO";
        case std::filesystem::file_type::socket:
            return "a socket";
        case std::filesystem::file_type::block:
            return "a block device";
        case std::filesystem::file_type::character:
            return "a character device";
        default:
            return "not a file";
    }
}

// True when the file starts with an SQLite header that says it keeps a write-ahead log, which
// means that a rollback journal beside it cannot be its own.
bool HeaderSaysWriteAheadLog(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    if (!in.read(header, sizeof header)) return false;
    return std::memcmp(header, "SQLite format 3", 16) == 0 && header[18] == 2 && header[19] == 2;
}

// "file:" URI of `path` for SQLite, with every character that a URI treats specially escaped.
std::string FileUri(const std::filesystem::path& path, std::string_view query) {
    std::error_code ec;
    const std::string text = std::filesystem::absolute(path, ec).string();
    std::string uri = "file:";
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += "?";
    uri += query;
    return uri;
}

bool FolderIsWritable(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    return access(folder.c_str(), W_OK) == 0;
}

}  // namespace

std::string_view PrefTypeName(PrefType type) {
    switch (type) {
        case PrefType::Int:
            return "int";
        case PrefType::Float:
            return "float";
        case PrefType::String:
            return "string";
    }
    return "int";
}

class PrefsDatabase::Impl {
public:
    explicit Impl(std::filesystem::path path) : path_(std::move(path)) {
        std::error_code ec;
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        if (ec) {
            Debug::LogError("PlayerPrefs: cannot create the data folder " + path_.parent_path().string() +
                            " (" + ec.message() + "); values are kept in memory for this run");
            persistent_ = false;
            return;
        }
        OpenFile();
    }

    ~Impl() { Close(); }

    const std::filesystem::path& path() const { return path_; }
    bool isPersistent() const { return persistent_; }
    bool fileRead() const { return fileRead_; }

    const StoredValue* Find(std::string_view key) const {
        auto it = values_.find(key);
        return it == values_.end() ? nullptr : &it->second;
    }

    void Set(std::string_view key, StoredValue value) {
        // The game writes the same values again and again (the start-up copy of the remote
        // configuration, switches set to what they are); what the file already holds needs no write.
        if (const StoredValue* stored = Find(key); stored != nullptr && SameValue(*stored, value)) return;
        RunWrite("saving key", key, [&] { return Upsert(key, value); });
        values_.insert_or_assign(std::string(key), std::move(value));
    }

    void Delete(std::string_view key) {
        RunWrite("deleting key", key, [&] {
            StatementUse use(delete_);
            use.BindText(1, key);
            return sqlite3_step(use.get());
        });
        if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    }

    void DeleteAll() {
        RunWrite("deleting every key", std::nullopt, [&] {
            StatementUse use(deleteAll_);
            return sqlite3_step(use.get());
        });
        values_.clear();
    }

    std::vector<PrefEntry> Entries() const {
        std::vector<PrefEntry> entries;
        entries.reserve(values_.size());
        for (const auto& [key, value] : values_) {
            PrefEntry entry{key, value.type, {}};
            switch (value.type) {
                case PrefType::Int:
                    entry.value = std::to_string(value.integer);
                    break;
                case PrefType::Float:
                    entry.value = FloatText(static_cast<float>(value.real));
                    break;
                case PrefType::String:
                    entry.value = value.text;
                    break;
            }
            entries.push_back(std::move(entry));
        }
        return entries;
    }

private:
    enum class OpenResult { Ok, Damaged, Unavailable };

    int Upsert(std::string_view key, const StoredValue& value) {
        StatementUse use(upsert_);
        use.BindText(1, key);
        use.BindText(2, PrefTypeName(value.type));
        switch (value.type) {
            case PrefType::Int:
                sqlite3_bind_int64(use.get(), 3, value.integer);
                break;
            case PrefType::Float:
                sqlite3_bind_double(use.get(), 3, value.real);
                break;
            case PrefType::String:
                use.BindText(3, value.text);
                break;
        }
        return sqlite3_step(use.get());
    }

    // Runs one write against the file (none in memory-only mode). On failure it recovers — a
    // damaged file is replaced by a fresh one holding every value this run knows, any other
    // failure moves the store to memory — and tries the write once more.
    template <class Step>
    void RunWrite(const char* action, std::optional<std::string_view> key, Step step) {
        for (int attempt = 0; db_ != nullptr && attempt < 2; ++attempt) {
            const int rc = step();
            if (rc == SQLITE_DONE) return;
            const std::string what = Describe(action, key) + " failed: " + ErrorText(rc);
            if (IsDamageCode(rc) && attempt == 0) {
                ReplaceDamagedFile(what);
            } else {
                SwitchToMemory(what);
            }
        }
    }

    static std::string Describe(const char* action, std::optional<std::string_view> key) {
        std::string text = action;
        if (key) text += " '" + std::string(*key) + "'";
        return text;
    }

    std::string ErrorText(int rc) const {
        std::string text = db_ != nullptr ? sqlite3_errmsg(db_) : "";
        if (text.empty() || text == "not an error") text = sqlite3_errstr(rc);
        return text;
    }

    void OpenFile() {
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path_, ec);
        const bool existed = std::filesystem::exists(status);
        // Only a regular file is opened: a FIFO would block the open for ever, and a device or a
        // folder is nobody's save file. It is left exactly as it is.
        if (existed && !std::filesystem::is_regular_file(status)) {
            Debug::LogError("PlayerPrefs: " + path_.string() + " is not a regular file (it is " +
                            FileTypeName(status.type()) +
                            "); it is left as it is and values are kept in memory for this run");
            persistent_ = false;
            return;
        }
        if (existed) SetStrayCompanionsAside();
        std::string problem;
        if (!existed && !CreateFile(problem)) {
            KeepInMemory(problem);
            return;
        }
        OpenResult result = Open(problem);
        if (result == OpenResult::Damaged) {
            if (!MoveAside(problem)) return;
            result = CreateFile(problem) ? Open(problem) : OpenResult::Unavailable;
        }
        LogSkippedRecords();
        if (result != OpenResult::Ok) KeepInMemory(problem);
    }

    // What lies beside an existing save file under its journal names and cannot be its journal —
    // a folder or a FIFO, or a rollback journal beside a file that keeps a write-ahead log — is
    // moved aside (kept as it is) with a warning. Left in place, SQLite would refuse to read the
    // healthy file, or try to play garbage back into it.
    void SetStrayCompanionsAside() {
        const bool writeAheadLog = HeaderSaysWriteAheadLog(path_);
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::filesystem::path companion = path_.string() + suffix;
            std::error_code ec;
            const std::filesystem::file_status status = std::filesystem::symlink_status(companion, ec);
            if (!std::filesystem::exists(status)) continue;
            std::string why;
            if (!std::filesystem::is_regular_file(status)) {
                why = "it is " + FileTypeName(status.type()) + ", not a journal file";
            } else if (std::string_view(suffix) == "-journal" && writeAheadLog) {
                why = "the save file keeps a write-ahead log, so this rollback journal is not its own";
            } else {
                continue;
            }
            const std::filesystem::path aside = AsideName(companion, "stray");
            std::filesystem::rename(companion, aside, ec);
            if (ec) {
                Debug::LogWarning("PlayerPrefs: " + companion.string() +
                                  " does not belong to the save file (" + why +
                                  ") and could not be moved aside (" + ec.message() + ")");
            } else {
                Debug::LogWarning("PlayerPrefs: " + companion.string() +
                                  " does not belong to the save file (" + why + "); moved it aside to " +
                                  aside.string() + " and kept the save file");
            }
        }
    }

    // Makes a fresh save file that never exists half made: the schema is written into a file of
    // its own, which then takes the save file's name only if no other process has made one in the
    // meantime (two first starts at once both end up using the winner's file).
    bool CreateFile(std::string& problem) {
        static std::atomic<int> counter{0};
        const std::filesystem::path fresh =
            path_.string() + ".new-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        RemoveWithJournals(fresh);
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(fresh.c_str(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            const std::string sql = "PRAGMA journal_mode = WAL;" + CreateSchemaSql();
            rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK)
            problem = "cannot create it: " + std::string(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        if (rc != SQLITE_OK) {
            RemoveWithJournals(fresh);
            problem = Explain(rc, problem);
            return false;
        }
        const bool linked = link(fresh.c_str(), path_.c_str()) == 0;
        const int linkError = errno;
        RemoveWithJournals(fresh);
        if (linked || linkError == EEXIST) return true;
        // A file system without hard links: the file is made in place, which Prepare guards with
        // an immediate transaction against a second process doing the same.
        inPlaceCreation_ = true;
        return true;
    }

    static void RemoveWithJournals(const std::filesystem::path& file) {
        std::error_code ec;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            std::filesystem::remove(file.string() + suffix, ec);
    }

    // Checks the file and loads its values, then opens it for writing. On failure the connection
    // is closed and `problem` says why; values that could be read stay loaded.
    OpenResult Open(std::string& problem) {
        Close();
        values_.clear();
        skipped_.clear();
        fileRead_ = false;
        if (!inPlaceCreation_) {
            const OpenResult inspected = Inspect(problem);
            if (inspected != OpenResult::Ok) return inspected;
        }
        fileRead_ = true;
        const int flags =
            SQLITE_OPEN_READWRITE | (inPlaceCreation_ ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        inPlaceCreation_ = false;
        int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            rc = Prepare(problem);
        } else {
            problem = ErrorText(rc);
        }
        if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
            rc = SQLITE_READONLY;
            problem = "the file is read-only";
        }
        if (rc == SQLITE_OK) return OpenResult::Ok;
        Close();
        problem = Explain(rc, problem);
        // The file passed its check, so only a report of damage makes it damaged; anything else
        // (a read-only file or folder, a lock) is a store that cannot be written.
        return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    // Checks an existing file without writing to it or its journal (integrity, that it is ours or
    // empty, and that its table takes our statements) and loads its values. When it cannot even
    // be read the usual way (another program holds it locked, the folder is read-only), its main
    // file is read as it stands so that the run starts with its values; only the usual way may
    // call a file damaged.
    OpenResult Inspect(std::string& problem) {
        int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            rc = CheckIntegrityAndOwner(problem);
        } else {
            problem = ErrorText(rc);
        }
        Close();
        if (rc == SQLITE_OK) return OpenResult::Ok;
        // An existing file that cannot be read as ours is damaged or unreadable.
        if (IsDamageCode(rc)) {
            values_.clear();
            return OpenResult::Damaged;
        }
        problem = Explain(rc, problem);
        values_.clear();
        skipped_.clear();
        std::string ignored;
        if (sqlite3_open_v2(FileUri(path_, "immutable=1").c_str(), &db_,
                            SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                            nullptr) != SQLITE_OK ||
            CheckIntegrityAndOwner(ignored) != SQLITE_OK) {
            values_.clear();
            skipped_.clear();
        } else {
            fileRead_ = true;
        }
        Close();
        return OpenResult::Unavailable;
    }

    // Why a file that is not damaged still cannot be used, in words a player can act on.
    std::string Explain(int rc, const std::string& problem) const {
        if (IsBusyCode(rc)) return "it is in use by another program: " + problem;
        const int primary = rc & 0xff;
        if ((primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
             primary == SQLITE_IOERR) &&
            !FolderIsWritable(path_)) {
            return "the data folder " + (path_.has_parent_path() ? path_.parent_path() : ".").string() +
                   " is read-only";
        }
        return problem;
    }

    int CheckIntegrityAndOwner(std::string& problem) {
        // The integrity check reads every page, so a truncated or scribbled-over file shows here.
        Statement check;
        int rc = check.Prepare(db_, "PRAGMA quick_check");
        if (rc != SQLITE_OK) return Fail(rc, problem);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return Fail(rc, problem);
        const std::string verdict = ColumnText(check.get(), 0);
        if (verdict != "ok") {
            problem = "failed the integrity check: " + verdict;
            return SQLITE_CORRUPT;
        }
        const int tables = QueryInt("SELECT count(*) FROM sqlite_master");
        if (tables < 0) return Fail(SQLITE_ERROR, problem);
        if (tables == 0) return SQLITE_OK;  // empty: the schema is made on the read-write connection
        const int applicationId = QueryInt("PRAGMA application_id");
        const int version = QueryInt("PRAGMA user_version");
        if (applicationId != kApplicationId || version != kSchemaVersion) {
            problem = "not a player data file of this game (application id " + std::to_string(applicationId) +
                      ", schema version " + std::to_string(version) + ")";
            return SQLITE_NOTADB;
        }
        // Every statement the store will run must fit the table, checked here, before anything (even
        // the journal mode) is written to a file that may have to be set aside as it is.
        for (const char* sql : kWriteStatements) {
            Statement write;
            rc = write.Prepare(db_, sql);
            if (rc != SQLITE_OK) {
                Fail(rc, problem);
                problem = "wrong schema: " + problem;
                return SQLITE_NOTADB;
            }
        }
        Statement list;
        rc = list.Prepare(db_, "SELECT key, type, value FROM prefs");
        if (rc != SQLITE_OK) {
            Fail(rc, problem);
            problem = "wrong schema: " + problem;
            return SQLITE_NOTADB;
        }
        return LoadValues(list, problem);
    }

    // Sets up the read-write connection: journal, schema of an empty file, statements.
    int Prepare(std::string& problem) {
        // WAL first, so that even creating the schema never leaves a rollback journal behind.
        for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
            const int rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, problem);
        }
        const int tables = QueryInt("SELECT count(*) FROM sqlite_master");
        if (tables < 0) return Fail(SQLITE_ERROR, problem);
        if (tables == 0) {
            // An empty file made by someone else: a second process may be doing the same, so the
            // schema is made inside a write transaction that only one of them gets at a time.
            const std::string sql =
                "BEGIN IMMEDIATE;" + CreateSchemaSql().substr(std::string("BEGIN;").size());
            const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                Fail(rc, problem);
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return rc;
            }
        }
        Statement* const statements[] = {&upsert_, &delete_, &deleteAll_};
        for (size_t i = 0; i < std::size(statements); ++i) {
            const int rc = statements[i]->Prepare(db_, kWriteStatements[i]);
            if (rc != SQLITE_OK) {
                Fail(rc, problem);
                problem = "wrong schema: " + problem;
                return SQLITE_NOTADB;
            }
        }
        return SQLITE_OK;
    }

    // Loads every record that reads as what its type says. A record that does not (an unknown
    // type, text where a number belongs, a number out of range) is skipped and named in a warning;
    // it stays in the file until the key is set again.
    int LoadValues(const Statement& list, std::string& problem) {
        StatementUse use(list);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = use.get();
            const std::string key = ColumnText(row, 0);
            if (sqlite3_column_type(row, 0) != SQLITE_TEXT) {
                skipped_.push_back("a record whose key is not text");
                continue;
            }
            StoredValue value;
            const std::string why = ReadRecord(row, value);
            if (!why.empty()) {
                skipped_.push_back("the record '" + key + "' (" + why + ")");
                continue;
            }
            values_.insert_or_assign(key, std::move(value));
        }
        if (rc != SQLITE_DONE) return Fail(rc, problem);
        return SQLITE_OK;
    }

    // Reads the type and value columns of `row` into `value`; what is wrong with them otherwise.
    static std::string ReadRecord(sqlite3_stmt* row, StoredValue& value) {
        const auto type = ParseType(sqlite3_column_text(row, 1));
        if (!type) return "unknown type '" + ColumnText(row, 1) + "'";
        value.type = *type;
        const int storage = sqlite3_column_type(row, 2);
        switch (*type) {
            case PrefType::Int: {
                if (storage != SQLITE_INTEGER) return "an int record that does not hold a whole number";
                const sqlite3_int64 number = sqlite3_column_int64(row, 2);
                if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
                    return "the int " + std::to_string(number) + " does not fit 32 bits";
                value.integer = number;
                return "";
            }
            case PrefType::Float: {
                // SQLite keeps a NaN as NULL.
                if (storage == SQLITE_NULL) {
                    value.real = std::numeric_limits<double>::quiet_NaN();
                    return "";
                }
                if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
                    return "a float record that does not hold a number";
                value.real = sqlite3_column_double(row, 2);
                if (std::isfinite(value.real) && std::fabs(value.real) > FLT_MAX)
                    return "the float " + std::to_string(value.real) + " is out of range";
                return "";
            }
            case PrefType::String:
                if (storage != SQLITE_TEXT) return "a string record that does not hold text";
                value.text = ColumnText(row, 2);
                return "";
        }
        return "unknown type";
    }

    void LogSkippedRecords() {
        for (const std::string& what : skipped_)
            Debug::LogWarning("PlayerPrefs: skipped " + what + " of " + path_.string() +
                              "; the game reads that key as unset");
        skipped_.clear();
    }

    int Fail(int rc, std::string& problem) const {
        problem = ErrorText(rc);
        return rc;
    }

    // The single integer a query answers; -1 when it fails.
    int QueryInt(const char* sql) const {
        Statement statement;
        if (statement.Prepare(db_, sql) != SQLITE_OK || sqlite3_step(statement.get()) != SQLITE_ROW)
            return -1;
        return sqlite3_column_int(statement.get(), 0);
    }

    // The store keeps going without the file: one error line says why and what that means.
    void KeepInMemory(const std::string& problem) {
        Close();
        persistent_ = false;
        Debug::LogError("PlayerPrefs: cannot write to " + path_.string() + " (" + problem + "); " +
                        (values_.empty() ? std::string() : "its values are loaded, and ") +
                        "changes are kept in memory for this run");
    }

    // Moves the damaged file (and its journal files) aside; false, with the store in memory, when
    // it cannot be moved, because then a fresh file would overwrite it.
    bool MoveAside(const std::string& problem) {
        Close();
        const std::filesystem::path aside = AsideName(path_, "damaged");
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        if (ec) {
            Debug::LogError("PlayerPrefs: the save file " + path_.string() + " is damaged (" + problem +
                            ") and could not be moved aside to " + aside.string() + " (" + ec.message() +
                            "); values are kept in memory for this run");
            persistent_ = false;
            return false;
        }
        // A journal belongs with the file it was written for.
        for (const char* suffix : {"-wal", "-shm", "-journal"}) {
            const std::filesystem::path journal = path_.string() + suffix;
            if (std::filesystem::exists(journal, ec)) {
                std::filesystem::rename(journal, aside.string() + suffix, ec);
                if (ec) std::filesystem::remove(journal, ec);
            }
        }
        Debug::LogError("PlayerPrefs: the save file " + path_.string() + " is damaged (" + problem +
                        "); moved it aside to " + aside.string() + " and started a fresh one");
        return true;
    }

    // Damage found while playing: the file goes aside and a fresh one takes every value this run
    // knows, so nothing set before is lost.
    void ReplaceDamagedFile(const std::string& problem) {
        auto known = std::move(values_);
        if (!MoveAside(problem)) {
            values_ = std::move(known);
            return;
        }
        std::string openProblem;
        const OpenResult result = CreateFile(openProblem) ? Open(openProblem) : OpenResult::Unavailable;
        values_ = std::move(known);
        if (result != OpenResult::Ok) {
            Close();
            persistent_ = false;
            Debug::LogError("PlayerPrefs: cannot open " + path_.string() + " (" + openProblem +
                            "); values are kept in memory for this run");
            return;
        }
        int rc = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        for (auto it = values_.begin(); rc == SQLITE_OK && it != values_.end(); ++it) {
            rc = Upsert(it->first, it->second) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        }
        if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            SwitchToMemory("copying the values into the fresh file failed: " + ErrorText(rc));
        }
    }

    // Keeps every value in memory, and only there, for the rest of the run.
    void SwitchToMemory(const std::string& problem) {
        Debug::LogError("PlayerPrefs: cannot write to " + path_.string() + " (" + problem +
                        "); values are kept in memory for the rest of this run");
        Close();
        persistent_ = false;
    }

    void Close() {
        for (Statement* statement : {&upsert_, &delete_, &deleteAll_})
            statement->Reset();
        if (db_ != nullptr) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    std::filesystem::path path_;
    bool persistent_ = true;
    bool fileRead_ = false;
    sqlite3* db_ = nullptr;  // null in memory-only mode
    Statement upsert_, delete_, deleteAll_;
    // Every value, as the file holds it: reads come from here, sets write through to the file first.
    std::map<std::string, StoredValue, std::less<>> values_;
    // The records the last load could not read, for one warning each once the file is settled.
    std::vector<std::string> skipped_;
    // The next Open creates the schema in place (no hard links on this file system).
    bool inPlaceCreation_ = false;
};

PrefsDatabase::PrefsDatabase(std::filesystem::path path) : impl_(std::make_unique<Impl>(std::move(path))) {}

PrefsDatabase::~PrefsDatabase() = default;

int PrefsDatabase::GetInt(std::string_view key, int defaultValue) const {
    const StoredValue* value = impl_->Find(key);
    return value != nullptr && value->type == PrefType::Int ? static_cast<int>(value->integer) : defaultValue;
}

float PrefsDatabase::GetFloat(std::string_view key, float defaultValue) const {
    const StoredValue* value = impl_->Find(key);
    return value != nullptr && value->type == PrefType::Float ? static_cast<float>(value->real)
                                                              : defaultValue;
}

std::string PrefsDatabase::GetString(std::string_view key, std::string_view defaultValue) const {
    const StoredValue* value = impl_->Find(key);
    return std::string(value != nullptr && value->type == PrefType::String ? std::string_view(value->text)
                                                                           : defaultValue);
}

void PrefsDatabase::SetInt(std::string_view key, int value) {
    impl_->Set(key, {PrefType::Int, value, 0, {}});
}

void PrefsDatabase::SetFloat(std::string_view key, float value) {
    impl_->Set(key, {PrefType::Float, 0, value, {}});
}

void PrefsDatabase::SetString(std::string_view key, std::string_view value) {
    impl_->Set(key, {PrefType::String, 0, 0, std::string(value)});
}

bool PrefsDatabase::HasKey(std::string_view key) const {
    return impl_->Find(key) != nullptr;
}

void PrefsDatabase::DeleteKey(std::string_view key) {
    impl_->Delete(key);
}

void PrefsDatabase::DeleteAll() {
    impl_->DeleteAll();
}

std::vector<PrefEntry> PrefsDatabase::Entries() const {
    return impl_->Entries();
}

const std::filesystem::path& PrefsDatabase::path() const {
    return impl_->path();
}

bool PrefsDatabase::isPersistent() const {
    return impl_->isPersistent();
}

bool PrefsDatabase::fileRead() const {
    return impl_->fileRead();
}

}  // namespace engine
