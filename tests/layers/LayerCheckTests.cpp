/*
 * Exercises the layer checker on small source trees written to a temporary folder, then runs it on
 * the project's own tree. The fixture starts each test with a tree that keeps the rules; a test
 * changes a file or a module, runs the check again and searches the joined fault text. Most
 * broken-rule tests look for a fragment, because a single bad include can raise several faults.
 * The last test stands apart from the fixture and takes its paths from macros.
 */
#include "layers/LayerCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using namespace layers;

namespace {

// A file that cannot be opened yields an empty string and no error, so a caller that needs the
// content has to check for it.
std::string ReadFile(const fs::path& path) {
    std::ifstream stream(path);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

// No faults join to an empty string, so comparing with "" both tests for a clean result and prints
// the faults when it fails.
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// A small source tree of three layers: the platform core, a low game folder and a high one
// that uses both. Tests add the one file that breaks a rule and read the check's answer.
class LayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder, so tests of this fixture running in parallel
        // processes do not overwrite each other's tree.
        root = fs::temp_directory_path() /
               ("layer-check-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, since a stray file would add
        // faults of its own.
        fs::remove_all(root);
        Write("platform/core/Object.h", "#pragma once\n#include <string>\n");
        Write("platform/core/internal/State.h",
              "#pragma once\n#include \"platform/core/Object.h\"\n");
        // The SDL include is deliberate: it shows that a platform file may use a library header.
        Write("platform/core/Object.cpp", "#include \"platform/core/internal/State.h\"\n"
                                          "#include <SDL2/SDL.h>\n");
        Write("base/Singleton.h", "#pragma once\n#include \"platform/core/Object.h\"\n");
        Write("vehicles/Car.h", "#pragma once\n#include \"base/Singleton.h\"\n");
        // This direct include of Object.h is the only use of the link from game_vehicles to
        // platform_core; the unused link test depends on that.
        Write("vehicles/Car.cpp",
              "#include \"vehicles/Car.h\"\n#include \"platform/core/Object.h\"\n");
        // The order matters: tests reach game_base as modules[1] and game_vehicles as modules[2].
        modules = ParseModuleMap("platform_core platform/core PUBLIC PRIVATE\n"
                                 "game_base base PUBLIC platform_core PRIVATE\n"
                                 "game_vehicles vehicles PUBLIC game_base platform_core PRIVATE\n");
    }
    void TearDown() override { fs::remove_all(root); }

    // Replaces the file if it already exists, which is how tests alter the starting tree.
    void Write(const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // check reads it.
        std::ofstream(root / file) << text;
    }
    std::vector<std::string> Check() const { return CheckTree(root, modules, allowed); }

    fs::path root;
    std::vector<Module> modules;
    std::vector<AllowedCycle> allowed;
};

} // namespace

// Gives the other tests their footing: the starting tree has no faults, so whatever they find
// comes from their own change.
TEST_F(LayerFixture, ALayeredTreePasses) { EXPECT_EQ(Joined(Check()), ""); }

// Every spelling under which the compiler finds a library the platform hides, from a game file;
// the same includes are the platform's own business.
TEST_F(LayerFixture, GameCodeIncludingAnEngineLibraryFailsInAnySpelling) {
    const char* spellings[] = {"<SDL2/SDL.h>",
                               "<SDL.h>",
                               "\"SDL_events.h\"",
                               "<SDL2/SDL_mixer.h>",
                               "<GL/gl.h>",
                               "<GLES3/gl3.h>",
                               "<epoxy/gl.h>",
                               "<imgui/imgui.h>",
                               "<imgui.h>",
                               "<imgui_internal.h>",
                               "<btBulletDynamicsCommon.h>",
                               "<bullet/btBulletDynamicsCommon.h>",
                               "<BulletDynamics/Vehicle/btRaycastVehicle.h>",
                               "<LinearMath/btVector3.h>",
                               "<stb_image.h>",
                               "<stb/stb_image.h>",
                               "<./SDL2/SDL.h>"};
    for (const char* spelling : spellings) {
        SCOPED_TRACE(spelling);
        // The same file is overwritten on each pass, so only one spelling is on trial at a time.
        Write("vehicles/Engine.cpp", std::string("#include ") + spelling + "\n");
        const std::string faults = Joined(Check());
        EXPECT_NE(faults.find("src/vehicles/Engine.cpp:1: game code includes"), std::string::npos)
            << faults;
        // The blanks after '#' also check that the directive is recognised when written that way.
        Write("platform/core/Window.cpp", std::string("#  include ") + spelling + "\n");
        // The game file has to go before the second check, which expects no faults at all.
        fs::remove(root / "vehicles/Engine.cpp");
        EXPECT_EQ(Joined(Check()), "");
    }
}

// Several names come close to the OpenGL patterns: glm/vec3.hpp starts with "gl" but contains a
// slash, and GlowLamp.h sits behind a folder, so neither fits the pattern for bare gl headers.
TEST_F(LayerFixture, OrdinaryLibraryHeadersAreNotEngineLibraries) {
    for (const char* include : {"glm/vec3.hpp", "nlohmann/json.hpp", "string", "gtest/gtest.h",
                                "CLI/CLI.hpp", "vehicles/GlowLamp.h"})
        EXPECT_FALSE(IsEngineLibraryHeader(include)) << include;
}

TEST_F(LayerFixture, PlatformIncludingGameCodeFails) {
    Write("platform/core/Object.cpp", "#include \"vehicles/Car.h\"\n");
    // The include also lacks a declared link and closes a cycle through vehicles and base, so the
    // test looks for its one line among several.
    const std::string faults = Joined(Check());
    EXPECT_NE(faults.find("src/platform/core/Object.cpp:1: platform code includes game code"),
              std::string::npos)
        << faults;
}

TEST_F(LayerFixture, InternalHeadersStayInsideTheirModule) {
    // game_vehicles links platform_core, so the link rule is satisfied and the internal/ folder is
    // what makes this include a fault.
    Write("vehicles/Car.cpp", "#include \"platform/core/internal/State.h\"\n");
    const std::string faults = Joined(Check());
    EXPECT_NE(faults.find("src/vehicles/Car.cpp:1: platform/core/internal/State.h is private to "
                          "platform_core"),
              std::string::npos)
        << faults;
}

TEST_F(LayerFixture, IncludesNeedADeclaredLinkAndHeadersAPublicOne) {
    // base links only the core: reaching vehicles is undeclared (and upward).
    Write("base/Registry.cpp", "#include \"vehicles/Car.h\"\n");
    // vehicles links base PUBLIC; a header including it is fine, but not when it is PRIVATE.
    modules[2] = ParseModuleMap("game_vehicles vehicles PUBLIC platform_core PRIVATE game_base")[0];
    // base and vehicles now include each other, so a cycle is reported too; the searches below
    // pick out only the link faults.
    const std::string faults = Joined(Check());
    EXPECT_NE(faults.find("src/base/Registry.cpp:1: game_base includes vehicles/Car.h but does "
                          "not link game_vehicles"),
              std::string::npos)
        << faults;
    EXPECT_NE(faults.find("src/vehicles/Car.h:2: a header of game_vehicles includes "
                          "base/Singleton.h, so game_base must be linked PUBLIC"),
              std::string::npos)
        << faults;
}

TEST_F(LayerFixture, ANewFolderCycleFailsUnlessAllowed) {
    Write("base/Registry.cpp", "#include \"vehicles/Car.h\"\n");
    // Declaring the link removes the missing link fault. PRIVATE is enough because Registry.cpp is
    // not a header.
    modules[1].privateDependencies.insert("game_vehicles");
    std::string faults = Joined(Check());
    // The edges from both folders to platform/core are left out of the text, since that folder is
    // not part of the cycle.
    EXPECT_NE(faults.find("folders include each other in a cycle:\n"
                          "    base -> vehicles  (src/base/Registry.cpp:1)\n"
                          "    vehicles -> base  (src/vehicles/Car.h:2)"),
              std::string::npos)
        << faults;

    std::vector<std::string> errors;
    // The folders are listed in the opposite order to the report, which shows that order plays no
    // part in the match.
    allowed = ParseAllowedCycles("# kept on purpose\nvehicles base: the registry names every car\n",
                                 errors);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Joined(Check()), "");

    // A third folder joining the allowed cycle makes it a different cycle.
    Write("garage/Shop.h", "#pragma once\n#include \"vehicles/Car.h\"\n");
    Write("vehicles/Car.cpp", "#include \"garage/Shop.h\"\n");
    modules.push_back(ParseModuleMap("game_garage garage PUBLIC game_vehicles PRIVATE")[0]);
    // With this link and garage's own in place, the includes are all declared and only the cycle
    // rules can fail.
    modules[2].privateDependencies.insert("game_garage");
    faults = Joined(Check());
    EXPECT_NE(faults.find("folders include each other in a cycle"), std::string::npos) << faults;
    // The pair has grown into base, garage and vehicles, so the old entry matches no group. Its
    // folders print in sorted order, not as they were written.
    EXPECT_NE(faults.find("allowed cycle base vehicles no longer exists"), std::string::npos)
        << faults;
}

TEST_F(LayerFixture, ADeclaredLinkBackIsACycleEvenWithoutAnInclude) {
    // vehicles already includes base, so this link alone closes the loop. No include runs from
    // base to vehicles, which is why the declared link is named as the witness.
    modules[1].privateDependencies.insert("game_vehicles");
    const std::string faults = Joined(Check());
    EXPECT_NE(faults.find("base -> vehicles  (declared link game_base -> game_vehicles)"),
              std::string::npos)
        << faults;
}

TEST_F(LayerFixture, FilesOutsideEveryModuleAndBadAllowListLinesAreReported) {
    // A file directly below the root has no folder in its path, so no module prefix can match it.
    Write("Loose.h", "#pragma once\n");
    EXPECT_NE(Joined(Check()).find("src/Loose.h: belongs to no module"), std::string::npos);
    std::vector<std::string> errors;
    // The first line has no colon and the second names a single folder; each gives one error.
    ParseAllowedCycles("vehicles base\nvehicles: lonely\n", errors);
    EXPECT_EQ(errors.size(), 2u);
}

TEST_F(LayerFixture, UnusedLinksAreListed) {
    // Drops the include of Object.h. Car.h still uses the link to game_base, and Singleton.h the
    // one from game_base to platform_core, so a single link is left over.
    Write("vehicles/Car.cpp", "#include \"vehicles/Car.h\"\n");
    EXPECT_EQ(Joined(UnusedDependencies(root, modules)), "game_vehicles -> platform_core\n");
}

// The project's own tree against the modules the build declares and the allowed cycles.
TEST(LayerCheck, SourceTreeKeepsTheLayers) {
    const fs::path source = GROUNDWORK_SOURCE_DIR;
    const std::vector<Module> modules = ParseModuleMap(ReadFile(GROUNDWORK_MODULE_MAP));
    // An unreadable map parses to no modules, and every source file would then be reported as
    // belonging to none. Stopping here gives one clear message instead.
    ASSERT_GT(modules.size(), 10u) << "no module map at " << GROUNDWORK_MODULE_MAP;
    std::vector<std::string> errors;
    const std::vector<AllowedCycle> allowed =
        ParseAllowedCycles(ReadFile(source / "tests/layers/allowed-cycles.txt"), errors);
    // Checked before the tree, because a malformed entry is dropped and its cycle would then show
    // up below as not allowed.
    EXPECT_EQ(Joined(errors), "");
    EXPECT_EQ(Joined(CheckTree(source / "src", modules, allowed)), "");
    const std::vector<std::string> unused = UnusedDependencies(source / "src", modules);
    // Unused links are printed for information and do not fail the test.
    if (!unused.empty()) std::cout << "declared links no include uses:\n" << Joined(unused);
}
