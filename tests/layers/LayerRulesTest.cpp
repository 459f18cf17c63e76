#include "layers/LayerRules.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

namespace layers {
namespace {

std::string Describe(const std::vector<Violation>& violations) {
    std::ostringstream out;
    for (const Violation& v : violations)
        out << "\n  " << v.file << ":" << v.line << ": " << v.what;
    return out.str();
}

// Fails as soon as one source file of the checkout breaks a rule, and lists every breach found, so
// a single run shows all that has to be mended.
TEST(LayerRulesTest, TheTreeKeepsItsLayersAndRooms) {
    // The macro has to hold the checkout's root at compile time, because the paths in the rules
    // are relative to it.
    const std::vector<Violation> violations = CheckTree(CATGETAWAY_SOURCE_DIR);
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// A small checkout: the files that includes may resolve to.
const std::set<std::string> kFiles = {
    "engine/core/Runtime.h",          "engine/core/Time.h",
    "toolkit/common/OrbCommon.h",     "game/level/ManagerUI.h",
    "tests/support/RuntimeFixture.h", "tests/game/cat/CatFixture.h",
    "tests/engine/core/Probe.h",      "engine/render/SceneRenderer.h",
    "engine/render/gl/GlRenderer.h",
};

// One row of a table. The path need not be in kFiles: it only tells CheckSource where the text
// pretends to live, which settles its layer, its room and the folder that relative includes start
// from.
struct Case {
    const char* path;
    const char* text;
    const char* expected;  // a part of the one violation expected, or null for none
};

// Each row that expects a breach must yield exactly one.
TEST(LayerRulesTest, IncludesPointDownTheLayers) {
    // The rows use every way an include can resolve. "Time.h" in engine/core/Scene.cpp is found
    // next to the file, "../../game/level/ManagerUI.h" climbs from engine/core to the root and
    // down again, and "support/RuntimeFixture.h" is found only from tests/.
    // "game/cat/CatFixture.h" also exists only under tests/, yet counts as game, so a test in
    // tests/engine may not include it.
    const Case cases[] = {
        {"engine/core/Scene.cpp", "#include \"engine/core/Runtime.h\"\n", nullptr},
        {"engine/core/Scene.cpp", "#include \"Time.h\"\n", nullptr},
        {"engine/core/Scene.cpp", "#include \"toolkit/common/OrbCommon.h\"\n",
         "engine may not include toolkit"},
        {"engine/ui/Image.h", "  #  include <game/level/ManagerUI.h>\n", "engine may not include game"},
        {"engine/core/Scene.cpp", "#include \"../../game/level/ManagerUI.h\"\n",
         "includes game/level/ManagerUI.h"},
        {"toolkit/ads/Ads.cpp", "#include \"engine/core/Time.h\"\n", nullptr},
        {"toolkit/ads/Ads.cpp", "#include \"game/level/ManagerUI.h\"\n", "toolkit may not include game"},
        {"game/cat/Cat.cpp", "#include \"toolkit/common/OrbCommon.h\"\n#include \"engine/core/Time.h\"\n",
         nullptr},
        {"tools/levelcheck.cpp", "#include \"game/level/ManagerUI.h\"\n", nullptr},
        // Tests are in the layer they mirror; their support serves every layer.
        {"tests/engine/core/SceneTest.cpp", "#include \"support/RuntimeFixture.h\"\n#include \"Probe.h\"\n",
         nullptr},
        {"tests/engine/core/SceneTest.cpp", "#include \"game/cat/CatFixture.h\"\n",
         "engine may not include game"},
        {"tests/support/Helper.h", "#include \"toolkit/common/OrbCommon.h\"\n",
         "engine may not include toolkit"},
        {"tests/game/cat/CatTest.cpp", "#include \"CatFixture.h\"\n#include \"support/RuntimeFixture.h\"\n",
         nullptr},
        // The renderer is driven by the main loop alone.
        {"engine/app/AppMain.cpp", "#include \"engine/render/SceneRenderer.h\"\n", nullptr},
        {"engine/render/Camera.cpp", "#include \"gl/GlRenderer.h\"\n", nullptr},
        {"tools/framebench.cpp", "#include \"engine/render/SceneRenderer.h\"\n", nullptr},
        {"engine/ui/Image.cpp", "#include \"engine/render/gl/GlRenderer.h\"\n",
         "only engine/app drives the renderer"},
        {"game/level/ManagerUI.cpp", "#include \"engine/render/SceneRenderer.h\"\n",
         "only engine/app drives the renderer"},
        // Only directives count.
        {"engine/core/Scene.cpp",
         "// #include \"game/level/ManagerUI.h\"\n/* #include \"game/level/ManagerUI.h\" */\n", nullptr},
    };
    // Resolution sees kFiles and nothing else, so an include that a new row relies on must have
    // its target added there.
    const FileExists exists = [](const std::string& path) { return kFiles.count(path) > 0; };
    for (const Case& c : cases) {
        const std::vector<Violation> found = CheckSource(c.path, c.text, exists);
        if (!c.expected) {
            EXPECT_TRUE(found.empty()) << c.path << ": " << c.text << Describe(found);
        } else {
            // Must be an ASSERT, since the next lines read found[0]. A mismatch therefore ends the
            // test, and the rows after it are not tried.
            ASSERT_EQ(found.size(), 1u) << c.path << ": " << c.text << Describe(found);
            EXPECT_THAT(found[0].what, testing::HasSubstr(c.expected)) << c.text;
            // The breach is booked on the file that includes, not on the one included.
            EXPECT_EQ(found[0].file, c.path);
        }
    }
}

// Covers both ways of naming a library, by its header and by an identifier, inside and outside its
// room.
TEST(LayerRulesTest, ThirdPartyLibrariesStayInTheirRooms) {
    // The last row holds the traps for the text scanner. The raw string contains )" but ends only
    // at )x", the character literal holds an escaped quote, the quote in 1'000 separates digits
    // and opens no literal, and glow starts with gl without being a GL name.
    const Case cases[] = {
        {"engine/physics/PhysicsWorld.h", "#include <btBulletDynamicsCommon.h>\nbtVector3 v;\n", nullptr},
        {"tests/engine/physics/WorldTest.cpp", "#include <LinearMath/btVector3.h>\n", nullptr},
        {"bench/PhysicsBench.cpp", "#include <btBulletCollisionCommon.h>\n", nullptr},
        {"engine/core/Runtime.h", "#include <BulletCollision/btDbvt.h>\n",
         "Bullet belongs to engine/physics"},
        {"game/cat/Cat.h", "class btRigidBody;\n", "names btRigidBody: Bullet"},
        {"engine/render/GlRenderer.cpp",
         "#include <GLES3/gl3.h>\n#include <SDL.h>\nglDrawArrays(GL_TRIANGLES, 0, 3);\n", nullptr},
        {"engine/ui/Image.cpp", "#include <GLES3/gl3.h>\n", "GL belongs to engine/render"},
        {"engine/app/Window.cpp", "GLuint texture = 0;\n", "names GLuint: GL"},
        {"engine/app/Window.cpp", "#include <SDL2/SDL.h>\nSDL_Init(SDL_INIT_VIDEO);\n", nullptr},
        {"engine/audio/MixerBackend.cpp", "#include <SDL_mixer.h>\nMix_OpenAudio(44100, 0, 2, 1024);\n",
         nullptr},
        {"engine/core/Runtime.cpp", "#include <SDL.h>\n",
         "SDL belongs to engine/app, engine/audio, engine/render"},
        {"toolkit/ads/Ads.cpp", "  SDL_Delay(5);\n", "names SDL_Delay: SDL"},
        {"engine/platform/PrefsDatabase.cpp", "#include <sqlite3.h>\nsqlite3_open(path, &db);\n", nullptr},
        {"game/startup/Save.cpp", "sqlite3* db;\n", "SQLite belongs to engine/platform"},
        {"engine/core/Http.cpp", "#include <curl/curl.h>\n", "libcurl belongs to engine/platform"},
        {"engine/platform/Md5.cpp",
         "#include <openssl/evp.h>\nEVP_Digest(p, n, d, &l, EVP_md5(), nullptr);\n", nullptr},
        {"toolkit/ads/DeviceUtility.cpp", "#include <openssl/md5.h>\n", "OpenSSL belongs to engine/platform"},
        {"toolkit/ads/DeviceUtility.cpp", "MD5(bytes, size, out);\n", "names MD5: OpenSSL"},
        {"game/cat/Cat.cpp", "auto* md = EVP_md5();\n", "names EVP_md5: OpenSSL"},
        // Comments, strings and characters may mention anything.
        {"game/cat/Cat.cpp",
         "// SDL_Init and btVector3 in a comment\n/* glClear\n GL_FLOAT */\nconst char* s = "
         "\"SDL_VIDEODRIVER\";\n"
         "auto r = R\"x(\"glClear\" btVector3 )\" SDL_Init)x\";\nchar q = '\\'';\nint n = 1'000; int glow = "
         "0;\n",
         nullptr},
    };
    // No include resolves to a project file here, so the verdicts rest on the library names alone.
    const FileExists none = [](const std::string&) { return false; };
    for (const Case& c : cases) {
        const std::vector<Violation> found = CheckSource(c.path, c.text, none);
        if (!c.expected) {
            EXPECT_TRUE(found.empty()) << c.path << ": " << c.text << Describe(found);
        } else {
            // Unlike in the include test, more than one breach is allowed, but the first must
            // carry the expected text.
            ASSERT_FALSE(found.empty()) << c.path << ": " << c.text;
            EXPECT_THAT(found[0].what, testing::HasSubstr(c.expected)) << c.text;
        }
    }
}

// Guards the promise that blanking a comment keeps its line breaks.
TEST(LayerRulesTest, ViolationsNameTheirLine) {
    const std::string text =
        "#include \"engine/core/Time.h\"\n/* a\n * comment */\n\nint x = SDL_GetTicks();\n";
    // The lookup says yes to every path. That is harmless, as engine/core/Time.h lands in the
    // engine layer whether it is taken from the file's folder, the root or tests/.
    const std::vector<Violation> found =
        CheckSource("engine/core/Time.cpp", text, [](const std::string&) { return true; });
    ASSERT_EQ(found.size(), 1u) << Describe(found);
    EXPECT_EQ(found[0].line, 5);
}

}  // namespace
}  // namespace layers
