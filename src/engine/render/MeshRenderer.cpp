/*
 * Keeps the list of enabled renderers and finds the mesh each one names, among the built-in shapes
 * first and then those registered from code. The result is cached per renderer, and material
 * follows what the last sharedMesh call found.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <map>

#include "engine/EnabledList.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

EnabledList<MeshRenderer> enabledList;

// Built on first use, so registering works even during static initialisation. std::less<> lets
// find take a string_view without making a string.
std::map<std::string, std::shared_ptr<const Mesh>, std::less<>>& Registered() {
    static std::map<std::string, std::shared_ptr<const Mesh>, std::less<>> meshes;
    return meshes;
}

std::shared_ptr<const Mesh> FindMesh(std::string_view name) {
    if (auto builtin = BuiltinMesh(name)) {
        return builtin;
    }
    const auto found = Registered().find(name);
    return found == Registered().end() ? nullptr : found->second;
}

}  // namespace

MeshRenderer::~MeshRenderer() {
    enabledList.Leave(this);
}

void MeshRenderer::Fields(FieldVisitor& visitor) {
    FIELD(mesh);
    FIELD(color);
    FIELD(texture);
    FIELD(castShadows);
}

void MeshRenderer::OnEnable() {
    enabledList.Join(this);
}

void MeshRenderer::OnDisable() {
    enabledList.Leave(this);
}

const Mesh& MeshRenderer::sharedMesh() {
    // A changed name is the trigger for a new search. A mesh registered after the placeholder was
    // chosen is not picked up while the name stays the same.
    if (!resolved_ || resolvedName_ != mesh) {
        resolvedName_ = mesh;
        resolved_ = FindMesh(mesh);
        missing_ = !resolved_;
        if (missing_) {
            Log::Warning("MeshRenderer on ", gameObject()->name, ": no mesh \"", mesh,
                         "\" (known: ", BuiltinMeshNames(), " and the generated models); ",
                         "drawing a placeholder box");
            resolved_ = BuiltinMesh("box");
        }
    }
    return *resolved_;
}

Material MeshRenderer::material() const {
    if (missing_) {
        return {Color::white(), Texture2D::Placeholder().get()};
    }
    return {color, texture.get()};
}

void MeshRenderer::RegisterMesh(const std::string& name, std::shared_ptr<const Mesh> mesh) {
    // Replaces an earlier mesh of this name; renderers that already resolved it keep the old one.
    Registered()[name] = std::move(mesh);
}

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return enabledList.items();
}

}  // namespace engine
