#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/Scene.h"

namespace engine {

// Everything a scene's objects hold: for each object in creation order its path, on/off state,
// layer, tag, local pose, and every declared field of every component. Two runs of the same
// scenario with the same seed give the same snapshot; a difference points at the field that
// drifted.
nlohmann::json SceneSnapshot(const Scene& scene);

// A short fingerprint of the snapshot (64-bit FNV-1a of its text).
uint64_t SceneStateHash(const Scene& scene);

}  // namespace engine
