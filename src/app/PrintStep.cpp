/*
 * Adds a scenario step that reads a list of addresses through the scenario's context and writes
 * their values to the given stream. The handler keeps a reference to that stream and gathers its
 * lines in a string first, writing them in one go at the end.
 */
#include "app/PrintStep.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "engine/FieldJson.h"
#include "engine/ScenarioAddress.h"
#include "engine/ScenarioRunner.h"

namespace app {

void RegisterPrintStep(std::ostream& out) {
    engine::RegisterScenarioStep("print", [&out](engine::ScenarioContext& context,
                                                 const nlohmann::json& step) {
        const nlohmann::json& addresses = step["print"];
        if (!addresses.is_array() || addresses.empty()) {
            engine::ScenarioContext::Refuse("print: expected a list of addresses, found " +
                                            engine::DescribeJson(addresses));
        }
        // Every address is read before anything is printed: a bad one prints nothing.
        std::string lines;
        for (const nlohmann::json& address : addresses) {
            if (!address.is_string()) {
                engine::ScenarioContext::Refuse("print: expected an address, found " +
                                                engine::DescribeJson(address));
            }
            // The reference needs a string: get_ref throws on any other JSON type, so the check
            // above must come first.
            const std::string& name = address.get_ref<const std::string&>();
            lines += name + " = " + engine::DescribeReading(context.Resolve(name).read()) + "\n";
        }
        out << lines;
    });
}

}  // namespace app
