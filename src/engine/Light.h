#pragma once

#include <array>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Fields.h"

namespace engine {

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static constexpr std::array names{"Directional", "Point", "Spot"};
};

// A light the windowed renderer applies while it is enabled and its object active. A
// directional light shines along the object's forward axis from infinitely far; point and spot
// lights sit at the object's position, a spot shining along its forward axis.
class Light final : public Behaviour {
public:
    void Fields(FieldVisitor& visitor) override;

    // Designer fields
    LightType lightType = LightType::Point;
    Color color = Color::white();
    float intensity = 1;   // 0..8, multiplies color
    float range = 10;      // metres, point and spot: no light beyond it
    float spotAngle = 30;  // degrees, spot: full opening angle of the cone, 1..179
};

}  // namespace engine
