#include "app/content/GeneratedContent.h"

#include "engine/AssetRef.h"
#include "engine/Log.h"

namespace app {

void RegisterGeneratedContent() {
    const auto textures = GeneratedTextures();
    for (const auto& [path, make] : textures) {
        engine::AssetCache::RegisterMaker<engine::Texture2D>(path, [path, make] {
            std::shared_ptr<engine::Texture2D> texture = make(path);
            texture->SetPixelSource([path, make] { return make(path)->pixels(); });
            return texture;
        });
    }
    const auto sounds = GeneratedSounds();
    for (const auto& [path, make] : sounds) {
        engine::AssetCache::RegisterMaker<engine::AudioClip>(path,
                                                             [path, make] { return make(path); });
    }
    engine::Log::Info("Generated content: ", textures.size(), " textures, ", sounds.size(),
                      " sounds");
}

}  // namespace app
