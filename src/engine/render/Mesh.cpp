#include "engine/render/Mesh.h"

#include <cmath>
#include <functional>
#include <map>

#include "engine/Math.h"

namespace engine {
namespace {

constexpr int kRoundSegments = 24;  // around the y axis of round shapes
constexpr int kSphereRings = 12;    // from pole to pole (capsule: per half)

MeshBounds BoundsOf(const std::vector<MeshVertex>& vertices) {
    if (vertices.empty()) {
        return {};
    }
    MeshBounds bounds{vertices.front().position, vertices.front().position};
    for (const MeshVertex& vertex : vertices) {
        bounds.min = Vector3::Min(bounds.min, vertex.position);
        bounds.max = Vector3::Max(bounds.max, vertex.position);
    }
    return bounds;
}

// Collects vertices and triangles; every shape is a set of grids.
struct Builder {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;

    // A rows x columns grid of quads from `point(u, v)` with u, v in 0..1; the quad corners
    // are turned so that each triangle faces along its vertices' normals.
    void Grid(int columns, int rows, const std::function<MeshVertex(float u, float v)>& point) {
        const auto first = static_cast<uint32_t>(vertices.size());
        for (int row = 0; row <= rows; ++row) {
            for (int column = 0; column <= columns; ++column) {
                vertices.push_back(point(static_cast<float>(column) / static_cast<float>(columns),
                                         static_cast<float>(row) / static_cast<float>(rows)));
            }
        }
        const auto stride = static_cast<uint32_t>(columns + 1);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                const uint32_t a =
                    first + static_cast<uint32_t>(row) * stride + static_cast<uint32_t>(column);
                Triangle(a, a + 1, a + stride + 1);
                Triangle(a, a + stride + 1, a + stride);
            }
        }
    }

    // Adds the triangle, flipped when needed so that it faces along its normals; degenerate
    // triangles (at the poles of round shapes) are left out.
    void Triangle(uint32_t a, uint32_t b, uint32_t c) {
        const Vector3 pa = vertices[a].position;
        const Vector3 face = Vector3::Cross(vertices[b].position - pa, vertices[c].position - pa);
        if (face.sqrMagnitude() < 1e-12f) {
            return;
        }
        const Vector3 normal = vertices[a].normal + vertices[b].normal + vertices[c].normal;
        if (Vector3::Dot(face, normal) < 0) {
            std::swap(b, c);
        }
        indices.insert(indices.end(), {a, b, c});
    }

    std::shared_ptr<const Mesh> Finish(std::string name) {
        return std::make_shared<const Mesh>(std::move(name), std::move(vertices),
                                            std::move(indices));
    }
};

// A flat rectangle through `center` facing along `normal`, spanned by the half-size axes
// `right` and `up` (uv u along right, v against up).
void Face(Builder& builder, Vector3 normal, Vector3 center, Vector3 right, Vector3 up,
          int divisions = 1) {
    builder.Grid(divisions, divisions, [&](float u, float v) {
        return MeshVertex{center + right * (u * 2 - 1) + up * (1 - v * 2), normal, {u, v}};
    });
}

Vector3 AroundY(float u) {
    const float angle = u * 2 * Math::PI;
    return {std::sin(angle), 0, std::cos(angle)};
}

// A band of a sphere of `radius` from latitude v0 to v1 (0 top pole, 1 bottom), its centre
// raised by `lift`; uv v runs over [vStart, vEnd].
void SphereBand(Builder& builder, float radius, float lift, float v0, float v1, int rings,
                float vStart, float vEnd) {
    builder.Grid(kRoundSegments, rings, [&](float u, float v) {
        const float polar = (v0 + (v1 - v0) * v) * Math::PI;
        const Vector3 around = AroundY(u);
        const Vector3 normal{around.x * std::sin(polar), std::cos(polar),
                             around.z * std::sin(polar)};
        return MeshVertex{
            normal * radius + Vector3{0, lift, 0}, normal, {u, vStart + (vEnd - vStart) * v}};
    });
}

// The side of an upright cylinder between heights `top` and `bottom`.
void Tube(Builder& builder, float radius, float top, float bottom, float vStart, float vEnd) {
    builder.Grid(kRoundSegments, 1, [&](float u, float v) {
        const Vector3 around = AroundY(u);
        return MeshVertex{around * radius + Vector3{0, top + (bottom - top) * v, 0},
                          around,
                          {u, vStart + (vEnd - vStart) * v}};
    });
}

// A flat round lid at height y facing up (or down).
void Disc(Builder& builder, float radius, float y, bool facingUp) {
    const Vector3 normal = facingUp ? Vector3::up() : Vector3::down();
    builder.Grid(kRoundSegments, 1, [&](float u, float v) {
        const Vector3 around = AroundY(u) * (radius * (1 - v));
        return MeshVertex{around + Vector3{0, y, 0},
                          normal,
                          {0.5f + around.x / (2 * radius), 0.5f - around.z / (2 * radius)}};
    });
}

std::shared_ptr<const Mesh> MakeBox() {
    Builder builder;
    const Vector3 x{0.5f, 0, 0};
    const Vector3 y{0, 0.5f, 0};
    const Vector3 z{0, 0, 0.5f};
    Face(builder, Vector3::back(), z * -1, x, y);
    Face(builder, Vector3::forward(), z, x * -1, y);
    Face(builder, Vector3::right(), x, z, y);
    Face(builder, Vector3::left(), x * -1, z * -1, y);
    Face(builder, Vector3::up(), y, x, z);
    Face(builder, Vector3::down(), y * -1, x, z * -1);
    return builder.Finish("box");
}

std::shared_ptr<const Mesh> MakeSphere() {
    Builder builder;
    SphereBand(builder, 0.5f, 0, 0, 1, kSphereRings * 2, 0, 1);
    return builder.Finish("sphere");
}

std::shared_ptr<const Mesh> MakeCapsule() {
    Builder builder;
    SphereBand(builder, 0.5f, 0.5f, 0, 0.5f, kSphereRings, 0, 0.25f);
    Tube(builder, 0.5f, 0.5f, -0.5f, 0.25f, 0.75f);
    SphereBand(builder, 0.5f, -0.5f, 0.5f, 1, kSphereRings, 0.75f, 1);
    return builder.Finish("capsule");
}

std::shared_ptr<const Mesh> MakeCylinder() {
    Builder builder;
    Tube(builder, 0.5f, 1, -1, 0, 1);
    Disc(builder, 0.5f, 1, true);
    Disc(builder, 0.5f, -1, false);
    return builder.Finish("cylinder");
}

std::shared_ptr<const Mesh> MakePlane() {
    Builder builder;
    // Divided so that per-vertex work (fog, shadow lookups) stays smooth on a big ground.
    Face(builder, Vector3::up(), Vector3::zero(), {5, 0, 0}, {0, 0, 5}, 10);
    return builder.Finish("plane");
}

std::shared_ptr<const Mesh> MakeQuad() {
    Builder builder;
    Face(builder, Vector3::back(), Vector3::zero(), {0.5f, 0, 0}, {0, 0.5f, 0});
    return builder.Finish("quad");
}

struct BuiltinEntry {
    std::string_view name;
    std::shared_ptr<const Mesh> (*make)();
};

constexpr BuiltinEntry kBuiltins[] = {
    {"box", MakeBox},           {"sphere", MakeSphere}, {"capsule", MakeCapsule},
    {"cylinder", MakeCylinder}, {"plane", MakePlane},   {"quad", MakeQuad},
};

}  // namespace

Mesh::Mesh(std::string name, std::vector<MeshVertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)),
      vertices_(std::move(vertices)),
      indices_(std::move(indices)),
      bounds_(BoundsOf(vertices_)) {}

std::shared_ptr<const Mesh> BuiltinMesh(std::string_view name) {
    static std::map<std::string_view, std::shared_ptr<const Mesh>> made;
    for (const BuiltinEntry& entry : kBuiltins) {
        if (entry.name == name) {
            auto& mesh = made[entry.name];
            if (!mesh) {
                mesh = entry.make();
            }
            return mesh;
        }
    }
    return nullptr;
}

std::string_view BuiltinMeshNames() {
    return "box, sphere, capsule, cylinder, plane, quad";
}

}  // namespace engine
