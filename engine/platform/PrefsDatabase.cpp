#include "engine/platform/PrefsDatabase.h"

#include <sqlite3.h>

#include <charconv>
#include <chrono>
#include <ctime>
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

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    " value) WITHOUT ROWID;"
    "PRAGMA application_id = 1128755302;"
    "PRAGMA user_version = 1;"
    "COMMIT;";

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

struct PrefValue {
    PrefType type = PrefType::Int;
    int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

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
            OpenInMemory();
            return;
        }
        OpenFile();
    }

    ~Impl() { Close(); }

    const std::filesystem::path& path() const { return path_; }
    bool isPersistent() const { return persistent_; }

    // The stored value of `key` when it holds `type`; nullopt when absent or of another type.
    template <class T, class Extract>
    std::optional<T> Read(std::string_view key, PrefType type, Extract extract) {
        std::optional<T> value;
        RunRead("reading key", key, [&] {
            StatementUse use(get_);
            use.BindText(1, key);
            const int rc = sqlite3_step(use.get());
            if (rc == SQLITE_ROW && ParseType(sqlite3_column_text(use.get(), 0)) == type) {
                value = extract(use.get(), 1);
            }
            return rc;
        });
        return value;
    }

    bool Has(std::string_view key) {
        bool found = false;
        RunRead("looking up key", key, [&] {
            StatementUse use(has_);
            use.BindText(1, key);
            const int rc = sqlite3_step(use.get());
            found = rc == SQLITE_ROW;
            return rc;
        });
        return found;
    }

    void Write(std::string_view key, const PrefValue& value) {
        RunWrite("saving key", key, [&] { return Upsert(key, value); });
    }

    void Delete(std::string_view key) {
        RunWrite("deleting key", key, [&] {
            StatementUse use(delete_);
            use.BindText(1, key);
            return sqlite3_step(use.get());
        });
    }

    void DeleteAll() {
        RunWrite("deleting every key", std::nullopt, [&] {
            StatementUse use(deleteAll_);
            return sqlite3_step(use.get());
        });
    }

    std::vector<PrefEntry> Entries() {
        std::vector<PrefEntry> entries;
        StatementUse use(list_);
        int rc;
        while ((rc = sqlite3_step(use.get())) == SQLITE_ROW) {
            const auto type = ParseType(sqlite3_column_text(use.get(), 1));
            if (!type) continue;  // the CHECK constraint keeps these out; never trust a file blindly
            PrefEntry entry{ColumnText(use.get(), 0), *type, {}};
            switch (*type) {
                case PrefType::Int:
                    entry.value = std::to_string(sqlite3_column_int64(use.get(), 2));
                    break;
                case PrefType::Float:
                    entry.value = FloatText(static_cast<float>(sqlite3_column_double(use.get(), 2)));
                    break;
                case PrefType::String:
                    entry.value = ColumnText(use.get(), 2);
                    break;
            }
            entries.push_back(std::move(entry));
        }
        if (rc != SQLITE_DONE) {
            Debug::LogError("PlayerPrefs: listing the keys of " + path_.string() + " failed (" +
                            ErrorText(rc) + ")");
        }
        return entries;
    }

private:
    enum class OpenResult { Ok, Damaged, Unavailable };

    int Upsert(std::string_view key, const PrefValue& value) {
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

    // Runs one read; when the file turns out damaged, replaces it and reads once more (from the
    // fresh file, so the caller gets its default). The statement is released before recovering.
    template <class Step>
    void RunRead(const char* action, std::string_view key, Step step) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int rc = step();
            if (rc == SQLITE_ROW || rc == SQLITE_DONE) return;
            if (!RecoverFromReadError(rc, Describe(action, key))) return;
        }
    }

    // Runs one write; on failure, recovers (fresh file or memory) and tries once more.
    template <class Step>
    void RunWrite(const char* action, std::optional<std::string_view> key, Step step) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            const int rc = step();
            if (rc == SQLITE_DONE) return;
            if (!RecoverFromWriteError(rc, Describe(action, key))) return;
        }
    }

    static std::string Describe(const char* action, std::optional<std::string_view> key) {
        std::string text = action;
        if (key) text += " '" + std::string(*key) + "'";
        return text;
    }

    std::string ErrorText(int rc) const {
        std::string text = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        if (text.empty()) text = sqlite3_errstr(rc);
        return text;
    }

    // True when the operation is worth retrying (the store was replaced).
    bool RecoverFromReadError(int rc, const std::string& what) {
        const std::string error = ErrorText(rc);
        if (persistent_ && IsDamageCode(rc)) {
            ReplaceDamagedFile(what + " failed: " + error);
            return true;
        }
        Debug::LogError("PlayerPrefs: " + what + " in " + path_.string() + " failed (" + error +
                        "); using the default value");
        return false;
    }

    bool RecoverFromWriteError(int rc, const std::string& what) {
        const std::string error = ErrorText(rc);
        if (!persistent_) {
            Debug::LogError("PlayerPrefs: " + what + " in memory failed (" + error + ")");
            return false;
        }
        if (IsDamageCode(rc)) {
            ReplaceDamagedFile(what + " failed: " + error);
        } else {
            SwitchToMemory(what + " failed: " + error);
        }
        return true;
    }

    void OpenFile() {
        std::error_code ec;
        const bool existed = std::filesystem::exists(path_, ec);
        std::string problem;
        OpenResult result = TryOpen(path_.string(), existed, problem);
        if (result == OpenResult::Damaged && existed) {
            if (!MoveAside(problem)) return;
            result = TryOpen(path_.string(), false, problem);
        }
        if (result != OpenResult::Ok) {
            Debug::LogError("PlayerPrefs: cannot open " + path_.string() + " (" + problem +
                            "); values are kept in memory for this run");
            Close();
            OpenInMemory();
            return;
        }
        if (sqlite3_db_readonly(db_, "main") == 1) SwitchToMemory("the file is read-only");
    }

    // Opens `file` and checks that it is a sound player data file (creating the schema in an empty
    // one). On failure the connection is closed and `problem` says why.
    OpenResult TryOpen(const std::string& file, bool mustExist, std::string& problem) {
        Close();
        const int flags = SQLITE_OPEN_READWRITE | (mustExist ? 0 : SQLITE_OPEN_CREATE) | SQLITE_OPEN_NOMUTEX;
        int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kBusyTimeoutMs);
            rc = Verify(problem);
        } else {
            problem = ErrorText(rc);
        }
        if (rc == SQLITE_OK) return OpenResult::Ok;
        Close();
        if (IsBusyCode(rc) || (rc & 0xff) == SQLITE_NOMEM) return OpenResult::Unavailable;
        // An existing file that cannot be used is damaged or unreadable; a new one that cannot be
        // created means the folder is unusable.
        return mustExist ? OpenResult::Damaged : OpenResult::Unavailable;
    }

    int Verify(std::string& problem) {
        // The integrity check reads every page, so a truncated or scribbled-over file shows here.
        {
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
        }
        const int tables = QueryInt("SELECT count(*) FROM sqlite_master");
        if (tables < 0) return Fail(SQLITE_ERROR, problem);
        if (tables == 0) {
            const int rc = sqlite3_exec(db_, kCreateSchema, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return Fail(rc, problem);
            }
        } else {
            const int applicationId = QueryInt("PRAGMA application_id");
            const int version = QueryInt("PRAGMA user_version");
            if (applicationId != kApplicationId || version != kSchemaVersion) {
                problem = "not a player data file of this game (application id " +
                          std::to_string(applicationId) + ", schema version " + std::to_string(version) + ")";
                return SQLITE_NOTADB;
            }
        }
        for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = NORMAL"}) {
            const int rc = sqlite3_exec(db_, pragma, nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return Fail(rc, problem);
        }
        const std::pair<Statement*, const char*> statements[] = {
            {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
            {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
            {&upsert_,
             "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3)"
             " ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
            {&delete_, "DELETE FROM prefs WHERE key = ?1"},
            {&deleteAll_, "DELETE FROM prefs"},
            {&list_, "SELECT key, type, value FROM prefs ORDER BY key"},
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
            OpenInMemory();
            return false;
        }
        // A journal left next to the fresh file would be replayed into it: it goes with the damaged one.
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

    void ReplaceDamagedFile(const std::string& problem) {
        if (!MoveAside(problem)) return;
        std::string openProblem;
        if (TryOpen(path_.string(), false, openProblem) != OpenResult::Ok) {
            Debug::LogError("PlayerPrefs: cannot open " + path_.string() + " (" + openProblem +
                            "); values are kept in memory for this run");
            OpenInMemory();
        }
    }

    // Carries every readable value over to an in-memory store and keeps using that for the run.
    void SwitchToMemory(const std::string& problem) {
        std::vector<PrefEntry> entries;
        if (db_ != nullptr) entries = Entries();
        Debug::LogError("PlayerPrefs: cannot write to " + path_.string() + " (" + problem +
                        "); values are kept in memory for the rest of this run");
        Close();
        OpenInMemory();
        for (const PrefEntry& entry : entries) {
            PrefValue value{entry.type, 0, 0, entry.value};
            if (entry.type == PrefType::Int) value.integer = std::stoll(entry.value);
            if (entry.type == PrefType::Float) value.real = std::stod(entry.value);
            Upsert(entry.key, value);
        }
    }

    void OpenInMemory() {
        persistent_ = false;
        std::string problem;
        // An in-memory database cannot fail short of running out of memory.
        [[maybe_unused]] const OpenResult result = TryOpen(":memory:", false, problem);
    }

    void Close() {
        for (Statement* statement : {&get_, &has_, &upsert_, &delete_, &deleteAll_, &list_})
            statement->Reset();
        if (db_ != nullptr) sqlite3_close_v2(db_);
        db_ = nullptr;
    }

    std::filesystem::path path_;
    bool persistent_ = true;
    sqlite3* db_ = nullptr;
    Statement get_, has_, upsert_, delete_, deleteAll_, list_;
};

PrefsDatabase::PrefsDatabase(std::filesystem::path path) : impl_(std::make_unique<Impl>(std::move(path))) {}

PrefsDatabase::~PrefsDatabase() = default;

int PrefsDatabase::GetInt(std::string_view key, int defaultValue) const {
    return impl_
        ->Read<int>(
            key, PrefType::Int,
            [](sqlite3_stmt* s, int column) { return static_cast<int>(sqlite3_column_int64(s, column)); })
        .value_or(defaultValue);
}

float PrefsDatabase::GetFloat(std::string_view key, float defaultValue) const {
    return impl_
        ->Read<float>(
            key, PrefType::Float,
            [](sqlite3_stmt* s, int column) { return static_cast<float>(sqlite3_column_double(s, column)); })
        .value_or(defaultValue);
}

std::string PrefsDatabase::GetString(std::string_view key, std::string_view defaultValue) const {
    auto value = impl_->Read<std::string>(key, PrefType::String, ColumnText);
    return value ? std::move(*value) : std::string(defaultValue);
}

void PrefsDatabase::SetInt(std::string_view key, int value) {
    impl_->Write(key, {PrefType::Int, value, 0, {}});
}

void PrefsDatabase::SetFloat(std::string_view key, float value) {
    impl_->Write(key, {PrefType::Float, 0, value, {}});
}

void PrefsDatabase::SetString(std::string_view key, std::string_view value) {
    impl_->Write(key, {PrefType::String, 0, 0, value});
}

bool PrefsDatabase::HasKey(std::string_view key) const {
    return impl_->Has(key);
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
