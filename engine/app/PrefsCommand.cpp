/*
 * Runs one list, get, set, delete or reset command on the preferences database of a data folder.
 * RunPrefsCommand first separates the options from the command words, then opens the database in
 * the chosen folder, then takes the branch that matches the first word. Status 2 stands for a
 * wrong command line and comes from Usage; 1 means that the store could not be read or written, or
 * that the key was not found. Results go to standard output and problems to standard error, so a
 * script can capture the one without the other.
 */
#include "engine/app/PrefsCommand.h"

#include <cstdio>
#include <iostream>

#include "engine/app/CommandLine.h"
#include "engine/core/StringFormat.h"
#include "engine/platform/PrefsDatabase.h"
#include "engine/platform/PrefsKeyCatalog.h"

namespace engine {

namespace {
constexpr const char* kUsage =
    "usage: catgetaway prefs [--data-dir DIR] list | get KEY | set KEY int|float|string VALUE | delete KEY | "
    "reset\n";

// Fits the type's name in a message: "an int", but "a float" and "a string".
const char* Article(PrefType type) {
    return type == PrefType::Int ? "an" : "a";
}

int Usage(const std::string& problem) {
    std::cerr << "catgetaway prefs: " << problem << "\n" << kUsage;
    return 2;
}
}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args) {
    std::filesystem::path dataDir = DefaultDataDir();
    std::vector<std::string> words;
    // Options may stand between the command words: "get --data-dir D KEY" leaves words as get,
    // KEY. When --data-dir is repeated, the last folder counts.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--data-dir") {
            if (i + 1 >= args.size()) return Usage("--data-dir needs a folder");
            dataDir = args[++i];
        } else if (args[i] == "--help" || args[i] == "-h") {
            std::cout << kUsage;
            return 0;
        } else {
            words.push_back(args[i]);
        }
    }
    if (words.empty()) return Usage("missing command");
    const std::string& cmd = words[0];
    // n includes the command itself, so "get KEY" is 2 and "set KEY TYPE VALUE" is 4.
    auto expect = [&](size_t n) { return words.size() == n; };

    // Opened only after the whole option loop, because --data-dir may come last.
    PrefsDatabase db(dataDir / "prefs.sqlite");
    // The store has said why it could not read the file; a listing would pass for an empty one.
    if ((cmd == "list" || cmd == "get") && !db.fileRead()) return 1;
    if (cmd == "list") {
        if (!expect(1)) return Usage("list takes no arguments");
        for (const PrefEntry& e : db.Entries())
            std::cout << e.key << '\t' << PrefTypeName(e.type) << '\t' << e.value << '\n';
        return 0;
    }
    if (cmd == "get") {
        if (!expect(2)) return Usage("get needs KEY");
        // Searching the entries finds the key without knowing its type; only the bare value is
        // printed.
        for (const PrefEntry& e : db.Entries()) {
            if (e.key == words[1]) {
                std::cout << e.value << '\n';
                return 0;
            }
        }
        std::cerr << "catgetaway prefs: no key '" << words[1] << "' in " << db.path().string() << "\n";
        return 1;
    }
    if (cmd == "set") {
        if (!expect(4)) return Usage("set needs KEY TYPE VALUE");
        const std::string& key = words[1];
        const std::string& type = words[2];
        const std::string& value = words[3];
        if (type == "int") {
            // Parsed before the store is touched, so a word that is no int leaves the old entry as
            // it was.
            auto v = TryParseInt(value);
            if (!v) return Usage("'" + value + "' is not an int");
            db.SetInt(key, *v);
        } else if (type == "float") {
            auto v = TryParseFloat(value);
            if (!v) return Usage("'" + value + "' is not a float");
            db.SetFloat(key, *v);
        } else if (type == "string") {
            db.SetString(key, value);
        } else {
            return Usage("type must be int, float or string, not '" + type + "'");
        }
        // The set calls above hand back no result here, so a failed write shows only in the state
        // of the store.
        if (!db.isPersistent()) {
            std::cerr << "catgetaway prefs: could not store '" << key << "' in " << db.path().string()
                      << "\n";
            return 1;
        }
        // Stored as asked; but a value of another type than the game reads is never seen by it.
        if (const std::optional<PrefType> reads = PrefsKeyReadType(key);
            reads && PrefTypeName(*reads) != type) {
            // Only a warning: the value is stored and the status stays 0. A key the catalog does
            // not know gets no warning.
            std::cerr << "catgetaway prefs: warning: the game reads '" << key << "' as " << Article(*reads)
                      << " " << PrefTypeName(*reads) << ", so it will not see this " << type
                      << " and reads its default instead; store it with: prefs set " << key << " "
                      << PrefTypeName(*reads) << " ...\n";
        }
        return 0;
    }
    if (cmd == "delete") {
        if (!expect(2)) return Usage("delete needs KEY");
        // A key that does not exist is not reported here, unlike in get; the status depends on the
        // store alone.
        db.DeleteKey(words[1]);
        return db.isPersistent() ? 0 : 1;
    }
    if (cmd == "reset") {
        if (!expect(1)) return Usage("reset takes no arguments");
        db.DeleteAll();
        return db.isPersistent() ? 0 : 1;
    }
    return Usage("unknown command '" + cmd + "'");
}

}  // namespace engine
