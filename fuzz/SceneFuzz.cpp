// libFuzzer target for the scene loader: scene, template and asset files.
// The first byte of an input picks what the rest is: a scene, a template,
// or an asset of one of the JSON asset kinds. It is written into a copy of
// the bundled content folder under the name "Fuzz" and loaded there, so it
// can name the bundled templates and assets. Any input must load or fail
// with one line of message; a crash, a sanitizer report, a hang or a
// message of many lines or with a NUL byte is a finding.
// Run: scripts/fuzz scene [seconds].
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/content/Asset.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Engine.h"
#include "engine/object/Scene.h"
#include "game/ItemData.h"
#include "engine/animation/AnimatorController.h"
#include "engine/audio/AudioMixer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"

namespace {

std::filesystem::path& Root() {
    static std::filesystem::path root;
    return root;
}

void WriteFile(const std::filesystem::path& path, const char* data, std::size_t size) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, static_cast<std::streamsize>(size));
}

void CheckMessage(const std::string& message) {
    if (message.empty() || message.size() > 8192 || message.find('\n') != std::string::npos ||
        message.find('\0') != std::string::npos)
        __builtin_trap();
}

template <class T>
void LoadAsset(engine::Engine& engine) {
    auto loaded = engine.Service<engine::AssetLibrary>().Load<T>("Fuzz");
    if (!loaded) CheckMessage(loaded.Message());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    // The bundled content beside the sources; the fuzz build runs from its tree.
    const std::filesystem::path bundled = std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data";
    Root() = std::filesystem::temp_directory_path() / ("tapquest-fuzz-scene-" + std::to_string(::getpid()));
    std::filesystem::remove_all(Root());
    std::filesystem::create_directories(Root());
    std::filesystem::copy(bundled, Root() / "data", std::filesystem::copy_options::recursive);
    std::filesystem::create_directories(Root() / "save");
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Root(), ignored);
    });
    // The project gains the scene "Fuzz".
    std::ifstream in(bundled / "project.json");
    std::string project((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    project.replace(project.find("\"scenes\": ["), 11, "\"scenes\": [\"Fuzz\", ");
    WriteFile(Root() / "data" / "project.json", project.data(), project.size());
    // Load errors are expected by the thousand; they are checked, not printed.
    engine::Log::AddSink([](engine::LogLevel, const std::string&) {});
    (void)argv;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const char* text = reinterpret_cast<const char*>(data + 1);
    const std::size_t length = size - 1;
    const std::filesystem::path folder = Root() / "data";
    engine::Engine engine(engine::EngineConfig{folder, Root() / "save"});
    if (!engine.LoadProject()) __builtin_trap();
    switch (data[0] % 7) {
        case 0: {
            WriteFile(folder / "scenes" / "Fuzz.json", text, length);
            auto scene = engine::SceneLoader(engine).BuildScene("Fuzz");
            if (!scene) CheckMessage(scene.Message());
            break;
        }
        case 1: {
            WriteFile(folder / "templates" / "Fuzz.json", text, length);
            auto made = engine.Service<engine::TemplateLibrary>().Load("Fuzz");
            if (!made) CheckMessage(made.Message());
            break;
        }
        case 2: WriteFile(folder / "items" / "Fuzz.json", text, length); LoadAsset<ItemData>(engine); break;
        case 3: WriteFile(folder / "materials" / "Fuzz.json", text, length); LoadAsset<engine::Material>(engine); break;
        case 4: WriteFile(folder / "sprites" / "Fuzz.json", text, length); LoadAsset<engine::Sprite>(engine); break;
        case 5:
            WriteFile(folder / "animators" / "Fuzz.json", text, length);
            LoadAsset<engine::AnimatorController>(engine);
            break;
        default: WriteFile(folder / "audio" / "Fuzz.json", text, length); LoadAsset<engine::AudioMixer>(engine); break;
    }
    return 0;
}
