#include "engine/JsonDocument.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using engine::ParseJsonDocument;
using engine::ReadJsonDocument;
using nlohmann::json;

// The parser takes a NUL byte for the end of the text: a file that holds one is refused, with
// the place, rather than read up to it (the fuzzer's scenario below began "3\0...").
TEST(JsonDocument, ANulByteIsRefusedWithItsPlace) {
    json out;
    std::string error;
    EXPECT_FALSE(ParseJsonDocument(std::string_view("{\"a\": 1,\n 3\0{\"b", 14), out, error));
    EXPECT_EQ(error, "line 2, column 3: a NUL byte, which JSON text never holds");

    const std::filesystem::path found =
        std::filesystem::path(__FILE__).parent_path() /
        "data/fuzz/scenario/crash-fd6c5e654baa20b2fccf5c84c96e5c693408a83a";
    error.clear();
    EXPECT_FALSE(ReadJsonDocument(found, out, error));
    EXPECT_NE(error.find("NUL byte"), std::string::npos) << error;
}

TEST(JsonDocument, AKeyGivenTwiceInOneObjectIsRefusedWithBothPlaces) {
    json out;
    std::string error;
    EXPECT_TRUE(ParseJsonDocument(R"({"a": {"b": 1}, "b": [{"b": 2}]})", out, error)) << error;
    EXPECT_FALSE(ParseJsonDocument("{\"a\": 1,\n \"a\": 2}", out, error));
    EXPECT_EQ(error,
              "line 2, column 2: key \"a\" appears twice in one object; first at line 1, column 2");
}

}  // namespace
