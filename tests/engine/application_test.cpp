/*
 * Checks the engine's process-wide application services: opening web links, the quit request and
 * the frame rate the loop is paced to. Their state sits behind static functions and outlives a
 * single test, so the fixture installs a recording link opener and empties the log before each
 * test, then removes the opener and the quit request. Frame rate settings are not part of that
 * teardown, so the test that changes the cap puts it back itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"

using engine::Application;
using engine::Log;

namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        Log::Clear();
        Application::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        // The opener captures this fixture, so it must be gone before the fixture is destroyed; a
        // later call would write into a dead vector.
        Application::SetUrlOpener({});
        Application::ClearQuitRequest();
    }

    std::vector<std::string> opened;
};

TEST_F(ApplicationTest, OnlyWebLinksReachTheOpener) {
    const struct {
        const char* url;
        bool opens;
    } cases[] = {{"https://example.com/game", true},
                 {"http://example.com", true},
                 {"HTTPS://Example.com", true},
                 {"Http://example.com", true},
                 {"", false},
                 {"ftp://example.com/file", false},
                 {"javascript:alert(1)", false},
                 {"file:///etc/passwd", false},
                 {" https://example.com", false},
                 {"https:/example.com", false},
                 {"market://details?id=1", false}};
    for (const auto& c : cases) {
        // Emptied for each case, so the counts below belong to one URL.
        opened.clear();
        Log::Clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opens) << "'" << c.url << "'";
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << "'" << c.url << "'";
        EXPECT_EQ(Log::Lines().size(), 1u) << "one line either way: '" << c.url << "'";
    }
}

TEST_F(ApplicationTest, WithoutAnOpenerAWebLinkIsOnlyLogged) {
    Application::SetUrlOpener({});
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(Log::Contains("not opened"));

    // An opener that reports failure gives the same false as no opener, but a different log line.
    Application::SetUrlOpener([](const std::string&) { return false; });
    EXPECT_FALSE(Application::OpenURL("https://example.com"));
    EXPECT_TRUE(Log::Contains("could not be opened"));
}

TEST_F(ApplicationTest, QuitIsRequestedUntilCleared) {
    EXPECT_FALSE(Application::QuitRequested());
    Application::Quit();
    // Asking twice must not log twice: the count below stays at 1.
    Application::Quit();
    EXPECT_TRUE(Application::QuitRequested());
    EXPECT_EQ(Log::CountContaining("quit requested"), 1u);
    Application::ClearQuitRequest();
    EXPECT_FALSE(Application::QuitRequested());
}

TEST_F(ApplicationTest, TargetFrameRateBelowZeroMeansNoTarget) {
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(-5);
    EXPECT_EQ(Application::TargetFrameRate(), 0);
}

// Every scene is paced: the player's cap holds when the game asks for nothing, and the game's
// target holds under the cap.
TEST_F(ApplicationTest, TheLoopKeepsTheGamesTargetUnderThePlayersCap) {
    EXPECT_EQ(Application::FrameRateCap(), Application::kDefaultFrameRateCap);
    struct Case {
        int target, cap, paced;
    };
    // Above zero the lower number wins, so 60 under 30 gives 30. A cap of 0 or -1 limits nothing.
    for (const Case& c : {Case{0, 60, 60}, Case{30, 60, 30}, Case{60, 30, 30}, Case{0, 0, 0},
                          Case{45, 0, 45}, Case{0, -1, 0}}) {
        Application::SetTargetFrameRate(c.target);
        Application::SetFrameRateCap(c.cap);
        EXPECT_EQ(Application::PacedFrameRate(), c.paced) << c.target << " under " << c.cap;
    }
    // The first expectation of this test needs the default cap, also when the test is repeated in
    // one process.
    Application::SetTargetFrameRate(0);
    Application::SetFrameRateCap(Application::kDefaultFrameRateCap);
}

}  // namespace
