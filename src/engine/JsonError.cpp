/*
 * Shortens a JSON exception's text by looking for two markers, the place first, and keeps the
 * whole text when neither occurs.
 */
#include "engine/JsonError.h"

namespace engine {

std::string JsonErrorText(const nlohmann::json::exception& failure) {
    const std::string what = failure.what();
    const size_t at = what.find("at line ");
    const size_t tag = what.find("] ");
    return at != std::string::npos    ? what.substr(at + 3)
           : tag != std::string::npos ? what.substr(tag + 2)
                                      : what;
}

}  // namespace engine
