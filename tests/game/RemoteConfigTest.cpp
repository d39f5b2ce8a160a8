// The remote configuration against a server on the loopback interface:
// fetched values with origin 2 and a cache, the cache with origin 1 when
// the fetch fails, defaults with origin 0, a server that never answers, and
// no frame ever waiting for the network.
#include "game/RemoteConfig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDataFolder.h"

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    // A fresh engine on the same folders (another run of the game) that
    // fetches from `url`; returns the origin, or none if nothing came in 5 s.
    std::optional<int> Fetch(const std::string& url, bool* enableAds = nullptr) {
        engine::Engine engine(folder.Config());
        engine.GetProject().remoteConfigUrl = url;
        RemoteConfig& config = engine.Service<RemoteConfig>();
        std::optional<int> origin;
        config.fetchCompleted.Subscribe([&](const RemoteConfig::ConfigResponse& r) { origin = r.configOrigin; });
        config.FetchConfigs({}, {});
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!origin && std::chrono::steady_clock::now() < until) engine.RunFrame(1.0f / 60);
        if (enableAds) *enableAds = config.GetBool("EnableAds", false);
        return origin;
    }
    std::filesystem::path Cache() const { return folder.root / "save" / RemoteConfig::kCacheFile; }
    static std::string ContentOf(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testsupport::TempDataFolder folder;
};

TEST_F(RemoteConfigTest, FetchedValuesComeWithOriginTwoAndAreCachedForARunWithoutTheServer) {
    bool enableAds = false;
    {
        // The inner block ends the server's life before the runs that have to do without it.
        testsupport::LocalHttpServer server(R"({"EnableAds": true, "other": 3})");
        EXPECT_EQ(Fetch(server.Url(), &enableAds), RemoteConfig::Remote);
        EXPECT_EQ(server.Requests(), 1);
    }
    EXPECT_TRUE(enableAds);
    EXPECT_TRUE(std::filesystem::exists(Cache()));

    // Reset, so that the true expected below has to be read from the cache.
    enableAds = false;
    EXPECT_EQ(Fetch("http://127.0.0.1:9/config.json", &enableAds), RemoteConfig::Cached) << "nothing listens there";
    EXPECT_TRUE(enableAds) << "the cached values";
    EXPECT_EQ(Fetch("", &enableAds), RemoteConfig::Cached) << "no URL: no fetch, the cache";
}

TEST_F(RemoteConfigTest, AnswersThatAreNotASettingsObjectLeaveTheDefaults) {
    struct Case {
        const char* what;
        const char* body;
        int status;
    };
    const Case cases[] = {
        {"not found", R"({"EnableAds": true})", 404},
        {"not JSON", "EnableAds=true", 200},
        {"a JSON array", "[true]", 200},
    };
    for (const Case& c : cases) {
        testsupport::LocalHttpServer server(c.body, c.status);
        // Starts as true, so the false expected below must have been written by Fetch.
        bool enableAds = true;
        EXPECT_EQ(Fetch(server.Url(), &enableAds), RemoteConfig::Default) << c.what;
        EXPECT_FALSE(enableAds) << c.what;
        // The cases share one folder: a cache left by a refused answer would turn the next result
        // from Default into Cached.
        EXPECT_FALSE(std::filesystem::exists(Cache())) << c.what;
    }
    EXPECT_EQ(Fetch(""), RemoteConfig::Default) << "no URL and no cache";
}

// The answer is outside input: read with the limits of every JSON file, its
// "EnableAds" checked, and cached only when it passes; a refused answer
// leaves the last good cache as it was and says in one line what was wrong.
TEST_F(RemoteConfigTest, AnswersBeyondTheLimitsOrOfTheWrongKindAreRefusedAndTheLastGoodCacheKept) {
    {
        testsupport::LocalHttpServer good(R"({"EnableAds": true})");
        ASSERT_EQ(Fetch(good.Url()), RemoteConfig::Remote);
    }
    const std::string goodCache = ContentOf(Cache());
    struct Case {
        const char* what;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        // Overflowed the stack at every start before the limit.
        {"nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']'),
         "arrays and objects nested more than 256 deep"},
        {"nested 300 deep inside the object", R"({"a": )" + std::string(300, '[') + std::string(300, ']') + "}",
         "arrays and objects nested more than 256 deep"},
        {"EnableAds a string", R"({"EnableAds": "yes"})", "'EnableAds' must be true or false, got \"yes\""},
        {"EnableAds a number", R"({"EnableAds": 1})", "'EnableAds' must be true or false, got 1"},
        {"a number beyond double", R"({"EnableAds": false, "x": 1e400})", "not valid JSON: number overflow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::LocalHttpServer server(c.body);
        engine::LogCapture log;
        bool enableAds = false;
        EXPECT_EQ(Fetch(server.Url(), &enableAds), RemoteConfig::Cached);
        EXPECT_TRUE(enableAds) << "the last good values";
        EXPECT_EQ(ContentOf(Cache()), goodCache);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains("Remote configuration: " + server.Url() + ": " + c.message))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

// The cache is the game's own file: a cache too large for one, or one that
// does not pass the checks, is not used.
TEST_F(RemoteConfigTest, ACacheTooLargeOrOfTheWrongKindIsNotUsed) {
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* message;
    } cases[] = {
        {"2 GB",
         [&] {
             std::ofstream(Cache()) << R"({"EnableAds": true})";
             std::filesystem::resize_file(Cache(), 2ull << 30);  // sparse
         },
         "larger than 67108864 bytes"},
        {"EnableAds a string", [&] { std::ofstream(Cache()) << R"({"EnableAds": "true"})"; },
         "remoteConfig.json: 'EnableAds' must be true or false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        engine::LogCapture log;
        bool enableAds = true;
        EXPECT_EQ(Fetch("", &enableAds), RemoteConfig::Default);
        EXPECT_FALSE(enableAds);
        EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
}

TEST_F(RemoteConfigTest, AServerThatNeverAnswersTimesOutWithoutHoldingAFrame) {
    testsupport::LocalHttpServer server("{}", 200, /*hang=*/true);
    engine::Engine engine(folder.Config());
    engine.GetProject().remoteConfigUrl = server.Url();
    RemoteConfig& config = engine.Service<RemoteConfig>();
    std::optional<int> origin;
    config.fetchCompleted.Subscribe([&](const RemoteConfig::ConfigResponse& r) { origin = r.configOrigin; });
    config.FetchConfigs({}, {});
    int frames = 0;
    // Only stops the loop if no result comes; origin is then still empty and the comparison with
    // Default fails.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(6);
    while (!origin && std::chrono::steady_clock::now() < until) {
        engine.RunFrame(1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(origin, RemoteConfig::Default) << "timed out";
    EXPECT_GT(frames, 10) << "frames went on while the server kept silent";
}

TEST_F(RemoteConfigTest, WithADeliveryDelayTheResultArrivesAtThatGameTimeWhateverTheNetworkDoes) {
    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    engine::Engine engine(folder.Config());
    engine.GetProject().remoteConfigUrl = server.Url();
    RemoteConfig& config = engine.Service<RemoteConfig>();
    config.deliveryDelay = 0.5;
    int deliveredAt = -1;
    // Declared outside the loop because the handler reads it to note the frame in which it was
    // called.
    int frame = 0;
    config.fetchCompleted.Subscribe([&](const RemoteConfig::ConfigResponse&) { deliveredAt = frame; });
    config.FetchConfigs({}, {});
    for (frame = 1; frame <= 60; ++frame) engine.RunFrame(1.0f / 60);
    // 0.5 s times 60 frames is 30, and the loop counts from 1, so the handler runs inside the 30th
    // RunFrame. If nothing were delivered, the value would stay -1.
    EXPECT_EQ(deliveredAt, 30) << "0.5 s of game time at 60 frames a second";
}

}  // namespace
