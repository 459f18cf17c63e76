/*
 * Checks C++ sources against the project's layer order and against the folders allowed to use each
 * third-party library. CheckTree collects the source files under a root and hands each one's text
 * to CheckSource, which walks the raw text and a blanked copy from CodeOnly line by line in
 * parallel. An include that resolves to a project file is judged by layer and by the renderer
 * rule; other includes and the identifiers in the code are matched against the table in Rooms().
 * All paths are relative to the checkout with forward slashes, because the rules compare path
 * prefixes.
 */
#include "layers/LayerRules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace layers {
namespace {

// Where a path sits in the layer order. Tests count as the layer they mirror.
enum class Layer { Engine, Toolkit, Game, Program };

std::string_view WithoutTestsPrefix(std::string_view path) {
    if (path.starts_with("tests/")) path.remove_prefix(6);
    return path;
}

// The test flag is taken before the prefix is stripped, because "support/" counts as engine only
// under tests/. Whatever matches no prefix is Program, the top layer, which may include all the
// others: tools/, bench/ and tests/layers/ end up there.
Layer LayerOf(std::string_view path) {
    const bool test = path.starts_with("tests/");
    path = WithoutTestsPrefix(path);
    if (path.starts_with("engine/")) return Layer::Engine;
    if (test && path.starts_with("support/")) return Layer::Engine;
    if (path.starts_with("toolkit/")) return Layer::Toolkit;
    if (path.starts_with("game/")) return Layer::Game;
    return Layer::Program;
}

const char* LayerName(Layer layer) {
    switch (layer) {
        case Layer::Engine:
            return "engine";
        case Layer::Toolkit:
            return "toolkit";
        case Layer::Game:
            return "game";
        case Layer::Program:
            return "the programs";
    }
    // Reached only for a value outside the enum; it gives the function a result on every path.
    return "?";
}

bool StartsWithAny(std::string_view text, std::initializer_list<std::string_view> prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](std::string_view p) { return text.starts_with(p); });
}

// "bt" + "Vector3": a prefix followed by an upper-case letter, the libraries' naming style.
bool PrefixThenUpper(std::string_view name, std::string_view prefix) {
    // The size test comes first so that indexing just past the prefix stays in range. "btVector3"
    // matches, while "bt" alone and "btree" do not. The cast is needed because std::isupper is
    // undefined for negative char values.
    return name.size() > prefix.size() && name.starts_with(prefix) &&
           std::isupper(static_cast<unsigned char>(name[prefix.size()]));
}

// A third-party library and the folders (relative to the checkout, tests/ stripped) that may name it.
struct Room {
    const char* library;
    // Each entry must end in a slash: it stops "bench/" from matching "benchmark/", and RoomList
    // cuts off the last character unseen.
    std::vector<std::string_view> folders;
    // Plain function pointers, so the lambdas in the table must not capture anything.
    bool (*includes)(std::string_view header);
    bool (*names)(std::string_view identifier);
};

// The table is built on the first call and shared by reference afterwards. Its string_views point
// at literals, so they stay valid; a view of a temporary string would not.
const std::vector<Room>& Rooms() {
    static const std::vector<Room> rooms = {
        {"Bullet",
         // The physics benchmark measures Bullet's own ray test beside ours.
         {"engine/physics/", "bench/"},
         [](std::string_view h) {
             return StartsWithAny(h, {"BulletCollision/", "BulletDynamics/", "BulletSoftBody/", "LinearMath/",
                                      "bullet/", "Bullet3"}) ||
                    (h.starts_with("bt") && h.ends_with(".h"));
         },
         [](std::string_view n) { return PrefixThenUpper(n, "bt"); }},
        {"GL",
         {"engine/render/"},
         [](std::string_view h) {
             return StartsWithAny(h, {"GL/", "GLES/", "GLES2/", "GLES3/", "EGL/", "KHR/", "glad/"});
         },
         [](std::string_view n) {
             // glDrawArrays, eglMakeCurrent, GL_FLOAT, EGL_NONE, EGLDisplay, and the types GLuint, GLfloat...
             const bool libraryType =
                 n.size() > 2 && n.starts_with("GL") && std::islower(static_cast<unsigned char>(n[2]));
             // The lower-case test for the third letter lets GLuint count as the library's while a
             // name such as GLTFLoader does not.
             return PrefixThenUpper(n, "gl") || PrefixThenUpper(n, "egl") || PrefixThenUpper(n, "EGL") ||
                    libraryType || n.starts_with("GL_") || n.starts_with("EGL_");
         }},
        {"SDL",
         {"engine/app/", "engine/audio/", "engine/render/"},
         [](std::string_view h) { return h.starts_with("SDL"); },
         [](std::string_view n) { return n.starts_with("SDL_") || n.starts_with("Mix_"); }},
        {"SQLite",
         {"engine/platform/"},
         [](std::string_view h) { return h.starts_with("sqlite3"); },
         [](std::string_view n) { return n.starts_with("sqlite3"); }},
        {"libcurl",
         {"engine/platform/"},
         [](std::string_view h) { return h.starts_with("curl/"); },
         [](std::string_view n) { return n.starts_with("curl_") || n.starts_with("CURL"); }},
        {"OpenSSL",
         {"engine/platform/"},
         [](std::string_view h) { return h.starts_with("openssl/"); },
         [](std::string_view n) {
             // "MD5" has to match exactly or be followed by an underscore, so a project name such
             // as MD5Hex is not taken for the library's.
             return n == "MD5" || StartsWithAny(n, {"EVP_", "MD5_", "OPENSSL_", "SSL_", "ERR_"});
         }},
    };
    return rooms;
}

// The GL renderer draws what the scene holds; only the main loop (engine/app) drives it, and the
// programs and tests that take pictures. Game code never reaches it.
bool IsRendererHeader(std::string_view target) {
    // The layer order alone would let game code include these headers, since engine lies below
    // game; this is why they need a rule of their own.
    return target.starts_with("engine/render/gl/") || target == "engine/render/SceneRenderer.h";
}
bool MayIncludeRenderer(std::string_view path) {
    // The tests/ prefix is tested separately because a path such as tests/game/ counts as Game,
    // not Program.
    return path.starts_with("engine/app/") || path.starts_with("engine/render/") ||
           LayerOf(path) == Layer::Program || path.starts_with("tests/");
}

bool InRoom(const Room& room, std::string_view path) {
    // Dropping tests/ gives a test the same rights as the folder it mirrors: tests/engine/render/
    // may use GL just as engine/render/ may.
    const std::string_view local = WithoutTestsPrefix(path);
    return std::any_of(room.folders.begin(), room.folders.end(),
                       [&](std::string_view folder) { return local.starts_with(folder); });
}

std::string RoomList(const Room& room) {
    std::string list;
    for (std::string_view folder : room.folders) {
        if (!list.empty()) list += ", ";
        // Drops the trailing slash that every folder entry carries, so that messages read
        // "engine/app, engine/audio".
        list += folder.substr(0, folder.size() - 1);
    }
    return list;
}

// "a/b/../c" -> "a/c"; empty when it climbs out of the checkout.
std::string Normalize(std::string_view path) {
    // These are views into path, so they are joined into an owned string before returning.
    std::vector<std::string_view> parts;
    size_t at = 0;
    // The bound is inclusive so that a path ending in a slash, or an empty one, yields one last
    // empty part, which is dropped. The loop then ends because at becomes size + 1.
    while (at <= path.size()) {
        size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(at, end - at);
        if (part == "..") {
            // An empty result serves as the failure value; ResolveInclude skips such candidates.
            if (parts.empty()) return {};
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    std::string out;
    for (std::string_view part : parts) {
        if (!out.empty()) out += '/';
        out += part;
    }
    return out;
}

// The checkout file a project include names, or empty for a library header.
std::string ResolveInclude(std::string_view from, std::string_view header, bool quoted,
                           const FileExists& exists) {
    // Candidates are tried in order: the including file's folder (quoted includes only), the
    // checkout root, then tests/ for test files. From tests/game/vision/, "VisionFixture.h" is
    // found by the first, and "support/RuntimeFixture.h" by the last as
    // tests/support/RuntimeFixture.h.
    std::vector<std::string> candidates;
    if (quoted) {
        const size_t slash = from.rfind('/');
        // Keeps the slash, so the header can be appended directly; a file at the root has an empty
        // folder.
        const std::string_view folder = slash == std::string_view::npos ? "" : from.substr(0, slash + 1);
        candidates.push_back(Normalize(std::string(folder) + std::string(header)));
    }
    candidates.push_back(Normalize(header));
    if (from.starts_with("tests/")) candidates.push_back(Normalize("tests/" + std::string(header)));
    for (const std::string& candidate : candidates)
        if (!candidate.empty() && exists(candidate)) return candidate;
    return {};
}

bool IsIdentifierStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool IsIdentifierChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// "  #  include" at the start of a line (of the text with comments and literals blanked).
bool IsIncludeDirective(std::string_view line) {
    line = SkipSpaces(line);
    if (!line.starts_with('#')) return false;
    line = SkipSpaces(line.substr(1));
    // The character after the word is checked so that "#include<x>" passes and "#include_next"
    // does not.
    return line.starts_with("include") && (line.size() == 7 || !IsIdentifierChar(line[7]));
}

// The header an include line names, and whether it is quoted ("...") rather than <...>.
bool IncludedHeader(std::string_view line, std::string& header, bool& quoted) {
    // Needs the raw line: in the blanked copy a quoted header has become spaces. Whichever of <
    // and " comes first decides which closing character is searched for.
    const size_t open = line.find_first_of("<\"");
    if (open == std::string_view::npos) return false;
    quoted = line[open] == '"';
    const size_t close = line.find(quoted ? '"' : '>', open + 1);
    if (close == std::string_view::npos) return false;
    header = std::string(line.substr(open + 1, close - open - 1));
    return !header.empty();
}

}  // namespace

// Overwrites comments and the contents of literals with spaces, leaving length and newlines as
// they were. Line numbers and columns in the result therefore match the original, which
// CheckSource depends on.
std::string CodeOnly(std::string_view text) {
    std::string out(text);
    auto blank = [&](size_t from, size_t to) {
        // The second bound matters when an escape skip has carried the end position past the end
        // of the text.
        for (size_t i = from; i < to && i < out.size(); ++i)
            if (out[i] != '\n') out[i] = ' ';
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            size_t end = text.find('\n', i);
            if (end == std::string_view::npos) end = text.size();
            blank(i, end);
            i = end;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            size_t end = text.find("*/", i + 2);
            end = end == std::string_view::npos ? text.size() : end + 2;
            blank(i, end);
            i = end;
        } else if (c == 'R' && i + 1 < text.size() && text[i + 1] == '"' &&
                   (i == 0 || !IsIdentifierChar(text[i - 1]))) {
            // R"delimiter( ... )delimiter"
            const size_t open = text.find('(', i + 2);
            if (open == std::string_view::npos) break;
            // For R"x(a)x" this is )x" and only that sequence ends the literal; quotes and
            // parentheses inside do not.
            const std::string closing = ")" + std::string(text.substr(i + 2, open - i - 2)) + "\"";
            size_t end = text.find(closing, open);
            end = end == std::string_view::npos ? text.size() : end + closing.size();
            blank(i + 2, end - 1);
            i = end;
        } else if (c == '"' || (c == '\'' && (i == 0 || !IsIdentifierChar(text[i - 1])))) {
            // A quote after a letter or digit is a digit separator (1'000), not a character literal.
            size_t j = i + 1;
            // A backslash skips the next character too, so \" does not end the literal and a
            // continued line is carried over. Otherwise a newline stops the scan, which keeps a
            // stray quote from blanking the lines below it.
            while (j < text.size() && text[j] != c && text[j] != '\n')
                j += text[j] == '\\' ? 2 : 1;
            blank(i + 1, j);
            i = j + 1;
        } else {
            ++i;
        }
    }
    return out;
}

// Reports in line order, and a line can yield several violations. The text is passed in and file
// lookups go through exists, so the function itself never touches the disk.
std::vector<Violation> CheckSource(std::string_view path, std::string_view text, const FileExists& exists) {
    std::vector<Violation> found;
    const std::string code = CodeOnly(text);
    const Layer layer = LayerOf(path);
    std::istringstream rawLines{std::string(text)};
    std::istringstream codeLines{code};
    std::string raw, line;
    int number = 0;
    // Both streams give the same number of lines because CodeOnly keeps each newline.
    while (std::getline(rawLines, raw) && std::getline(codeLines, line)) {
        ++number;
        auto report = [&](std::string what) {
            found.push_back({std::string(path), number, std::move(what)});
        };

        std::string header;
        bool quoted = false;
        // The directive is recognised in the blanked line, so a commented-out include is ignored,
        // but the header is read from the raw one.
        if (IsIncludeDirective(line) && IncludedHeader(raw, header, quoted)) {
            const std::string target = ResolveInclude(path, header, quoted, exists);
            if (!target.empty()) {
                const Layer included = LayerOf(target);
                // Relies on Layer being declared from lowest to highest. A file under engine/ that
                // includes one under game/ is reported; the reverse and includes within a layer
                // are allowed.
                if (included > layer)
                    report("includes " + target + ": " + LayerName(layer) + " may not include " +
                           LayerName(included));
                else if (IsRendererHeader(target) && !MayIncludeRenderer(path))
                    report("includes " + target + ": only engine/app drives the renderer");
            } else {
                // No project file matched, so the header is treated as a library's. One that
                // belongs to no room, such as <vector>, passes without a report.
                for (const Room& room : Rooms())
                    if (room.includes(header) && !InRoom(room, path))
                        report("includes <" + header + ">: " + room.library + " belongs to " +
                               RoomList(room));
            }
            // Include lines skip the identifier scan, otherwise <SDL_mixer.h> outside its folders
            // would be reported a second time as a name.
            continue;
        }

        for (size_t i = 0; i < line.size();) {
            // A letter that follows an identifier character is not a start, so the "e" in 1e5 or
            // the "x" in 0x1F is not taken for a name.
            if (!IsIdentifierStart(line[i]) || (i > 0 && IsIdentifierChar(line[i - 1]))) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < line.size() && IsIdentifierChar(line[end]))
                ++end;
            // A view into line, valid only until the next getline; the report copies it into a
            // string.
            const std::string_view name(line.data() + i, end - i);
            for (const Room& room : Rooms())
                if (room.names(name) && !InRoom(room, path))
                    report("names " + std::string(name) + ": " + room.library + " belongs to " +
                           RoomList(room));
            i = end;
        }
    }
    return found;
}

std::vector<Violation> CheckTree(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const char* top : {"engine", "toolkit", "game", "tests", "tools", "bench"}) {
        // recursive_directory_iterator throws on a missing folder, so a root without some of these
        // folders is simply checked for the rest.
        if (!fs::exists(root / top)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (!entry.is_regular_file() ||
                (extension != ".h" && extension != ".hpp" && extension != ".cpp" && extension != ".inl"))
                continue;
            // generic_string gives forward slashes on every platform, as the prefix tests expect.
            files.push_back(fs::relative(entry.path(), root).generic_string());
        }
    }
    // Directory iteration has no specified order; sorting makes the reports come out the same on
    // each run.
    std::sort(files.begin(), files.end());
    const FileExists exists = [&](const std::string& candidate) {
        // Asks for a regular file, so an include that happens to spell a folder's name does not
        // resolve to it.
        return fs::is_regular_file(root / candidate);
    };
    std::vector<Violation> found;
    for (const std::string& file : files) {
        std::ifstream in(root / file, std::ios::binary);
        std::stringstream text;
        // For an empty file this insertion sets the stream's fail bit, but text is new for each
        // file and str() still returns an empty string.
        text << in.rdbuf();
        // The loop keeps the returned vector alive until it ends, so its elements can be moved
        // out.
        for (Violation& v : CheckSource(file, text.str(), exists))
            found.push_back(std::move(v));
    }
    return found;
}

}  // namespace layers
