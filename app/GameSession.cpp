/*
 * Builds a ready engine from PlayOptions, in steps that callers can enter at different depths.
 * PrepareGame sets up folders, project, language, clock, advertisement and remote configuration;
 * StartGame adds the scene to begin with; BeginGameRun adds the input script and prints failures.
 * Up to that last step errors travel as Result values. What makes a run repeatable is decided in
 * PrepareGame, where real time gives way to game time for the runs that need it.
 */
#include "app/GameSession.h"

#include <chrono>
#include <cstdio>
#include <string_view>

#include "commands/CommandSequence.h"
#include "engine/base/Log.h"
#include "engine/base/Quote.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/base/Paths.h"
#include "engine/localization/Localization.h"
#include "game/BuiltInAdsService.h"
#include "game/RemoteConfig.h"
#include "ui/LanguageChoice.h"
#include "utils/DeviceTimeProvider.h"
#include "utils/VeskTime.h"

using namespace engine;

Result<long long> ParseUtcTime(const std::string& text) {
    // Exactly YYYY-MM-DDTHH:MM:SSZ: digits where digits go, nothing else
    // (scanf would take signs, spaces and short fields).
    static constexpr std::string_view kForm = "dddd-dd-ddTdd:dd:ddZ";
    // The length is tested first, so the loop can index text by the places of kForm. A d stands
    // for a digit and any other character for itself.
    bool wellFormed = text.size() == kForm.size();
    for (std::size_t i = 0; wellFormed && i < kForm.size(); ++i)
        wellFormed = kForm[i] == 'd' ? text[i] >= '0' && text[i] <= '9' : text[i] == kForm[i];
    if (!wellFormed)
        return MakeError("--clock: expected a UTC time like 2026-01-01T12:00:00Z, got " + Quote(text));
    auto number = [&text](std::size_t at, std::size_t digits) {
        int value = 0;
        for (std::size_t i = at; i < at + digits; ++i) value = value * 10 + (text[i] - '0');
        return value;
    };
    const int year = number(0, 4), month = number(5, 2), day = number(8, 2);
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                     std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() refuses days that the month does not have, such as 2026-02-30. A second of 60 is
    // refused too.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59)
        return MakeError("--clock: " + Quote(text) + " is not a valid date and time");
    long long days = std::chrono::sys_days(date).time_since_epoch().count();
    // 1970-01-02T01:00:00Z is one day and one hour, so 86400 + 3600 = 90000. days is long long,
    // which carries the product past the range of int.
    return days * 86400 + hour * 3600 + minute * 60 + second;
}

Result<InputScript> LoadInputScript(const PlayOptions& options) {
    if (options.inputFile.empty()) return InputScript{};
    return InputScript::Load(options.inputFile);
}

Result<std::unique_ptr<Engine>> PrepareGame(const PlayOptions& options, const std::filesystem::path& executable) {
    EngineConfig config;
    config.dataFolder = Paths::DataFolder(options.dataFolder, executable);
    config.persistentFolder = Paths::PersistentFolder(options.saveFolder);
    auto engine = std::make_unique<Engine>(config);
    CommandSequence::traceSteps = options.traceCommands;
    TQ_TRY(engine->LoadProject());
    // The menu's stored choice, unless the command line names a language for this run.
    if (options.language.empty())
        LanguageChoice::ApplyStoredLanguage(*engine);
    else
        engine->Service<Localization>().SetLanguage(options.language);

    // Headless runs (and any run given --clock) see a device clock that starts
    // at a fixed UTC time and advances with game time, so they repeat exactly.
    if (options.headless || !options.clock.empty() || !options.recordFile.empty()) {
        // Recording gets the fixed clock as well, so a session recorded without --clock and its
        // headless replay start from the same device time.
        auto start = ParseUtcTime(options.clock.empty() ? std::string(kDefaultClock) : options.clock);
        if (!start) return start.TakeError();
        // Set through a static call, so the provider may outlive the engine made here. It
        // therefore captures just the start seconds and asks for the current engine at each call;
        // with none, game time counts as 0.
        VeskUtils::VeskTime::SetProvider(std::make_shared<VeskUtils::DeviceTimeProvider>([startSeconds = *start]() {
            double gameTime = Engine::HasCurrent() ? Engine::Current().Clock().Time() : 0.0;
            return VeskUtils::UtcDateTime(std::chrono::seconds(startSeconds)) +
                   std::chrono::duration_cast<VeskUtils::TickDuration>(std::chrono::duration<double>(gameTime));
        }));
    }
    auto& ads = engine->Service<BuiltInAdsService>();
    ads.readyDelay = options.adsReadyDelay;
    // Outcomes other than skipped and failed, the default finished among them, become Watch.
    ads.outcome = options.adsOutcome == "skipped"  ? BuiltInAdsService::Outcome::Skip
                  : options.adsOutcome == "failed" ? BuiltInAdsService::Outcome::Fail
                                                   : BuiltInAdsService::Outcome::Watch;
    // Runs of fixed frames (headless, off-screen, scripted) take the remote
    // configuration at a fixed game time, so the network's speed never
    // changes what they do.
    if (options.headless || !options.screenshotFile.empty() || !options.inputFile.empty())
        engine->Service<RemoteConfig>().deliveryDelay = kRemoteConfigDelivery;
    // Last, so that the kept templates are made with language, clock and service settings already
    // in place.
    TQ_TRY(engine->Service<TemplateLibrary>().MakeKeptTemplates());
    return engine;
}

Result<std::unique_ptr<Engine>> StartGame(const PlayOptions& options, const std::filesystem::path& executable) {
    auto prepared = PrepareGame(options, executable);
    if (!prepared) return prepared.TakeError();
    // Moved out of the Result, so the engine is destroyed if a step below fails.
    std::unique_ptr<Engine> engine = std::move(*prepared);
    std::string scene = options.scene.empty() ? engine->GetProject().firstScene : options.scene;
    if (scene.empty()) return MakeError("project.json: no scenes");
    TQ_TRY(engine->LoadScene(scene));
    return engine;
}

std::optional<GameRun> BeginGameRun(const PlayOptions& options, const std::filesystem::path& executable) {
    // A script that does not load ends the run before an engine is built.
    auto loaded = LoadInputScript(options);
    if (!loaded) {
        std::fprintf(stderr, "tapquest: %s\n", loaded.Message().c_str());
        return std::nullopt;
    }
    auto started = StartGame(options, executable);
    if (!started) {
        std::fprintf(stderr, "tapquest: %s\n", started.Message().c_str());
        return std::nullopt;
    }
    return GameRun{std::move(*loaded), std::move(*started)};
}
