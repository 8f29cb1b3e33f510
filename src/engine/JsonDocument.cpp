#include "engine/JsonDocument.h"

#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <system_error>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

struct TextPosition {
    size_t line = 1;
    size_t column = 1;  // bytes from the line's start, as the parser counts them

    std::string Text() const {
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }
};

// Walks text that already parsed as JSON and finds the first key given twice in one object.
class DuplicateKeyFinder {
public:
    explicit DuplicateKeyFinder(std::string_view text) : text_(text) {}

    std::optional<std::string> Find() {
        for (i_ = 0; i_ < text_.size(); Advance()) {
            const char c = text_[i_];
            if (c == '{' || c == '[') {
                scopes_.push_back(Scope{c == '{', c == '{', {}});
            } else if (c == '}' || c == ']') {
                scopes_.pop_back();
            } else if (c == ',' && !scopes_.empty() && scopes_.back().object) {
                scopes_.back().expectingKey = true;
            } else if (c == '"') {
                const TextPosition start = position_;
                const std::string_view token = StringToken();
                if (!scopes_.empty() && scopes_.back().expectingKey) {
                    scopes_.back().expectingKey = false;
                    if (auto duplicate = Remember(Decode(token), start)) {
                        return duplicate;
                    }
                }
            }
        }
        return std::nullopt;
    }

private:
    struct Scope {
        bool object;
        bool expectingKey;
        std::map<std::string, TextPosition, std::less<>> keys;
    };

    void Advance() {
        if (i_ >= text_.size()) {
            return;
        }
        if (text_[i_] == '\n') {
            ++position_.line;
            position_.column = 1;
        } else {
            ++position_.column;
        }
        ++i_;
    }

    // The string starting at i_, quotes included; i_ is left on its closing quote (or at the
    // text's end, which parsed text never reaches inside a string).
    std::string_view StringToken() {
        const size_t start = i_;
        for (Advance(); i_ < text_.size() && text_[i_] != '"'; Advance()) {
            if (text_[i_] == '\\' && i_ + 1 < text_.size()) {
                Advance();
            }
        }
        return text_.substr(start, i_ - start + 1);
    }

    static std::string Decode(std::string_view token) {
        if (token.find('\\') == std::string_view::npos) {
            return std::string(token.substr(1, token.size() - 2));
        }
        return json::parse(token).get<std::string>();
    }

    std::optional<std::string> Remember(std::string key, TextPosition at) {
        auto& keys = scopes_.back().keys;
        const auto [first, added] = keys.emplace(std::move(key), at);
        if (added) {
            return std::nullopt;
        }
        return at.Text() + ": key " + json(first->first).dump() +
               " appears twice in one object; first at " + first->second.Text();
    }

    std::string_view text_;
    size_t i_ = 0;
    TextPosition position_;
    std::vector<Scope> scopes_;
};

}  // namespace

// "[json.exception.parse_error.101] parse error at line 3, column 5: ..." reads as "line 3,
// column 5: ..."; a number too large to hold has no position and keeps its own words.
std::string DescribeJsonError(const json::exception& failure) {
    const std::string what = failure.what();
    const size_t at = what.find("at line ");
    const size_t tag = what.find("] ");
    return at != std::string::npos    ? what.substr(at + 3)
           : tag != std::string::npos ? what.substr(tag + 2)
                                      : what;
}

bool ParseJsonDocument(std::string_view text, json& out, std::string& error) {
    // The parser takes a NUL byte for the end of the text and would quietly drop what follows.
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos) {
        TextPosition at;
        for (char c : text.substr(0, nul)) {
            at.line += c == '\n';
            at.column = c == '\n' ? 1 : at.column + 1;
        }
        error = at.Text() + ": a NUL byte, which JSON text never holds";
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::exception& failure) {
        error = DescribeJsonError(failure);
        return false;
    }
    if (std::optional<std::string> duplicate = DuplicateKeyFinder(text).Find()) {
        error = std::move(*duplicate);
        return false;
    }
    return true;
}

bool ReadJsonDocument(const std::filesystem::path& path, json& out, std::string& error) {
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored)) {
        error = "is a folder, not a file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return ParseJsonDocument(text, out, error);
}

}  // namespace engine
