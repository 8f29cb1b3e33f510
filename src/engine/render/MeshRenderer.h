#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Fields.h"
#include "engine/Texture.h"
#include "engine/render/Mesh.h"

namespace engine {

// What a surface looks like: a colour, multiplied by a picture when it has one.
struct Material {
    Color color = Color::white();
    const Texture2D* texture = nullptr;  // null: the colour alone
};

// Draws a mesh at its object's transform while it is enabled and its object active. The mesh
// is named: a built-in shape (engine/render/Mesh.h) or one registered with RegisterMesh.
class MeshRenderer final : public Behaviour {
public:
    ~MeshRenderer() override;

    void Fields(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

    // The mesh drawn: the named one, or a box drawn with the placeholder picture when the
    // name is unknown (logged once per renderer).
    const Mesh& sharedMesh();
    Material material() const;

    // Code-made meshes that renderers can name, like the generated models' parts.
    static void RegisterMesh(const std::string& name, std::shared_ptr<const Mesh> mesh);
    // The renderers that are enabled on active objects, in the order they were switched on.
    static const std::vector<MeshRenderer*>& enabledRenderers();

    // Designer fields
    std::string mesh = "box";  // a built-in shape or a registered mesh
    Color color = Color::white();
    AssetRef<Texture2D> texture;  // optional picture, multiplied by color
    bool castShadows = true;

private:
    std::shared_ptr<const Mesh> resolved_;
    std::string resolvedName_;  // the name resolved_ was found for
    bool missing_ = false;      // the name is unknown: placeholder drawn
};

}  // namespace engine
