/*
 * Reads the action camera's designer fields from JSON with five values out of range and checks
 * that each is reported in a warning while the read itself succeeds.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/FieldJson.h"
#include "engine/Log.h"
#include "sniper/Qk_ActionCamera.h"

using namespace engine;

namespace {

// The JSON refers to no objects, so a resolver that finds nothing is enough.
class NoObjects : public ReferenceResolver {
public:
    GameObject* FindPath(std::string_view) const override { return nullptr; }
    GameObject* FindId(std::string_view) const override { return nullptr; }
    GameObject* FindTemplate(std::string_view, std::string&) const override { return nullptr; }
};

// The camera's designer numbers carry their ranges, so a scene's mistyped value is reported.
TEST(ActionCameraFields, ValuesOutsideTheirRangesAreReported) {
    Log::SetEcho(false);
    Qk_ActionCamera camera;
    std::string error;
    std::vector<FieldWarning> warnings;
    ASSERT_TRUE(ReadDesignerFields(camera, nlohmann::json::parse(R"({"FOVTarget": 500,
        "PresetIndex": -1, "Length": -2, "Damping": -1, "IgnoreCameraLayer": 40})"),
                                   {}, NoObjects(), error, &warnings))
        << error;
    // An out-of-range value is still stored as given, not clamped.
    EXPECT_FLOAT_EQ(camera.FOVTarget, 500);
    std::vector<std::string> fields;
    for (const FieldWarning& warning : warnings) {
        fields.push_back(warning.path);
    }
    // Compares order too. nlohmann::json sorts object keys, so this order comes from the fields,
    // not from the JSON.
    EXPECT_EQ(fields, (std::vector<std::string>{"FOVTarget", "PresetIndex", "Length", "Damping",
                                                "IgnoreCameraLayer"}));
    EXPECT_EQ(warnings.front().message, "expected 1 to 179 degrees, found 500");
}

}  // namespace
