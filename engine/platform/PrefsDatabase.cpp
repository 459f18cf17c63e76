#include "engine/platform/PrefsDatabase.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <ctime>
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
           "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
           " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
           " value) WITHOUT ROWID;"
           "PRAGMA application_id = " +
           std::to_string(kApplicationId) + ";PRAGMA user_version = " + std::to_string(kSchemaVersion) +
           ";COMMIT;";
}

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

// A name next to `path` that says the file was set aside as damaged, and that no file has yet.
std::filesystem::path DamagedName(const std::filesystem::path& path) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path.string() + ".damaged-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec) || ec; ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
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
        const bool existed = std::filesystem::exists(path_, ec);
        std::string problem;
        OpenResult result = TryOpen(existed, problem);
        if (result == OpenResult::Damaged && existed) {
            if (!MoveAside(problem)) return;
            result = TryOpen(false, problem);
        }
        if (result != OpenResult::Ok) {
            Debug::LogError("PlayerPrefs: cannot open " + path_.string() + " (" + problem +
                            "); values are kept in memory for this run");
            Close();
            persistent_ = false;
            return;
        }
        if (sqlite3_db_readonly(db_, "main") == 1) SwitchToMemory("the file is read-only");
    }

    // Opens the file read-write, checking an existing one first and creating the schema in an
    // empty one. On failure the connection is closed and `problem` says why; the values of a sound
    // file that cannot be opened for writing stay loaded.
    OpenResult TryOpen(bool mustExist, std::string& problem) {
        Close();
        values_.clear();
        if (mustExist) {
            // A file of unknown health is first checked and read through a read-only connection:
            // a read-write one would checkpoint and delete the journal of a damaged file on
            // closing, destroying what the moved-aside copy should keep.
            const OpenResult inspected = Inspect(problem);
            if (inspected != OpenResult::Ok) {
                values_.clear();
                return inspected;
            }
        }
        const int flags = SQLITE_OPEN_READWRITE | (mustExist ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            rc = Prepare(problem);
        } else {
            problem = ErrorText(rc);
        }
        if (rc == SQLITE_OK) return OpenResult::Ok;
        Close();
        // The file passed its check, so only a report of damage makes it damaged; anything else
        // (a read-only file or folder, a lock) is a store that cannot be written.
        return IsDamageCode(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    // Checks an existing file without writing to it or its journal (integrity, and that it is ours
    // or empty) and loads its values.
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
        if (IsBusyCode(rc) || (rc & 0xff) == SQLITE_NOMEM) return OpenResult::Unavailable;
        // An existing file that cannot be read as ours is damaged or unreadable.
        return OpenResult::Damaged;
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
            const int rc = sqlite3_exec(db_, CreateSchemaSql().c_str(), nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                Fail(rc, problem);
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return rc;
            }
        }
        const std::pair<Statement*, const char*> statements[] = {
            {&upsert_,
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
             " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&delete_, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAll_, "DELETE FROM prefs"},
        };
        for (const auto& [statement, sql] : statements) {
            const int rc = statement->Prepare(db_, sql);
            if (rc != SQLITE_OK) {
                Fail(rc, problem);
                problem = "wrong schema: " + problem;
                return SQLITE_NOTADB;
            }
        }
        return SQLITE_OK;
    }

    int LoadValues(const Statement& list, std::string& problem) {
        StatementUse use(list);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            const auto type = ParseType(sqlite3_column_text(use.get(), 1));
            if (!type) continue;  // the CHECK constraint keeps these out; never trust a file blindly
            StoredValue value{*type, 0, 0, {}};
            switch (*type) {
                case PrefType::Int:
                    value.integer = sqlite3_column_int64(use.get(), 2);
                    break;
                case PrefType::Float:
                    // SQLite keeps a NaN as NULL.
                    value.real = sqlite3_column_type(use.get(), 2) == SQLITE_NULL
                                     ? std::numeric_limits<double>::quiet_NaN()
                                     : sqlite3_column_double(use.get(), 2);
                    break;
                case PrefType::String:
                    value.text = ColumnText(use.get(), 2);
                    break;
            }
            values_.insert_or_assign(ColumnText(use.get(), 0), std::move(value));
        }
        if (rc != SQLITE_DONE) return Fail(rc, problem);
        return SQLITE_OK;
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

    // Moves the damaged file (and its journal files) aside; false, with the store in memory, when
    // it cannot be moved, because then a fresh file would overwrite it.
    bool MoveAside(const std::string& problem) {
        Close();
        const std::filesystem::path aside = DamagedName(path_);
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
        const OpenResult result = TryOpen(false, openProblem);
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
    sqlite3* db_ = nullptr;  // null in memory-only mode
    Statement upsert_, delete_, deleteAll_;
    // Every value, as the file holds it: reads come from here, sets write through to the file first.
    std::map<std::string, StoredValue, std::less<>> values_;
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

}  // namespace engine
