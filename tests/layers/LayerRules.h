#pragma once
// The house rules of the source tree, checked over the text of every source file:
//
// - Includes point down the layers: engine <- toolkit <- game <- the programs (tools, bench).
//   Tests sit in the layer they mirror (tests/engine/... is engine; tests/support serves every
//   layer, so it is engine too).
// - A third-party library is named only in its room: Bullet in engine/physics, GL and EGL in
//   engine/render, SDL and SDL_mixer in engine/app, engine/audio and engine/render, SQLite and
//   libcurl in engine/platform. "Named" means included or used by identifier (btVector3,
//   glDrawArrays, SDL_Init) outside comments and string literals. A room's tests
//   (tests/engine/physics/...) are in the room.
// - The GL renderer (engine/render/gl/, engine/render/SceneRenderer.h) is driven by the main loop
//   alone: only engine/app, engine/render, the programs and the tests include it.
//
// The build gives each room's library privately to its folder (CMakeLists.txt), so most breaches
// would not even compile; this check also catches the ones that would (system include paths,
// forward declarations, a layer reaching up).

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

struct Violation {
    std::string file;  // relative to the checkout, with '/'
    int line = 0;
    std::string what;
};

// Whether a path relative to the checkout (with '/') names a source file.
using FileExists = std::function<bool(const std::string& path)>;

// Checks the text of one source file at `path` (relative to the checkout, with '/'). Quoted includes
// are resolved the way the build does: next to the file, then from the checkout's root, then (for
// tests) from tests/.
std::vector<Violation> CheckSource(std::string_view path, std::string_view text, const FileExists& exists);

// Checks every source file of the layers, the tests, the tools and the benchmarks under `root`.
std::vector<Violation> CheckTree(const std::filesystem::path& root);

// `text` with comments and the contents of string and character literals blanked out (line breaks
// kept, so line numbers still match).
std::string CodeOnly(std::string_view text);

}  // namespace layers
