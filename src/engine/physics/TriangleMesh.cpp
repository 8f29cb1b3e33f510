/*
 * Checks a triangle list for faults that would make it unusable for collision, and answers asset
 * loads by path with an error.
 */
#include "engine/physics/TriangleMesh.h"

#include <cmath>

namespace engine {

// Stops at the first fault, so later ones show up once it is mended. Vertices that no triangle
// uses are checked too.
std::string TriangleMesh::Problem() const {
    if (indices.empty() || indices.size() % 3 != 0) {
        return "needs three indices per triangle and at least one triangle, has " +
               std::to_string(indices.size()) + " indices";
    }
    for (size_t i = 0; i < indices.size(); ++i) {
        // With 4 vertices, indices 0 to 3 pass, while -1 and 4 are refused.
        if (indices[i] < 0 || static_cast<size_t>(indices[i]) >= vertices.size()) {
            return "index " + std::to_string(i) + " (" + std::to_string(indices[i]) +
                   ") is out of range of " + std::to_string(vertices.size()) + " vertices";
        }
    }
    for (size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 v = vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return "vertex " + std::to_string(i) + " is not a number";
        }
    }
    return {};
}

std::shared_ptr<TriangleMesh> TriangleMesh::LoadAsset(std::string_view path, std::string& error) {
    error = "no collision mesh is registered under \"" + std::string(path) +
            "\" (collision meshes are made in code)";
    return nullptr;
}

}  // namespace engine
