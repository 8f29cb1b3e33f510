#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine {

// An axis-aligned box in the space of whatever it bounds, metres.
struct MeshBounds {
    Vector3 min;
    Vector3 max;

    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
};

struct MeshVertex {
    Vector3 position;  // metres, in the mesh's own space
    Vector3 normal;    // unit length, pointing out of the surface
    Vector2 uv;        // 0..1 from the texture's top left
};

// Triangles drawn with one material: indices into the vertices, three per triangle, wound so
// that Cross(b - a, c - a) points out of the surface (the front face). Bounds are computed
// from the vertices.
class Mesh {
public:
    Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices);

    const std::string& name() const { return name_; }
    const std::vector<MeshVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    size_t triangleCount() const { return indices_.size() / 3; }
    const MeshBounds& bounds() const { return bounds_; }

    // Renderer side: its handle for this mesh, 0 until uploaded.
    uint32_t gpuHandle() const { return gpuHandle_; }
    void SetGpuHandle(uint32_t handle) const { gpuHandle_ = handle; }

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    MeshBounds bounds_;
    mutable uint32_t gpuHandle_ = 0;
};

// The built-in shapes, each about one metre across and centred on its origin, as designers
// know them: "box" (1 x 1 x 1), "sphere" (diameter 1), "capsule" (height 2, diameter 1, along
// y), "cylinder" (height 2, diameter 1, along y), "plane" (10 x 10 on the ground, facing up)
// and "quad" (1 x 1 facing back, towards a camera looking forward). Made once and shared;
// null for an unknown name.
std::shared_ptr<const Mesh> BuiltinMesh(std::string_view name);
// The names BuiltinMesh knows, for messages.
std::string_view BuiltinMeshNames();

}  // namespace engine
