#include "app/content/GeneratedContent.h"

#include "engine/AssetRef.h"
#include "engine/Log.h"

namespace app {

void RegisterGeneratedContent() {
    const auto textures = MakeGeneratedTextures();
    for (const auto& [path, texture] : textures) {
        engine::AssetCache::Register(path, texture);
    }
    const auto sounds = MakeGeneratedSounds();
    for (const auto& [path, clip] : sounds) {
        engine::AssetCache::Register(path, clip);
    }
    engine::Log::Info("Generated content: ", textures.size(), " textures, ", sounds.size(),
                      " sounds");
}

}  // namespace app
