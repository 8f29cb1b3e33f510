// Preference files: any bytes load as values or as "damaged", and the next commit never
// loses a good backup; never a crash.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "FuzzFiles.h"
#include "engine/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = WriteFuzzFile("prefs/store", data, size);
    std::filesystem::remove(file.string() + ".bak");
    std::filesystem::remove(file.string() + ".damaged");
    {
        engine::PreferenceStore store(file);
        store.SetInt("LevelsUnlocked", store.GetInt("LevelsUnlocked", 1) + 1);
        store.Commit();
    }
    engine::PreferenceStore reloaded(file);
    if (!reloaded.HasKey("LevelsUnlocked")) {
        std::abort();  // a commit that reports nothing wrong must read back
    }
    ForgetLog();
    return 0;
}
