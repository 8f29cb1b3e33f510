#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector3.h"

namespace engine {

// Triangles a mesh collider collides with: vertices in the object's local space and three
// indices per triangle. Made in code (procedural level geometry) and shared by colliders; code
// that registers one with AssetCache under a path lets cloned colliders share it too.
struct TriangleMesh {
    std::vector<Vector3> vertices;  // m, object space
    std::vector<int> indices;       // three per triangle, each into `vertices`

    int triangleCount() const { return static_cast<int>(indices.size() / 3); }
    // Why these triangles cannot be collided with ("index 7 is out of range"), or empty.
    std::string Problem() const;

    // Asset hook: meshes are made in code, there is no mesh file format yet.
    static std::shared_ptr<TriangleMesh> LoadAsset(std::string_view path, std::string& error);
};

}  // namespace engine
