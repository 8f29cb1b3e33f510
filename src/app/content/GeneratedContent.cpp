/*
 * Gives the asset cache a closure for each generated texture and sound, keyed by path.
 */
#include "app/content/GeneratedContent.h"

#include "engine/AssetRef.h"
#include "engine/Log.h"

namespace app {

void RegisterGeneratedContent() {
    const auto textures = GeneratedTextures();
    for (const GeneratedMaker<engine::Texture2D>& maker : textures) {
        // Captures maker by copy, because the list it comes from is local and ends with this
        // function.
        engine::AssetCache::RegisterMaker<engine::Texture2D>(maker.path, [maker] {
            std::shared_ptr<engine::Texture2D> texture = maker.make(maker.path);
            // Runs the maker afresh for a temporary texture, whose pixels refill this one.
            texture->SetPixelSource([maker] { return maker.make(maker.path)->pixels(); });
            return texture;
        });
    }
    const auto sounds = GeneratedSounds();
    for (const GeneratedMaker<engine::AudioClip>& maker : sounds) {
        engine::AssetCache::RegisterMaker<engine::AudioClip>(
            maker.path, [maker] { return maker.make(maker.path); });
    }
    engine::Log::Info("Generated content: ", textures.size(), " textures, ", sounds.size(),
                      " sounds");
}

}  // namespace app
