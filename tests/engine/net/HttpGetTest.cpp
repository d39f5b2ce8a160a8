// One GET against a server on the loopback interface: the body on a 2xx
// answer, otherwise an error naming the URL and what went wrong.
#include "engine/net/HttpGet.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/LocalHttpServer.h"

namespace {

TEST(HttpGetTest, AnOkAnswerGivesItsBody) {
    testsupport::LocalHttpServer server(R"({"adsIntervalSec": 30})");
    auto body = engine::HttpGet(server.Url(), 2);
    ASSERT_TRUE(body) << body.Message();
    EXPECT_EQ(*body, R"({"adsIntervalSec": 30})");
}

TEST(HttpGetTest, RefusedAnswersAreErrorsThatNameTheUrl) {
    struct Case {
        const char* name;
        int status;
        bool hang;
        std::size_t maxBytes;
        const char* expected;  // in the message, after the URL
    };
    const Case cases[] = {
        {"not found", 404, false, 1 << 20, ": HTTP status 404"},
        {"longer than allowed", 200, false, 4, ": the answer is longer than 4 bytes"},
        {"no answer within the limit", 200, true, 1 << 20, ": "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::LocalHttpServer server("0123456789", c.status, c.hang);
        auto body = engine::HttpGet(server.Url(), 0.3, c.maxBytes);
        ASSERT_FALSE(body);
        EXPECT_EQ(body.Message().rfind(server.Url() + c.expected, 0), 0u) << body.Message();
    }
}

// Only http and https: a configured URL never reads a local file.
TEST(HttpGetTest, OtherSchemesAreRefused) {
    auto body = engine::HttpGet("file:///etc/hostname", 1);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.Message().rfind("file:///etc/hostname: ", 0), 0u) << body.Message();
}

}  // namespace
