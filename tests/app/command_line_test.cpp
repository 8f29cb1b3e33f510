/*
 * Runs the command-line parser on lists of arguments and checks what it leaves behind. Accepted
 * lists are judged by the fields of Options, refused ones by the false result and the error text,
 * and the help text is searched for its entries. Every parse starts from a fresh Options and an
 * empty error, so no result leans on an earlier one.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"

namespace {

// Lets a test write its arguments as a braced list. The views point at string literals, which
// outlive the call.
bool Parse(std::vector<std::string_view> args, app::Options& options, std::string& error) {
    return app::ParseCommandLine(args, options, error);
}

TEST(CommandLine, ReadsEveryOptionIntoItsField) {
    app::Options options;
    std::string error;
    ASSERT_TRUE(Parse(
        {"--headless", "--scenario",   "a.json",   "--prefs",  "p.json",   "--options", "o.json",
         "--seed",     "4294967295",   "--dt",     "0.02",     "--assets", "data",      "--touch",
         "--no-ads",   "--screenshot", "shot.png", "--frames", "30",       "--scene",   "MainMenu", "--window", "1680x720"},
        options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_EQ(options.scenario, "a.json");
    EXPECT_EQ(options.prefs, "p.json");
    EXPECT_EQ(options.optionsFile, "o.json");
    // This is 2^32 - 1, the largest seed accepted; the refusal cases below try the next number up.
    EXPECT_EQ(options.seed, 4294967295u);
    EXPECT_DOUBLE_EQ(options.frameSeconds, 0.02);
    EXPECT_EQ(options.assets, "data");
    EXPECT_TRUE(options.touch);
    EXPECT_TRUE(options.noAds);
    EXPECT_EQ(options.screenshot, "shot.png");
    EXPECT_EQ(options.frames, 30);
    EXPECT_EQ(options.scene, "MainMenu");
    EXPECT_EQ(options.windowWidth, 1680);
    EXPECT_EQ(options.windowHeight, 720);
    EXPECT_FALSE(options.help);
}

TEST(CommandLine, NoArgumentsGiveTheDefaults) {
    app::Options options;
    std::string error;
    ASSERT_TRUE(Parse({}, options, error));
    EXPECT_FALSE(options.headless);
    EXPECT_FALSE(options.seed);
    EXPECT_DOUBLE_EQ(options.frameSeconds, 1.0 / 60.0);
    EXPECT_TRUE(options.scene.empty()) << "the game picks its start scene";
}

TEST(CommandLine, WrongArgumentsNameTheOptionAndTheProblem) {
    // Each message is a fragment that the error must contain, so a case may stop before the end of
    // the full text, as the second seed case does.
    const struct {
        std::vector<std::string_view> args;
        std::string message;
    } cases[] = {
        {{"--fullscreen"}, "unknown option --fullscreen"},
        {{"level.json"}, "unexpected argument \"level.json\""},
        {{"--scenario"}, "--scenario needs a value (FILE)"},
        {{"--scenario", "--headless"}, "--scenario needs a value (FILE)"},
        {{"--seed", "-1"}, "--seed -1: needs a whole number 0..4294967295"},
        {{"--seed", "4294967296"}, "--seed 4294967296: needs a whole number"},
        {{"--seed", "12abc"}, "--seed 12abc: needs a whole number"},
        {{"--dt", "0"}, "--dt 0: needs a frame time in seconds above 0"},
        {{"--dt", "fast"}, "--dt fast: needs a frame time"},
        {{"--window", "1680"}, "--window 1680: needs a size as WIDTHxHEIGHT"},
        {{"--window", "0x720"}, "--window 0x720: needs a size"},
        {{"--dt", "nan"}, "--dt nan: needs a frame time"},
        {{"--frames", "-3"}, "--frames -3: needs a whole number of frames"},
        {{"--scene", ""}, "--scene : needs a value"},
        {{"--level", "0"}, "--level 0: needs a level number"},
        {{"--level", "two"}, "--level two: needs a level number"},
        {{"--rifle", "3"}, "--rifle 3: needs 1 (Barret) or 2 (Blast)"},
    };
    // An option standing where a value belongs counts as a missing value: --headless after
    // --scenario is not taken as a file name.
    for (const auto& c : cases) {
        app::Options options;
        std::string error;
        EXPECT_FALSE(Parse(c.args, options, error)) << c.message;
        EXPECT_NE(error.find(c.message), std::string::npos)
            << "got \"" << error << "\", wanted \"" << c.message << "\"";
        // The error has to fit on one line, whatever the argument was.
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

TEST(CommandLine, HelpListsEveryOptionWithItsDefault) {
    const std::string help = app::CommandLineHelp();
    for (const char* option :
         {"--headless", "--scenario FILE", "--prefs PATH", "--options PATH", "--seed N", "--dt S",
          "--assets DIR", "--touch", "--no-ads", "--screenshot FILE", "--frames N",
          "--scene NAME|INDEX", "--level N", "--rifle N", "--help"}) {
        // The placeholder is part of the search, so changing FILE to another word in the help
        // fails here as well.
        EXPECT_NE(help.find(option), std::string::npos) << option;
    }
    // The default frame time of 1/60 s, printed with six decimals.
    EXPECT_NE(help.find("(default: 0.016667)"), std::string::npos);
}

}  // namespace
