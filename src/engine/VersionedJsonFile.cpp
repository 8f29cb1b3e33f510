/*
 * Loads a JSON settings object, hands out its values without the version, and later merges new
 * values over what was loaded. Two documents carry the state between calls: onDisk_ is what the
 * file is known to hold and decides whether a write is needed, while kept_ is the base that new
 * values are laid over. Load has to run before Save, or keys already in the file are not carried
 * into the next write.
 */
#include "engine/VersionedJsonFile.h"

#include <system_error>

#include "engine/DurableFile.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr const char* kVersionKey = "version";

}  // namespace

VersionedJsonFile::VersionedJsonFile(std::filesystem::path file, int version)
    : file_(std::move(file)), version_(version) {}

nlohmann::json VersionedJsonFile::Load() {
    kept_ = nlohmann::json{{kVersionKey, version_}};
    onDisk_ = nullptr;
    std::error_code missing;
    if (file_.empty() || !std::filesystem::exists(file_, missing)) {
        return nlohmann::json::object();
    }
    nlohmann::json document;
    std::string problem;
    if (!ReadJsonDocument(file_, document, problem)) {
        Refuse(problem);
        return nlohmann::json::object();
    }
    if (!document.is_object()) {
        Refuse("expected an object of settings, found " + std::string(document.type_name()));
        return nlohmann::json::object();
    }
    const auto version = document.find(kVersionKey);
    if (version == document.end() || !version->is_number_integer() ||
        version->get<long long>() < 1) {
        Refuse("\"version\": expected a whole number from 1, found " +
               (version == document.end() ? std::string("nothing") : version->dump()));
        return nlohmann::json::object();
    }
    onDisk_ = document;
    kept_ = document;
    // With version_ 3, a file at 1 gets 3 in kept_ while onDisk_ still says 1, so the next Save
    // writes even if no value changed. A file at 5 stays at 5.
    if (version->get<long long>() < version_) {
        kept_[kVersionKey] = version_;  // an older file is written in this build's form
    }
    document.erase(kVersionKey);
    return document;
}

void VersionedJsonFile::MarkDamaged(const std::string& place) {
    Refuse(place);
}

void VersionedJsonFile::Refuse(const std::string& place) {
    damaged_ = true;
    // A null onDisk_ equals no object, so the next Save writes even when the values are plain
    // defaults.
    onDisk_ = nullptr;
    kept_ = nlohmann::json{{kVersionKey, version_}};
    Log::Warning("Settings file ", file_.string(), " is damaged (", place,
                 "); read as defaults, kept as ", file_.string(), ".bad before it is written");
}

bool VersionedJsonFile::Save(const nlohmann::json& values) {
    nlohmann::json document = kept_;
    document.update(values, /*merge_objects=*/true);  // keys inside objects are kept too
    if (document == onDisk_) {
        return false;
    }
    if (!file_.empty()) {
        // The copy is made once: a second one would replace the damaged content in the .bad file
        // with the newly written settings.
        if (damaged_ && !setAside_ && !SetDamagedFileAside()) {
            return false;
        }
        if (std::optional<std::string> problem = ReplaceFileDurably(file_, document.dump(2))) {
            Log::Error("Settings not saved, kept in memory: ", *problem);
            return false;
        }
    }
    // Both documents change only after the write succeeded, so after a failure the comparison
    // above still differs and the next Save tries again.
    kept_ = document;
    onDisk_ = std::move(document);
    ++writes_;
    return true;
}

// The damaged file is copied, not moved: until the new file stands, the old one stays too.
bool VersionedJsonFile::SetDamagedFileAside() {
    std::filesystem::path aside = file_;
    aside += ".bad";
    std::error_code failure;
    if (!std::filesystem::exists(file_, failure)) {
        setAside_ = true;  // gone since it was read: nothing left to keep
        return true;
    }
    std::filesystem::copy_file(file_, aside, std::filesystem::copy_options::overwrite_existing,
                               failure);
    if (failure) {
        Log::Error("Settings not saved: cannot keep the damaged ", file_.string(), " as ",
                   aside.string(), ": ", failure.message());
        return false;
    }
    setAside_ = true;
    return true;
}

}  // namespace engine
