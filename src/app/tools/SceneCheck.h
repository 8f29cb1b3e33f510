#pragma once

#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <string>

#include "app/Game.h"
#include "app/content/GeneratedContent.h"
#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SceneLoader.h"

namespace scenejson {

// Loads each scene a generator wrote through the game's own scene loader, with every component
// type and generated picture and sound registered as the game has them. Every field of every
// component it emitted (and of the templates and clips they name) is read as the game reads it,
// so a misspelt field or a bad reference ends the tool here, naming the file and its place.
inline void CheckScenes(const std::filesystem::path& assets,
                        std::initializer_list<const char*> sceneFiles, const char* tool) {
    engine::Engine engine;
    engine::SetAssetRoot(assets);
    app::RegisterAllComponents(engine::ComponentRegistry::Instance());
    app::RegisterGeneratedContent();
    for (const char* sceneFile : sceneFiles) {
        engine::Scene scene(sceneFile, -1);
        std::string error;
        if (!engine::LoadSceneFile(scene, assets / sceneFile, error)) {
            std::cerr << tool << ": the game refuses what was written: " << error << "\n";
            std::exit(1);
        }
    }
    engine::SetAssetRoot({});
}

}  // namespace scenejson
