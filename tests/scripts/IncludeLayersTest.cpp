// scripts/include-layers on small trees, one planted fault each: the ctest
// entry that runs it on the real tree is only as good as what it catches.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempDataFolder.h"

namespace {

// Each case becomes a real folder tree on which the script is run through a shell, and its exit
// status and printed text are compared with what the case expects. A tree is made of the files in
// kSound with the case's own files written over them, so the planted files are all that differs
// from a tree known to pass. CheckTree does the running and returns both results in a ScriptRun.
struct LayerCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // path in the tree, text
    bool flagged;
    const char* line;  // what the script prints about it
};

struct ScriptRun {
    // Stays -1 when the pipe cannot be opened or the command did not exit normally, which matches
    // neither of the expected values 0 and 1.
    int status = -1;
    std::string output;
};

// The script on the tree of `folder`'s data folder.
ScriptRun CheckTree(const testsupport::TempDataFolder& folder) {
    // The single quotes keep paths with spaces in one piece. popen delivers only standard output,
    // so 2>&1 is needed to catch what the script prints as errors too.
    const std::string command = "'" + std::string(TAPQUEST_SOURCE_DIR) + "/scripts/include-layers' '" +
                                folder.Config().dataFolder.string() + "' 2>&1";
    ScriptRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.output.append(buffer.data(), n);
    // pclose returns a wait status and not the exit code itself, so the code has to be extracted.
    // A shell that cannot find the script exits with 127, which fails every case.
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// A small engine and game that hold: the base of every case.
const std::vector<std::pair<std::string, std::string>> kSound = {
    {"engine/base/Vector2.h", "#pragma once\nstruct Vector2 {\n    float x, y;\n};\n"},
    {"engine/object/SceneObject.h",
     "#pragma once\n#include \"engine/base/Vector2.h\"\nclass SceneObject {\n    friend class Scene;\n};\n"},
    {"engine/object/Scene.h", "#pragma once\nclass Scene {\n    friend class SceneObject;\n};\n"},
    {"engine/core/Engine.h", "#pragma once\n#include \"engine/object/Scene.h\"\nclass Engine : public Scene {\n};\n"},
    {"game/Level.h", "#pragma once\n#include \"engine/object/SceneObject.h\"\nclass Level {\n};\n"},
    {"ui/Hud.h", "#pragma once\n#include \"game/Level.h\"\nclass Hud {\n};\n"},
    {"app/Main.cpp", "#include \"engine/core/Engine.h\"\n#include \"ui/Hud.h\"\n"},
};

// The case with no files of its own shows that kSound passes, without which a flagged case would
// prove nothing. The last case allows friends within and below a layer, so a script that rejected
// every friend would fail here.
TEST(IncludeLayersTest, ASoundTreePassesAndEachPlantedFaultIsNamed) {
    const std::vector<LayerCase> cases = {
        {"the sound tree", {}, false, "no include runs up"},
        {"an engine include running up",
         {{"engine/base/Log.h", "#pragma once\n#include \"engine/object/Scene.h\"\n"}},
         true,
         "engine/base/Log.h:2: base -> object"},
        {"the engine including the game",
         {{"engine/object/Thing.h", "#pragma once\n#include \"game/Level.h\"\n"}},
         true,
         "engine/object/Thing.h:2: engine/object -> game"},
        {"a game include running up",
         {{"game/Flow.cpp", "#include \"ui/Hud.h\"\n"}},
         true,
         "game/Flow.cpp:1: game -> ui"},
        {"the engine's top header in a component",
         {{"game/Door.cpp", "#include \"engine/core/Engine.h\"\n"}},
         true,
         "game/Door.cpp:1"},
        {"the object model's internals outside the engine's three readers",
         {{"engine/render/Renderer.cpp", "#include \"engine/object/ObjectInternals.h\"\n"},
          {"engine/object/ObjectInternals.h", "#pragma once\n"}},
         true,
         "engine/render/Renderer.cpp:1"},
        {"the object model's internals in the game",
         {{"ui/Panel.cpp", "#include \"engine/object/ObjectInternals.h\"\n"},
          {"engine/object/ObjectInternals.h", "#pragma once\n"}},
         true,
         "ui/Panel.cpp:1"},
        {"an object-model class befriending the core",
         {{"engine/object/Component.h", "#pragma once\nclass Component {\n    friend class Engine;\n};\n"}},
         true,
         "engine/object/Component.h:3: friend Engine (core)"},
        {"a game class befriending one above it",
         {{"game/Save.h", "#pragma once\nclass Save {\n    friend class Hud;\n};\n"}},
         true,
         "game/Save.h:3: friend Hud (ui)"},
        {"friends within a layer and downwards",
         {{"engine/core/Runner.h", "#pragma once\nclass Runner {\n    friend class Engine;\n    friend class Scene;\n};\n"}},
         false,
         "no friend runs up"},
    };
    for (const LayerCase& c : cases) {
        // Made anew for each case and removed at the end of the round, so no planted file reaches
        // the next case.
        testsupport::TempDataFolder tree;
        for (const auto& [path, text] : kSound) tree.Write(path, text);
        for (const auto& [path, text] : c.files) tree.Write(path, text);
        const ScriptRun run = CheckTree(tree);
        EXPECT_EQ(run.status, c.flagged ? 1 : 0) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.line), std::string::npos) << c.name << "\n" << run.output;
    }
}

}  // namespace
