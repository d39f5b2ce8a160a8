#include "app/GameSession.h"

#include <chrono>
#include <cstdio>

#include "commands/CommandSequence.h"
#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/base/Paths.h"
#include "engine/localization/Localization.h"
#include "utils/DeviceTimeProvider.h"

using namespace engine;

Result<long long> ParseUtcTime(const std::string& text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    int n = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour, &minute, &second, &tail);
    if (n != 7 || tail != 'Z' || text.size() != 20)
        return MakeError("--clock: expected a UTC time like 2026-01-01T12:00:00Z, got '" + text + "'");
    std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))};
    if (!date.ok() || hour > 23 || minute > 59 || second > 59)
        return MakeError("--clock: '" + text + "' is not a valid date and time");
    long long days = std::chrono::sys_days(date).time_since_epoch().count();
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

Result<std::unique_ptr<Engine>> PrepareGame(const PlayOptions& options, const std::filesystem::path& executable) {
    EngineConfig config;
    config.dataFolder = Paths::DataFolder(options.dataFolder, executable);
    config.persistentFolder = Paths::PersistentFolder(options.saveFolder);
    auto engine = std::make_unique<Engine>(config);
    CommandSequence::traceSteps = options.traceCommands;
    TQ_TRY(engine->LoadProject());
    if (!options.language.empty()) engine->Service<Localization>().SetLanguage(options.language);

    // Headless runs (and any run given --clock) see a device clock that starts
    // at a fixed UTC time and advances with game time, so they repeat exactly.
    if (options.headless || !options.clock.empty() || !options.recordFile.empty()) {
        auto start = ParseUtcTime(options.clock.empty() ? std::string(kDefaultClock) : options.clock);
        if (!start) return start.TakeError();
        VeskUtils::DeviceTimeProvider::clock = [startSeconds = *start]() {
            double gameTime = Engine::HasCurrent() ? Engine::Current().Clock().Time() : 0.0;
            return VeskUtils::UtcDateTime(std::chrono::seconds(startSeconds)) +
                   std::chrono::duration_cast<VeskUtils::TickDuration>(std::chrono::duration<double>(gameTime));
        };
    }
    for (const std::string& name : engine->GetProject().keptTemplates) {
        auto found = engine->Service<TemplateLibrary>().Load(name);
        if (!found) return MakeError("project.json: 'keptTemplates': " + found.Message());
        SceneObject* made = (*found)->Instantiate();
        if (!made) return MakeError("project.json: 'keptTemplates': '" + name + "' could not be made");
        made->KeepAcrossLoads();
    }
    return engine;
}

Result<std::unique_ptr<Engine>> StartGame(const PlayOptions& options, const std::filesystem::path& executable) {
    auto prepared = PrepareGame(options, executable);
    if (!prepared) return prepared.TakeError();
    std::unique_ptr<Engine> engine = std::move(*prepared);
    std::string scene = options.scene.empty() ? engine->GetProject().firstScene : options.scene;
    if (scene.empty()) return MakeError("project.json: no scenes");
    TQ_TRY(engine->LoadScene(scene));
    return engine;
}
