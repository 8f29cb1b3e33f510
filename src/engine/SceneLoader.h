#pragma once

#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace engine {

// Builds a scene file into a fresh scene:
//   {"objects": [ObjectDescription, ...], "templates": [ObjectDescription, ...]}
// An ObjectDescription holds "name" (required), "id" (unique in its file), "tag", "layer" (0..31),
// "active", local "position", "rotation" (Euler degrees) and "scale", "components" ({"type":
// "FPSController", "enabled": true, "<designer field>": value, ...}) and "children"; or
// "instance": "SniperPost", which builds the template's tree in its place, taking the description's
// name, tag, layer, active and transform over the template's and appending its components and
// children. Templates come from the file's own "templates", else from
// assets/templates/NAME.json (read once per load); they live in the scene's template pool.
// Every object is built held back, and references are resolved once all objects exist, so they
// may point forwards. Nothing is released here: the engine does that once the load succeeded.
// A bad file is refused whole: false, with `error` naming the file, the place in it and what
// was expected and found; the scene then holds a partial build that the caller discards.
bool LoadSceneFile(Scene& scene, const std::filesystem::path& file, std::string& error);

// An entry of the scene list built from a scene file. A relative `file` is taken under the
// assets folder at load time ("scenes/GamePlay.json").
SceneSource JsonScene(std::string name, int buildIndex, std::filesystem::path file);

}  // namespace engine
