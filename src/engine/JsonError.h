#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A JSON library error as a file's message reads it: "[json.exception.parse_error.101] parse
// error at line 3, column 5: ..." becomes "line 3, column 5: ..."; one without a place (a number
// too large to hold) keeps its own words after the tag.
std::string JsonErrorText(const nlohmann::json::exception& failure);

}  // namespace engine
