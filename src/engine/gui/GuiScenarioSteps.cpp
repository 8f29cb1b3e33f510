/*
 * Lets a scenario set a slider by component type name. GuiStep checks the step's fields and the
 * scene, hands the value to GUI::InjectSliderValue, then runs a frame in which the slider can take
 * it.
 */
#include "engine/gui/GuiScenarioSteps.h"

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/FieldJson.h"
#include "engine/ScenarioRunner.h"
#include "engine/gui/GUI.h"

namespace engine {
namespace {

using nlohmann::json;

bool SceneHolds(Scene& scene, const ComponentType& type) {
    const ComponentRegistry& registry = ComponentRegistry::Instance();
    for (GameObject* object : scene.objects()) {
        for (const auto& component : object->components()) {
            if (registry.TypeOf(*component) == &type) {
                return true;
            }
        }
    }
    return false;
}

void GuiStep(ScenarioContext& context, const json& step) {
    const json& typeName = step["gui"];
    if (!typeName.is_string() || typeName.get_ref<const std::string&>().empty()) {
        context.Refuse("gui: expected a component type name, found " + DescribeJson(typeName));
    }
    const std::string& name = typeName.get_ref<const std::string&>();
    // The key is tested first because reading a missing key from a const json object is undefined.
    if (!step.contains("value") || !step["value"].is_number()) {
        context.Refuse("gui needs a \"value\" number for the slider, found " +
                       (step.contains("value") ? DescribeJson(step["value"]) : "none"));
    }
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    // A name the registry does not know skips the scene test and goes on to InjectSliderValue,
    // whose error text is reported if it fails.
    if (type && !SceneHolds(context.engine().activeScene(), *type)) {
        context.Refuse("gui: the scene holds no " + name + " component");
    }
    std::string error;
    if (!GUI::InjectSliderValue(name, step["value"].get<float>(), error)) {
        context.Refuse("gui: " + error);
    }
    // Must follow the injection, or the frame would draw the slider without the value.
    context.RunFrames(1);
}

}  // namespace

void RegisterGuiScenarioSteps() {
    RegisterScenarioStep("gui", GuiStep, {"value"});
}

}  // namespace engine
