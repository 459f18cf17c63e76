#pragma once
// The player's key-value store on SQLite: integer, float and text values under text keys, typed the
// way the game expects (a key holds one type; reading it as another type gives the default).
//
// Durability: every Set/Delete is its own transaction, committed before the call returns (WAL
// journal), so a process killed at any moment loses nothing that a returned call had set (a power
// cut may lose the last sets, never the file). Reads are answered from a copy in memory, loaded at
// open, so one store object per file at a time: another object on the same file does not see this
// one's later sets.
//
// Damage: a damaged file (not a database, failing the integrity check, not ours, or a schema our
// statements do not fit, all found before anything is written to it) is moved aside to
// "<file>.damaged-<YYYYMMDD-HHMMSS>" byte for byte and play goes on with a fresh file; damage found
// while playing carries the values of the run over into the fresh file. What is not damage is
// reported as what it is: a save file that is not a regular file is left alone; a journal that
// cannot be the file's own (a folder, or a rollback journal beside a write-ahead-log file) is moved
// aside with a warning and the file used; a file in a read-only folder, or held locked by another
// program, has its values loaded and keeps changes in memory. A record that does not read as its
// type is skipped with a warning. Each failure is one Debug::LogError naming the files.
//
// Creation is safe against a second process: the schema is made in a file of its own, which takes
// the save file's name only if none exists by then.
//
// Keys and values are outside input: they only ever reach SQLite as bound parameters.
// Not thread-safe: the main thread owns it.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int, Float, String };

// "int", "float", "string".
std::string_view PrefTypeName(PrefType type);

struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    std::string value;  // the value as text: "42", "0.5", or the string itself
};

class PrefsDatabase {
public:
    // Opens (creating the folder and the file if missing) the store at `path`.
    explicit PrefsDatabase(std::filesystem::path path);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
    // Setting a key replaces its value and its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every set is already on disk; kept for callers written against an explicit flush.
    void Save() {}

    // Every entry, sorted by key.
    std::vector<PrefEntry> Entries() const;

    const std::filesystem::path& path() const;
    // False once values are kept in memory only (the file could not be opened or written).
    bool isPersistent() const;
    // True when the values came from the file (a fresh one included), even when it cannot be
    // written; false when it could not be read at all, so its values are unknown to this store.
    bool fileRead() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
