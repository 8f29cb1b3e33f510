/*
 * Checks the built-in meshes that BuiltinMesh returns by name. The parameterised test runs once
 * per shape, with the box that shape must fill, and walks its vertices and index triples to
 * compare each triangle's winding with its stored normals. The last test pins which way the flat
 * shapes face, that repeated calls share one mesh, and that unmatched names give null.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Mesh.h"

namespace {

using engine::BuiltinMesh;
using engine::Vector3;

struct ShapeCase {
    std::string name;
    Vector3 min;
    Vector3 max;
};

class BuiltinShape : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(BuiltinShape, HasItsSizeAndOutwardUnitNormals) {
    const ShapeCase& shape = GetParam();
    const auto mesh = BuiltinMesh(shape.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), shape.name);
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(mesh->bounds().min[axis], shape.min[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(mesh->bounds().max[axis], shape.max[axis], 1e-4f) << "axis " << axis;
    }
    // Without this an empty mesh would pass, since neither loop below would run a check.
    ASSERT_GT(mesh->triangleCount(), 0u);
    // The triangle loop reads i + 1 and i + 2, which stays in range only for whole triples.
    ASSERT_EQ(mesh->indices().size() % 3, 0u);
    const auto& vertices = mesh->vertices();
    for (const auto& vertex : vertices) {
        EXPECT_NEAR(vertex.normal.magnitude(), 1, 1e-4f);
        EXPECT_GE(vertex.uv.x, 0);
        EXPECT_LE(vertex.uv.x, 1);
    }
    const Vector3 center = mesh->bounds().center();
    for (size_t i = 0; i < mesh->indices().size(); i += 3) {
        const uint32_t a = mesh->indices()[i];
        const uint32_t b = mesh->indices()[i + 1];
        const uint32_t c = mesh->indices()[i + 2];
        // Stops the test before a bad index reads past the vertices.
        ASSERT_LT(std::max({a, b, c}), vertices.size());
        // Edges (0, 0, 1) and (1, 0, 0) give (0, 1, 0), so that order faces up. A triangle without
        // area gives zero and fails the strict comparison too.
        const Vector3 face = Vector3::Cross(vertices[b].position - vertices[a].position,
                                            vertices[c].position - vertices[a].position);
        // The front face turns the same way as the normals, and for closed shapes away from
        // the centre.
        EXPECT_GT(Vector3::Dot(face, vertices[a].normal), 0) << "triangle " << i / 3;
        // The centre of a plane or quad lies in its own surface, so the product would be about
        // zero and prove nothing.
        if (shape.name != "plane" && shape.name != "quad") {
            EXPECT_GT(Vector3::Dot(vertices[a].normal, vertices[a].position - center), -1e-4f)
                << "triangle " << i / 3;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Render, BuiltinShape,
    ::testing::Values(ShapeCase{"box", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
                      ShapeCase{"capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{"cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
                      ShapeCase{"plane", {-5, 0, -5}, {5, 0, 5}},
                      ShapeCase{"quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}}),
    [](const auto& info) { return info.param.name; });

TEST(RenderMesh, FlatShapesFaceTheirWayAndUnknownNamesGiveNothing) {
    EXPECT_EQ(BuiltinMesh("plane")->vertices().front().normal, Vector3::up());
    // A quad faces a camera that looks forward at it.
    EXPECT_EQ(BuiltinMesh("quad")->vertices().front().normal, Vector3::back());
    EXPECT_EQ(BuiltinMesh("box"), BuiltinMesh("box"));  // made once, shared
    // Names match by exact case.
    EXPECT_EQ(BuiltinMesh("Box"), nullptr);
    EXPECT_EQ(BuiltinMesh("teapot"), nullptr);
}

}  // namespace
