/*
 * Keeps named int and float values in memory and saves them as one checksummed text file. LoadFile
 * reads a bounded amount and Parse rejects the whole file at its first problem; Load then falls
 * back to the .bak copy. Setters change only values_ and raise changedSinceAttempt_, and a commit
 * writes when values_ differs from committed_, the contents last known to be saved. A save writes
 * .tmp, moves the old file aside and renames, in that order, so a stop between steps leaves the
 * previous good file under its own name or as .bak.
 */
#include "engine/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/Crc32.h"
#include "engine/DurableFile.h"
#include "engine/Log.h"

// The file is text: a header line `longshot-prefs 1 <body bytes> <crc32 of the body, 8 lowercase
// hex digits>`, then one line per key in key order:
//   int "LevelsUnlocked" 21
//   float "zoomslider" 0.33
// Keys are quoted with \" \\ and \xHH (control bytes) escaped. Floats are written in the
// shortest form that reads back to the same single-precision value.

namespace engine {
namespace {

// The reader compares these words and the version exactly, so changing one makes files that carry
// the old one load as damaged.
constexpr std::string_view kMagic = "longshot-prefs";
constexpr int kVersion = 1;
constexpr std::string_view kIntType = "int";
constexpr std::string_view kFloatType = "float";
constexpr std::string_view kHexDigits = "0123456789abcdef";
// A header line is about 40 bytes; one much longer is not a header.
constexpr size_t kMaxHeaderBytes = 128;
// The game stores a few dozen keys; a body larger than this is refused before it is read.
constexpr uint64_t kMaxBodyBytes = 1 << 20;

using Value = std::variant<int, float>;
using Values = std::map<std::string, Value, std::less<>>;

// The suffix joins the full name, so "prefs.txt" gives "prefs.txt.bak" in the same folder, where a
// rename does not have to cross file systems.
std::filesystem::path WithSuffix(const std::filesystem::path& file, const char* suffix) {
    std::filesystem::path result = file;
    result += suffix;
    return result;
}

// Floats compare by their bits, so a NaN set again is no change and -0 differs from 0.
bool SameValue(const Value& a, const Value& b) {
    // An int 1 and a float 1 are different values. This test also makes the std::get calls on b
    // below valid, since both sides then hold the same type.
    if (a.index() != b.index()) {
        return false;
    }
    if (const int* number = std::get_if<int>(&a)) {
        return *number == std::get<int>(b);
    }
    return std::bit_cast<uint32_t>(std::get<float>(a)) ==
           std::bit_cast<uint32_t>(std::get<float>(b));
}

bool SameValues(const Values& a, const Values& b) {
    // Both maps iterate in key order, so equal maps match pair by pair. Passing both end iterators
    // makes maps of different sizes unequal instead of reading past the shorter one.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && SameValue(x.second, y.second);
    });
}

// ---- Writing

void AppendHex(std::string& out, uint32_t value, int digits) {
    // Starts at the highest digit and keeps leading zeros: 10 with 2 digits takes shift 4 for "0",
    // then shift 0 for "a". ParseHex depends on this fixed width.
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
        out += kHexDigits[(value >> shift) & 0xFu];
    }
}

void AppendQuoted(std::string& out, std::string_view key) {
    out += '"';
    // Unsigned, because a plain char may be negative for bytes from 0x80 up and would then pass
    // the c < 0x20 test; such bytes are written as they are.
    for (unsigned char c : key) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7F) {
            // A line feed in a key becomes the four characters \x0a, so a raw line feed in the
            // body can only end an entry. ParseBody relies on that when it splits lines.
            out += "\\x";
            AppendHex(out, c, 2);
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

template <class Number>
void AppendNumber(std::string& out, Number value) {
    // to_chars ignores the locale, so the decimal point is a dot on every machine. 64 bytes are
    // more than an int, a size or a shortest-form float takes.
    char buffer[64];
    std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string Serialize(const Values& values) {
    // The body is built first because the header carries its length and checksum. One entry, int
    // "LevelsUnlocked" 21, makes a body of 24 bytes with its line end, so the header begins
    // "longshot-prefs 1 24 ".
    std::string body;
    for (const auto& [key, value] : values) {
        body += std::holds_alternative<int>(value) ? kIntType : kFloatType;
        body += ' ';
        AppendQuoted(body, key);
        body += ' ';
        std::visit([&body](auto number) { AppendNumber(body, number); }, value);
        body += '\n';
    }
    std::string file(kMagic);
    file += ' ';
    AppendNumber(file, kVersion);
    file += ' ';
    AppendNumber(file, body.size());
    file += ' ';
    AppendHex(file, Crc32(body), 8);
    file += '\n';
    return file + body;
}

// ---- Reading

struct Parsed {
    std::optional<Values> values;  // empty when damaged
    std::string problem;           // what is wrong and where
};

Parsed Damaged(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

std::string AtLine(size_t line, std::string_view what) {
    return "line " + std::to_string(line) + ": " + std::string(what);
}

std::optional<uint64_t> ParseDecimal(std::string_view text) {
    // The digit test turns away signs and spaces, and the empty test is needed because all_of is
    // true for an empty text. Leading zeros are accepted.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    uint64_t number = 0;
    // A number too large for 64 bits comes back as an error code, so it yields nothing rather than
    // a wrapped value.
    std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), number);
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// Only lowercase digits, exactly as written, so that no flipped bit goes unnoticed.
std::optional<uint32_t> ParseHex(std::string_view text, size_t digits) {
    // The exact length also bounds the result: callers ask for 2 or 8 digits, and 8 just fill the
    // 32 bits.
    if (text.size() != digits) {
        return std::nullopt;
    }
    uint32_t number = 0;
    for (char c : text) {
        size_t digit = kHexDigits.find(c);
        if (digit == std::string_view::npos) {
            return std::nullopt;
        }
        // Each digit moves the earlier ones up by four bits: "1f" gives 1, then 16 + 15 = 31.
        number = number << 4 | static_cast<uint32_t>(digit);
    }
    return number;
}

// Splits at every single space, so two in a row give an empty part between them and a text without
// spaces gives one part. The result is never empty, which lets ParseHeader read its first part
// unchecked.
std::vector<std::string_view> SplitSpaces(std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t space = text.find(' ', start);
        // For the last part space is npos, and substr cuts the oversized count down to the end of
        // the text.
        parts.push_back(text.substr(start, space - start));
        if (space == std::string_view::npos) {
            return parts;
        }
        start = space + 1;
    }
}

// Reads a quoted key from the front of `text`, leaving `text` after the closing quote.
// Returns an error text when the key is malformed.
std::optional<std::string> TakeQuotedKey(std::string_view& text, std::string& key) {
    // The key is appended to, so the caller passes an empty one. When an error is returned, text
    // has not been moved, but key may hold the characters read up to that point.
    if (text.empty() || text.front() != '"') {
        return "expected a quoted key";
    }
    size_t i = 1;
    while (i < text.size() && text[i] != '"') {
        if (text[i] != '\\') {
            key += text[i++];
            continue;
        }
        // Escaped quotes and backslashes are taken as a pair, so the loop condition never sees an
        // escaped quote as the closing one.
        if (i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
            key += text[i + 1];
            i += 2;
            continue;
        }
        // After a backslash at the very end, substr starts at the end of the text and gives an
        // empty view, which fails here as a bad escape.
        if (text.substr(i + 1, 1) != "x") {
            return "bad escape in key";
        }
        // Fewer than two characters left make a shorter view, which ParseHex refuses by its
        // length.
        std::optional<uint32_t> byte = ParseHex(text.substr(i + 2, 2), 2);
        if (!byte) {
            return "bad escape in key";
        }
        key += static_cast<char>(*byte);
        // Backslash, x and two digits: four characters in the text for one byte in the key.
        i += 4;
    }
    if (i >= text.size()) {
        return "unterminated key";
    }
    text.remove_prefix(i + 1);
    return std::nullopt;
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number number{};
    std::from_chars_result result = std::from_chars(text.data(), text.data() + text.size(), number);
    // The number must use up the whole text, so "21x" and "21 " are refused, as is a value outside
    // the type's range.
    if (result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

// One body line: `<type> "<key>" <value>`. Returns an error text when it is malformed.
std::optional<std::string> ParseEntry(std::string_view line, Values& values) {
    size_t space = line.find(' ');
    // Without a space this takes the whole line, so an unknown word is reported as a bad type
    // before the missing key is noticed.
    std::string_view type = line.substr(0, space);
    if (type != kIntType && type != kFloatType) {
        return "unknown value type";
    }
    if (space == std::string_view::npos) {
        return "expected a key after the type";
    }
    line.remove_prefix(space + 1);
    std::string key;
    if (std::optional<std::string> problem = TakeQuotedKey(line, key)) {
        return problem;
    }
    if (line.empty() || line.front() != ' ') {
        return "expected a value after the key";
    }
    line.remove_prefix(1);
    Value value;
    if (type == kIntType) {
        std::optional<int> number = ParseNumber<int>(line);
        if (!number) {
            return "value is not an integer in range";
        }
        value = *number;
    } else {
        std::optional<float> number = ParseNumber<float>(line);
        if (!number) {
            return "value is not a float";
        }
        value = *number;
    }
    // emplace leaves an existing entry alone, so a repeated key is an error even if both lines
    // agree. Serialize cannot produce one, since it walks a map.
    if (!values.emplace(std::move(key), value).second) {
        return "key given twice";
    }
    return std::nullopt;
}

// An empty body is good and gives an empty map, which differs from the missing map of a damaged
// file. One bad line discards the entries read before it.
Parsed ParseBody(std::string_view body) {
    Values values;
    size_t lineNumber = 2;  // the header is line 1
    while (!body.empty()) {
        size_t end = body.find('\n');
        if (end == std::string_view::npos) {
            return Damaged(AtLine(lineNumber, "no line end"));
        }
        if (std::optional<std::string> problem = ParseEntry(body.substr(0, end), values)) {
            return Damaged(AtLine(lineNumber, *problem));
        }
        body.remove_prefix(end + 1);
        ++lineNumber;
    }
    return {std::move(values), {}};
}

struct Header {
    uint64_t length = 0;  // body bytes
    uint32_t checksum = 0;
    std::string problem;  // empty when the header is good
};

// The first line, without its line end.
Header ParseHeader(std::string_view line) {
    std::vector<std::string_view> header = SplitSpaces(line);
    // The order of tests matters: the size is checked before header[1] is read, and a bad version
    // word counts as no header at all.
    if (header[0] != kMagic || header.size() < 2 || !ParseDecimal(header[1])) {
        return {0, 0, "line 1: not a preferences header"};
    }
    uint64_t version = *ParseDecimal(header[1]);
    // Checked before the other fields, so a file of another version is named as such even if the
    // rest of its header has a different shape.
    if (version != kVersion) {
        return {0, 0,
                "unsupported version " + std::to_string(version) + " (this game reads version " +
                    std::to_string(kVersion) + ")"};
    }
    if (header.size() != 4 || !ParseDecimal(header[2]) || !ParseHex(header[3], 8)) {
        return {0, 0, "line 1: malformed header"};
    }
    const uint64_t length = *ParseDecimal(header[2]);
    // ReadBounded sizes its read from this length, so the limit has to hold before the length is
    // passed on.
    if (length > kMaxBodyBytes) {
        return {0, 0,
                "line 1: the header gives a body of " + std::to_string(length) +
                    " bytes, more than the " + std::to_string(kMaxBodyBytes) + " allowed"};
    }
    return {length, *ParseHex(header[3], 8), {}};
}

Parsed Parse(std::string_view contents) {
    if (contents.empty()) {
        return Damaged("empty file");
    }
    size_t headerEnd = contents.find('\n');
    if (headerEnd == std::string_view::npos) {
        return Damaged("line 1: no complete header line");
    }
    const Header header = ParseHeader(contents.substr(0, headerEnd));
    if (!header.problem.empty()) {
        return Damaged(header.problem);
    }
    const uint64_t length = header.length;
    const uint32_t checksum = header.checksum;
    std::string_view body = contents.substr(headerEnd + 1);
    // Compared before the checksum so that a cut-off or extended file gets a message about its
    // length instead of a bare mismatch.
    if (body.size() != length) {
        return Damaged(
            body.size() < length
                ? "body is " + std::to_string(body.size()) + " bytes, the header gives " +
                      std::to_string(length) + " (truncated)"
                : "body is longer than the " + std::to_string(length) + " bytes the header gives");
    }
    uint32_t actual = Crc32(body);
    if (actual != checksum) {
        std::string problem = "body checksum mismatch (header ";
        AppendHex(problem, checksum, 8);
        problem += ", body ";
        AppendHex(problem, actual, 8);
        return Damaged(problem + ")");
    }
    // Reached only when length and checksum agree, so an error from here means the body was
    // written in a form this reader does not accept.
    return ParseBody(body);
}

// ---- Files

enum class LoadStatus { Missing, Good, Damaged };

struct Loaded {
    LoadStatus status = LoadStatus::Missing;
    Values values;
    std::string problem;
};

// What is at a path: nothing, a regular file, or something the store must not touch.
enum class PathKind { Absent, File, Other };

// stat follows symbolic links, so a link counts as what it points to. When stat fails for a reason
// other than absence, the result is Other and what stays empty, which callers word as "out of
// reach".
PathKind KindOf(const std::filesystem::path& file, std::string* what = nullptr) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return errno == ENOENT ? PathKind::Absent : PathKind::Other;
    }
    if (S_ISREG(status.st_mode)) {
        return PathKind::File;
    }
    if (what) {
        *what = S_ISDIR(status.st_mode)                              ? "a folder"
                : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                : S_ISFIFO(status.st_mode)                           ? "a pipe"
                                                                     : "a special file";
    }
    return PathKind::Other;
}

// Appends up to `wanted` more bytes; false with `problem` set on a read error.
bool ReadUpTo(int fd, size_t wanted, std::string& contents, std::string& problem) {
    char buffer[4096];
    while (wanted > 0) {
        const ssize_t count = ::read(fd, buffer, std::min(wanted, sizeof buffer));
        // A signal interrupted the read before any byte arrived; the same read is tried again.
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            problem = std::string("cannot read: ") + std::strerror(errno);
            return false;
        }
        // The end of the file is no error here. The caller sees it from contents having grown by
        // less than it asked for.
        if (count == 0) {
            return true;
        }
        contents.append(buffer, static_cast<size_t>(count));
        wanted -= static_cast<size_t>(count);
    }
    return true;
}

// Reads the header line, then no more than the body it announces and one byte past it, so a
// huge or endless file costs no more than a good one.
bool ReadBounded(int fd, std::string& contents, std::string& problem) {
    // The first pass usually brings in the start of the body along with the header, up to 128
    // bytes in all. If those hold no line end, the loop stops and Parse reports an incomplete
    // header.
    size_t headerEnd = std::string::npos;
    while (headerEnd == std::string::npos && contents.size() < kMaxHeaderBytes) {
        const size_t before = contents.size();
        if (!ReadUpTo(fd, kMaxHeaderBytes - before, contents, problem)) {
            return false;
        }
        if (contents.size() == before) {
            return true;  // the end of the file: Parse says what is missing
        }
        headerEnd = contents.find('\n');
    }
    if (headerEnd == std::string::npos) {
        return true;
    }
    const Header header = ParseHeader(std::string_view(contents).substr(0, headerEnd));
    if (!header.problem.empty()) {
        // Keeps just the header line. Parse runs ParseHeader on it again and so reports the same
        // problem.
        contents.resize(headerEnd + 1);
        return true;
    }
    // With a 28-character header, its line end and a 24-byte body, this is 28 + 1 + 24 + 1 = 54.
    // The last byte is present only if the file is too long, which Parse then detects by the
    // body's size.
    const size_t wantedTotal = headerEnd + 1 + static_cast<size_t>(header.length) + 1;
    // The first read can already have passed the wanted total when the body is short.
    if (contents.size() > wantedTotal) {
        contents.resize(wantedTotal);
        return true;
    }
    return ReadUpTo(fd, wantedTotal - contents.size(), contents, problem);
}

Loaded LoadFile(const std::filesystem::path& file) {
    // O_NONBLOCK: a pipe at the path must not hold the game up; it is refused below.
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is an ordinary result with status Missing; other failures to open count
        // as Damaged, so Load reports them.
        if (errno == ENOENT) {
            return {};
        }
        const char* reason = std::strerror(errno);
        return {LoadStatus::Damaged, {}, std::string("cannot open: ") + reason};
    }
    struct stat status {};
    // Asks about the opened descriptor, not the path, so the answer holds for the very file that
    // is read next.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return {LoadStatus::Damaged, {}, "not a regular file"};
    }
    std::string contents;
    std::string problem;
    const bool read = ReadBounded(fd, contents, problem);
    ::close(fd);
    if (!read) {
        return {LoadStatus::Damaged, {}, problem};
    }
    Parsed parsed = Parse(contents);
    if (!parsed.values) {
        return {LoadStatus::Damaged, {}, parsed.problem};
    }
    return {LoadStatus::Good, std::move(*parsed.values), {}};
}

// A missing source is fine: there is nothing to keep.
std::optional<std::string> MoveAside(const std::filesystem::path& from,
                                     const std::filesystem::path& to) {
    // rename replaces an existing file at the target, so the earlier .bak or .damaged copy is lost
    // at this point.
    if (::rename(from.c_str(), to.c_str()) != 0 && errno != ENOENT) {
        // Fetched before the message is built, because the string work could change errno.
        const char* reason = std::strerror(errno);
        return "cannot move " + from.string() + " to " + to.string() + ": " + reason;
    }
    return std::nullopt;
}

}  // namespace

// ---- PreferenceStore

PreferenceStore::PreferenceStore(std::filesystem::path file) : path_(std::move(file)) {
    // Starts as an empty map rather than no value: a store with nothing in it counts as already
    // saved.
    committed_.emplace();
    // No path means a store that lives in memory only; Write then succeeds without touching a
    // file.
    if (path_.empty()) {
        return;
    }
    std::string what;
    if (KindOf(path_, &what) == PathKind::Other) {
        refusal_ = path_.string() + " is " + (what.empty() ? "out of reach" : what) +
                   ", not a preferences file; it is left as it is";
        Log::Error("Preferences: ", refusal_, "; values stay in memory");
        // Clearing the path turns this into a memory-only store, so later commits leave whatever
        // is at that path alone. The refusal text is built first because it needs the path.
        path_.clear();
        return;
    }
    Load();
}

// Takes the main file if it is good, else the backup, else starts empty. fileState_ describes the
// main file alone, even when the values came from the backup.
void PreferenceStore::Load() {
    Loaded main = LoadFile(path_);
    if (main.status == LoadStatus::Good) {
        values_ = std::move(main.values);
        committed_ = values_;
        fileState_ = FileState::Good;
        return;
    }
    // Absent lets the next save skip the set-aside step, so a good backup is not disturbed.
    // Damaged sends the main file to .damaged instead, which also spares the backup.
    fileState_ = main.status == LoadStatus::Damaged ? FileState::Damaged : FileState::Absent;
    std::filesystem::path backupPath = WithSuffix(path_, ".bak");
    Loaded backup = LoadFile(backupPath);
    if (backup.status == LoadStatus::Good) {
        values_ = std::move(backup.values);
    }
    if (main.status == LoadStatus::Missing && backup.status == LoadStatus::Missing) {
        return;  // a fresh installation: the empty store matches the absent file
    }
    // With no committed contents InSync is false, so the next Commit rewrites the main file even
    // if no value has changed since loading.
    committed_.reset();

    std::string outcome = backup.status == LoadStatus::Good
                              ? "; loaded the backup " + backupPath.string()
                              : "; starting with no saved values";
    if (main.status == LoadStatus::Missing) {
        if (backup.status == LoadStatus::Good) {
            Log::Info("Preferences file ", path_.string(), " is missing", outcome);
        } else {
            Log::Warning("Preferences backup ", backupPath.string(), " is damaged (",
                         backup.problem, ") and ", path_.string(), " is missing", outcome);
        }
    } else if (backup.status == LoadStatus::Damaged) {
        Log::Warning("Preferences file ", path_.string(), " is damaged (", main.problem,
                     ") and so is its backup ", backupPath.string(), " (", backup.problem, ")",
                     outcome);
    } else {
        Log::Warning("Preferences file ", path_.string(), " is damaged (", main.problem, ")",
                     backup.status == LoadStatus::Missing ? "; no backup" : "", outcome);
    }
}

int PreferenceStore::GetInt(std::string_view key, int def) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return def;
    }
    // A key stored as a float is not converted; the caller gets the default, as for an absent key.
    // GetFloat treats a stored int the same way.
    const int* number = std::get_if<int>(&found->second);
    return number ? *number : def;
}

float PreferenceStore::GetFloat(std::string_view key, float def) const {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return def;
    }
    const float* number = std::get_if<float>(&found->second);
    return number ? *number : def;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    Set(key, value);
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    Set(key, value);
}

void PreferenceStore::Set(std::string_view key, Value value) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        values_.emplace(std::string(key), value);
    } else if (!SameValue(found->second, value)) {
        found->second = value;
    } else {
        return;
    }
    changedSinceAttempt_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    auto found = values_.find(key);
    if (found == values_.end()) {
        return;
    }
    values_.erase(found);
    changedSinceAttempt_ = true;
}

void PreferenceStore::DeleteAll() {
    // Deleting from an empty store is no change, so it must not raise the flag.
    if (values_.empty()) {
        return;
    }
    values_.clear();
    changedSinceAttempt_ = true;
}

// True only when this call saved something. The flag covers changes since the last attempt, so
// after a failed write further calls do nothing until a value changes, which keeps a lasting disk
// error from being logged on each call.
bool PreferenceStore::CommitIfChanged() {
    if (!changedSinceAttempt_) {
        return false;
    }
    changedSinceAttempt_ = false;
    // A value changed from 1 to 2 and back to 1 raises the flag, yet InSync finds the saved
    // contents equal and no write follows.
    return !InSync() && Write();
}

// Ignores the flag and compares contents, so unlike CommitIfChanged it tries again after a failed
// write.
void PreferenceStore::Commit() {
    changedSinceAttempt_ = false;
    if (!InSync()) {
        Write();
    }
}

// False whenever committed_ is empty, which stands for "what the file holds is not known to
// match".
bool PreferenceStore::InSync() const {
    return committed_ && SameValues(values_, *committed_);
}

bool PreferenceStore::Write() {
    if (!path_.empty() && !WriteFile(Serialize(values_))) {
        return false;
    }
    // Updated only after success, so a failed write cannot make the values look saved. A
    // memory-only store comes here too and also counts a commit.
    committed_ = values_;
    ++commits_;
    return true;
}

bool PreferenceStore::WriteFile(const std::string& contents) {
    std::filesystem::path temporary = WithSuffix(path_, ".tmp");
    std::string what;
    std::optional<std::string> problem;
    // The path is looked at again on each save, since a folder or device may have taken its place
    // after loading.
    if (KindOf(path_, &what) == PathKind::Other) {
        problem = path_.string() + " is now " + (what.empty() ? "out of reach" : what) +
                  ", not a preferences file";
    } else {
        // The new contents must be complete on disk before the old file is moved, or a crash could
        // leave neither.
        problem = WriteDurably(temporary, contents);
    }
    // Skipped when there is no old file, and also after an earlier attempt moved it away but
    // failed at the final rename.
    if (!problem && fileState_ != FileState::Absent) {
        problem = SetOldFileAside();
    }
    // rename swaps the name in one step, so a reader finds either the old file or the whole new
    // one, never a partly written one.
    if (!problem && ::rename(temporary.c_str(), path_.c_str()) != 0) {
        const char* reason = std::strerror(errno);
        problem = "cannot rename " + temporary.string() + " to " + path_.string() + ": " + reason;
    }
    if (problem) {
        ::unlink(temporary.c_str());
        Log::Error("Preferences not saved, values kept in memory: ", *problem);
        return false;
    }
    // Set before the directory is synced: the new file is in place by now, even if the sync fails
    // and the call returns false.
    fileState_ = FileState::Good;
    // The rename is an entry in the folder, and a power cut could undo it until the folder itself
    // is synced.
    problem = SyncDirectory(path_);
    if (problem) {
        Log::Error("Preferences saved but maybe not durable: ", *problem);
        return false;
    }
    return true;
}

// Only a file known to be good may replace the backup, and only when it still reads as good;
// a damaged one is kept apart. A backup that cannot be replaced (a folder at its name) is
// reported once; the file is then saved without one.
std::optional<std::string> PreferenceStore::SetOldFileAside() {
    // The file is read again because it may have changed since it was loaded. Moving a damaged one
    // to .bak would destroy the last good copy.
    if (fileState_ == FileState::Good && LoadFile(path_).status != LoadStatus::Good) {
        Log::Warning("Preferences file ", path_.string(),
                     " was damaged after it was loaded; it is set aside and the backup kept");
        fileState_ = FileState::Damaged;
    }
    const bool good = fileState_ == FileState::Good;
    const std::filesystem::path aside = WithSuffix(path_, good ? ".bak" : ".damaged");
    std::optional<std::string> problem;
    // A blocked name leaves problem empty and the old file where it is; the rename in WriteFile
    // then replaces it directly.
    if (KindOf(aside) == PathKind::Other) {
        if (!backupBlockedReported_) {
            Log::Error("Preferences: ", aside.string(),
                       " is not a regular file, so no backup is kept; saving goes on");
            backupBlockedReported_ = true;
        }
    } else {
        problem = MoveAside(path_, aside);
    }
    if (!problem) {
        // The main file now counts as gone. If the final rename fails, the next attempt will not
        // move anything aside, and the emptied committed_ keeps InSync false even if the values
        // return to the old ones.
        fileState_ = FileState::Absent;
        committed_.reset();
    }
    return problem;
}

// ---- Preferences

namespace {

// Until Open is called this is a default-made store; it is built on first use and later replaced
// in place, so references from Store stay valid but show the new store's values.
PreferenceStore& Current() {
    static PreferenceStore store;
    return store;
}

}  // namespace

bool Preferences::Open(std::filesystem::path file, std::string& error) {
    // Writes the old store's pending values before the assignment below discards them.
    Current().Commit();
    Current() = PreferenceStore(std::move(file));
    // Only a refused path makes Open fail. A missing or damaged file still opens, with values from
    // the backup or none, and is reported through the log alone.
    error = Current().refusal();
    return error.empty();
}

PreferenceStore& Preferences::Store() {
    return Current();
}

}  // namespace engine
