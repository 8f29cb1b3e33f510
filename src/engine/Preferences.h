#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// Integer and float values under string keys, kept in memory and committed to one file.
//
// A key holds one type, the type of its last write. Reading a key as the other type reads the
// default, as for an absent key. Keys may hold any bytes.
//
// Loading takes the file, else its backup `<file>.bak`, else nothing. A damaged file is
// reported in one log line naming it and what is wrong, and the backup is used; a damaged file
// is set aside as `<file>.damaged` at the next commit instead of being overwritten.
//
// A commit writes the whole store to `<file>.tmp`, fsyncs it, moves the current file to the
// backup when that file is known good (it loaded fine or this store wrote it), renames the
// temporary file over the file and fsyncs the directory. A process killed at any moment leaves
// the last committed values or the ones being committed. A failed write logs one line and
// keeps the values in memory and the old files as they were.
//
// Only a regular file or an absent path is taken: anything else at the path (a folder, a
// device, a pipe) is refused, left as it is, and the store keeps its values in memory, with
// refusal() saying why. The store renames only files it made or loaded as its own. Before the
// file becomes the backup it is read again, and one damaged since it was loaded is set aside
// instead. A folder in the backup's place is reported once and the file is saved without a
// backup.
//
// An empty path keeps the store in memory: commits write nowhere but otherwise behave (and
// count) the same, so frame logic can be tested without files.
class PreferenceStore {
public:
    explicit PreferenceStore(std::filesystem::path file = {});
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;
    PreferenceStore(PreferenceStore&&) = default;
    PreferenceStore& operator=(PreferenceStore&&) = default;

    // Reads: visible at once after any write.
    int GetInt(std::string_view key, int def = 0) const;
    float GetFloat(std::string_view key, float def = 0.0f) const;
    bool HasKey(std::string_view key) const;

    // Writes: setting a key to the value and type it already holds is no change.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    // For tools; the game never deletes.
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Called by the engine loop at the end of every frame: writes only when a value was set
    // since the last call and the values differ from the committed ones. Returns whether it
    // wrote. After a failed write it tries again at the next change, not every frame.
    bool CommitIfChanged();
    // Called on quit and on going to the background: writes whenever the values differ from
    // the committed ones, also right after a failed write.
    void Commit();

    // Why the path was refused ("prefs.txt is a folder, not a preferences file"); empty when
    // it was taken.
    const std::string& refusal() const { return refusal_; }

    // Successful commits since this store was made.
    int commitCount() const { return commits_; }
    const std::filesystem::path& file() const { return path_; }

private:
    using Value = std::variant<int, float>;
    using Values = std::map<std::string, Value, std::less<>>;
    enum class FileState { Absent, Good, Damaged };

    void Set(std::string_view key, Value value);
    void Load();
    bool InSync() const;
    bool Write();
    bool WriteFile(const std::string& contents);
    std::optional<std::string> SetOldFileAside();

    std::filesystem::path path_;  // empty: in memory only
    Values values_;
    // What the file on disk holds; empty when the file does not hold the loaded values (it is
    // damaged or missing and they came from the backup).
    std::optional<Values> committed_;
    FileState fileState_ = FileState::Absent;
    bool changedSinceAttempt_ = false;
    bool backupBlockedReported_ = false;
    int commits_ = 0;
    std::string refusal_;
};

// The store the game calls: Preferences::GetInt("Score", 0). Before Open it holds an
// in-memory store.
class Preferences {
public:
    // Called by the app at start: commits what the current store still holds, then loads the
    // file (an empty path keeps the store in memory). False, with `error` saying why, when the
    // path is refused; the store then keeps its values in memory.
    static bool Open(std::filesystem::path file, std::string& error);
    static PreferenceStore& Store();

    static int GetInt(std::string_view key, int def = 0) { return Store().GetInt(key, def); }
    static float GetFloat(std::string_view key, float def = 0.0f) {
        return Store().GetFloat(key, def);
    }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void SetInt(std::string_view key, int value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static bool CommitIfChanged() { return Store().CommitIfChanged(); }
    static void Commit() { Store().Commit(); }
};

}  // namespace engine
