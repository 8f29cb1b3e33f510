#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {

// The designer's JSON files (scenes, templates, scenarios) read strictly: besides what the
// JSON grammar refuses, a key given twice in one object is an error, since one of the two
// values would be lost without a word. Messages name the place but not the file, which the
// caller adds: "line 2, column 16: syntax error ...", "line 9, column 5: key "speed" appears
// twice in one object; first at line 4, column 5".

// Parses the text into `out`; false with `error` saying where and why.
bool ParseJsonDocument(std::string_view text, nlohmann::json& out, std::string& error);

// Reads and parses a whole file: "cannot read the file" when it is missing or unreadable,
// "is a folder, not a file" for a folder.
bool ReadJsonDocument(const std::filesystem::path& path, nlohmann::json& out, std::string& error);

// A JSON library error as a message: its place and words without the library's tag.
std::string DescribeJsonError(const nlohmann::json::exception& failure);

}  // namespace engine
