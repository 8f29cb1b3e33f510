#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

// A small settings file of its own: one JSON object with a whole-number "version" beside the
// values, {"version": 1, "invertY": true}. What the values mean is the owner's business; this
// keeps the file whole and honest.
//
// A damaged file (no JSON, a key given twice, no object, no usable version, or a value its
// owner refuses through MarkDamaged) reads as no values, with one log line naming the file and
// the place. It is never written over before a copy of it stands beside it as `<file>.bad`.
// A file of a newer version keeps that version and every key, also the ones this build does
// not know, when it is written again. Writes go through ReplaceFileDurably (temporary file,
// fsync, rename) and only when the values differ from what the file holds.
//
// An empty path keeps everything in memory: writes go nowhere but are counted the same.
class VersionedJsonFile {
public:
    // `version`: the version this build writes, >= 1.
    VersionedJsonFile(std::filesystem::path file, int version);

    // Reads the file once: its values without "version" (an empty object when the file is
    // absent or damaged).
    nlohmann::json Load();
    // The owner found a value it cannot use at `place` ("invertY: expected true or false,
    // found 3"): the whole file reads as damaged, as if Load had refused it.
    void MarkDamaged(const std::string& place);
    // Writes `values` over the loaded ones (unknown keys stay) when that changes the file.
    // True when it wrote. A failed write logs one line and is tried again at the next Save.
    bool Save(const nlohmann::json& values);

    const std::filesystem::path& file() const { return file_; }
    bool damaged() const { return damaged_; }
    int writeCount() const { return writes_; }

private:
    void Refuse(const std::string& place);
    bool SetDamagedFileAside();

    std::filesystem::path file_;
    int version_;
    // What the file holds, as last loaded or written; null when it is absent or damaged.
    nlohmann::json onDisk_;
    nlohmann::json kept_ = nlohmann::json::object();  // the values and version to write over
    bool damaged_ = false;
    bool setAside_ = false;  // the damaged file's copy stands as `<file>.bad`
    int writes_ = 0;
};

}  // namespace engine
