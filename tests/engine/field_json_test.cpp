/*
 * Checks how component fields are read from JSON, written back, and refused with an exact message.
 * The fixture builds a small scene holding one component with many kinds of field; Field() looks
 * one up by name, ReadField fills it from JSON and WriteField turns it back into JSON. References
 * in the JSON are answered by a resolver backed by that scene and two lookup tables. Tables of
 * good and bad values go through this path one field at a time, while ReadDesignerFields is tested
 * on whole objects, with ignored keys, runtime state and range warnings.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/AssetRef.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldJson.h"
#include "engine/Log.h"
#include "engine/Scene.h"

using namespace engine;
using nlohmann::json;

namespace {

// GunKind has an EnumNames specialisation and Plain has none, so the tables cover both: the first
// reads a name or a number and writes the name, the second reads and writes a number.
enum class GunKind { MACHINE_GUN, SNIPER };
enum class Plain { A, B, C };

}  // namespace

// The unnamed namespace is closed around this because a template can only be specialised from a
// namespace that encloses it.
template <>
struct engine::EnumNames<GunKind> {
    // Names are listed in enumerator order, so the index is the enum value: 0 is MACHINE_GUN and 1
    // is SNIPER. A new enumerator needs its name at the same position.
    static constexpr std::array<const char*, 2> names{"MACHINE_GUN", "SNIPER"};
};

namespace {

// An asset type with no file behind it: one path loads, and the rest fail with a reason that the
// reader quotes in its own message, as the "clips/run" row expects.
struct Clip {
    static std::shared_ptr<Clip> LoadAsset(std::string_view path, std::string& error) {
        if (path == "clips/walk") {
            return std::make_shared<Clip>();
        }
        error = "no such clip";
        return nullptr;
    }
};

// A plain struct with a non-virtual Fields, used both as a single nested object and as a list
// element. Errors inside it carry their place, such as [2].speed.
struct Wave {
    float speed = 0;
    std::string name;
    void Fields(FieldVisitor& visitor) {
        FIELD(speed);
        FIELD(name);
    }
};

// Needs no fields: its type is what matters, since a Ref<Gun> must refuse an object that lacks
// this component.
class Gun : public Behaviour {};

// One field of every kind a component can declare.
class Holder : public Behaviour {
public:
    void Fields(FieldVisitor& visitor) override {
        FIELD(count);
        FIELD(speed);
        FIELD(flag);
        FIELD(label);
        FIELD(aim);
        FIELD(offset);
        FIELD(turn);
        FIELD(tint);
        FIELD(kind);
        FIELD(plain);
        FIELD(target);
        FIELD(gun);
        FIELD(speeds);
        FIELD(route);
        FIELD(waves);
        FIELD(wave);
        FIELD(clip);
        // STATE marks runtime data: ReadDesignerFields refuses the key, while ReadField on the
        // same field accepts it.
        STATE(shots);
    }

    // The defaults show up in the results: reading {"name": "first"} into wave writes speed 0
    // back, because a missing key leaves the member as it was.
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector2 aim;
    Vector3 offset;
    Quaternion turn;
    Color tint;
    GunKind kind = GunKind::MACHINE_GUN;
    Plain plain = Plain::A;
    Ref<GameObject> target;
    Ref<Gun> gun;
    std::vector<float> speeds;
    std::vector<Ref<GameObject>> route;
    std::vector<Wave> waves;
    Wave wave;
    AssetRef<Clip> clip;
    int shots = 0;
};

// Answers references from a few objects of a scene built by the test.
struct TableResolver : ReferenceResolver {
    GameObject* FindPath(std::string_view path) const override {
        // Needs scene to be set first; SetUp does that before a test body runs.
        return scene->FindPath(path, true);
    }
    GameObject* FindId(std::string_view id) const override {
        const auto found = ids.find(id);
        return found == ids.end() ? nullptr : found->second;
    }
    // The error parameter is left unfilled, so the text unknown template "Rocket" has to come from
    // the reader when it gets null.
    GameObject* FindTemplate(std::string_view name, std::string&) const override {
        const auto found = templates.find(name);
        return found == templates.end() ? nullptr : found->second;
    }
    Scene* scene = nullptr;
    // std::less<> lets find() take a string_view directly, without building a std::string for the
    // lookup.
    std::map<std::string, GameObject*, std::less<>> ids;
    std::map<std::string, GameObject*, std::less<>> templates;
};

// Numbers equal within 1e-4, everything else exactly (rotations come back through Euler).
bool Near(const json& a, const json& b) {
    // Numbers are compared before types because JSON keeps integers and floats apart: an expected
    // 2 is an integer, while a float field may write 2.0, and the type check below would reject
    // that pair.
    if (a.is_number() && b.is_number()) {
        return std::abs(a.get<double>() - b.get<double>()) < 1e-4;
    }
    if (a.type() != b.type() || a.size() != b.size()) {
        return false;
    }
    if (a.is_array()) {
        for (size_t i = 0; i < a.size(); ++i) {
            if (!Near(a[i], b[i])) {
                return false;
            }
        }
        return true;
    }
    if (a.is_object()) {
        // One direction is enough, since the sizes already match and keys are unique. The
        // contains() test has to come first: indexing a const object with a missing key is not
        // allowed.
        for (const auto& [key, value] : a.items()) {
            if (!b.contains(key) || !Near(value, b[key])) {
                return false;
            }
        }
        return true;
    }
    // Strings, booleans and null end up here.
    return a == b;
}

// Scene, component and resolver that the tests read through. GoogleTest builds a new fixture for
// each test, so values do not carry over between tests, but the rows of one table share a single
// holder.
class FieldJson : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        ComponentRegistry::Instance().Register<Gun>("Gun");
        ComponentRegistry::Instance().Register<Holder>("Holder");
        GameObject* level = scene.CreateObject("Level1");
        player = scene.CreateObject("Player", level->transform());
        rifle = scene.CreateObject("Rifle", level->transform());
        // Rifle gets a Gun and Player does not, which is what makes "Level1/Player" a bad value
        // for the gun field although the path itself exists.
        rifle->AddComponent<Gun>();
        holder = scene.CreateObject("Holder")->AddComponent<Holder>();
        resolver.scene = &scene;
        // The same two objects can be reached by path and by id, so a row may read an id and
        // expect the path back.
        resolver.ids = {{"player", player}, {"rifle", rifle}};
        resolver.templates = {{"Bullet", scene.CreateTemplate("Bullet")}};
    }

    // Runs the holder's own Fields with a searching visitor, so it finds what the component
    // declares, STATE entries included. The result refers to the live member: reading through it
    // changes holder.
    FieldRef Field(std::string_view name) {
        auto found = FindField([&](FieldVisitor& v) { holder->Fields(v); }, name);
        EXPECT_TRUE(found) << name;
        return found->field;
    }

    Scene scene{"Fields", 0};
    GameObject* player = nullptr;
    GameObject* rifle = nullptr;
    Holder* holder = nullptr;
    TableResolver resolver;
};

// Value and written text differ where the writer has one preferred form: a colour gains its alpha
// of 1, a number for a named enum becomes the name, and an id becomes the object's path.
struct GoodCase {
    const char* field;
    const char* value;
    const char* written;  // what WriteField gives back
};

TEST_F(FieldJson, GoodValuesOfEveryKindReadAndWriteBack) {
    const GoodCase cases[] = {
        {"count", "-7", "-7"},
        {"speed", "2", "2"},
        {"speed", "0.1", "0.1"},  // floats print as their shortest decimal
        {"flag", "true", "true"},
        {"label", R"("Main Camera")", R"("Main Camera")"},
        {"aim", "[0.5, -1]", "[0.5, -1]"},
        {"offset", "[1, 2.5, -3]", "[1, 2.5, -3]"},
        {"turn", "[0, 90, 0]", "[0, 90, 0]"},
        {"turn", "[30, 45, 10]", "[30, 45, 10]"},
        {"tint", "[1, 0.5, 0]", "[1, 0.5, 0, 1]"},
        {"tint", "[1, 0.5, 0, 0.25]", "[1, 0.5, 0, 0.25]"},
        {"kind", R"("SNIPER")", R"("SNIPER")"},
        {"kind", "0", R"("MACHINE_GUN")"},
        {"plain", "2", "2"},
        {"target", R"("Level1/Player")", R"("Level1/Player")"},
        {"target", R"({"id": "rifle"})", R"("Level1/Rifle")"},
        {"target", R"({"template": "Bullet"})", R"("Bullet")"},
        {"target", "null", "null"},
        {"gun", R"({"id": "rifle"})", R"("Level1/Rifle")"},
        {"speeds", "[1, 2.5]", "[1, 2.5]"},
        {"speeds", "[]", "[]"},
        {"route", R"(["Level1/Rifle", {"id": "player"}, null])",
         R"(["Level1/Rifle", "Level1/Player", null])"},
        {"waves", R"([{"speed": 3}, {"name": "last", "speed": 1}])",
         R"([{"speed": 3, "name": ""}, {"speed": 1, "name": "last"}])"},
        {"wave", R"({"name": "first"})", R"({"speed": 0, "name": "first"})"},
        {"clip", R"("clips/walk")", R"("clips/walk")"},
        {"clip", "null", "null"},
    };
    // Rows run in order on the same holder, so a later row for a field overwrites what an earlier
    // one left there.
    for (const GoodCase& c : cases) {
        std::string error;
        const FieldRef field = Field(c.field);
        EXPECT_TRUE(ReadField(field, json::parse(c.value), resolver, error))
            << c.field << " = " << c.value << ": " << error;
        const json written = WriteField(field);
        EXPECT_TRUE(Near(written, json::parse(c.written)))
            << c.field << " = " << c.value << " wrote " << written.dump();
    }
}

// Looks at the C++ members themselves, since a round trip alone would also pass if reader and
// writer shared the same mistake.
TEST_F(FieldJson, ReadValuesLandInTheFields) {
    std::string error;
    ASSERT_TRUE(ReadField(Field("route"), json::parse(R"(["Level1/Rifle", {"id": "player"}])"),
                          resolver, error));
    ASSERT_EQ(holder->route.size(), 2u);
    EXPECT_EQ(holder->route[0].get(), rifle);
    EXPECT_EQ(holder->route[1].get(), player);
    ASSERT_TRUE(ReadField(Field("gun"), json("Level1/Rifle"), resolver, error));
    // The JSON names an object, but a Ref to a component type resolves to that component on it.
    EXPECT_EQ(holder->gun.get(), rifle->GetComponent<Gun>());
    ASSERT_TRUE(ReadField(Field("kind"), json("SNIPER"), resolver, error));
    EXPECT_EQ(holder->kind, GunKind::SNIPER);
    ASSERT_TRUE(ReadField(Field("clip"), json("clips/walk"), resolver, error));
    EXPECT_TRUE(holder->clip);
    // A longer list shrinks to the new one.
    ASSERT_TRUE(ReadField(Field("speeds"), json::parse("[1, 2, 3]"), resolver, error));
    ASSERT_TRUE(ReadField(Field("speeds"), json::parse("[4]"), resolver, error));
    EXPECT_EQ(holder->speeds, std::vector<float>{4});
}

// The table for whole components leaves field empty, as the key is already inside its JSON.
struct BadCase {
    const char* field;
    const char* value;
    const char* error;
};

TEST_F(FieldJson, BadValuesSayWhatWasExpectedAndFoundAndChangeNothing) {
    // The numeric limits come from the member types: 1e39 is above the largest float, about
    // 3.4e38, and 3000000000 is above the largest 32-bit int, 2147483647. Texts are compared in
    // full, so rewording a message means changing its row.
    const BadCase cases[] = {
        {"speed", R"("one")", R"(expected number, found string "one")"},
        {"speed", "1e39", "expected number within the float range, found number 1e+39"},
        {"count", "1.5", "expected integer, found number 1.5"},
        {"count", "3000000000", "expected integer within 32 bits, found integer 3000000000"},
        {"flag", "1", "expected boolean, found integer 1"},
        {"label", "null", "expected string, found null"},
        {"aim", "[1, 2, 3]", "expected vector2 [x, y], found array of 3"},
        {"offset", "[1, 2]", "expected vector3 [x, y, z], found array of 2"},
        {"offset", R"([1, "a", 2])", R"([1]: expected number, found string "a")"},
        {"turn", R"({"y": 90})", "expected rotation [x, y, z] in degrees, found object"},
        {"tint", "[1, 1]", "expected colour [r, g, b] or [r, g, b, a], found array of 2"},
        {"kind", R"("PISTOL")", R"(expected one of MACHINE_GUN, SNIPER, found string "PISTOL")"},
        {"kind", "5", "expected enum value 0 to 1, found integer 5"},
        {"plain", R"("B")", R"(expected integer, found string "B")"},
        {"target", R"("Level1/Nobody")", R"(no object at path "Level1/Nobody")"},
        {"target", R"({"id": "ghost"})", R"(unknown id "ghost")"},
        {"target", R"({"template": "Rocket"})", R"(unknown template "Rocket")"},
        {"target", R"({"name": "Player"})",
         R"(expected reference (null, "Path/To/Object", {"id": "..."} or {"template": "..."}), found object)"},
        {"target", "3",
         R"(expected reference (null, "Path/To/Object", {"id": "..."} or {"template": "..."}), found integer 3)"},
        {"gun", R"("Level1/Player")", "expected an object with a Gun, found Level1/Player"},
        {"speeds", R"({"a": 1})", "expected array, found object"},
        {"route", R"(["Level1/Player", "Level1/Gone"])", R"([1]: no object at path "Level1/Gone")"},
        {"waves", R"([{"speed": 1}, {"speed": 2}, {"speed": "fast"}])",
         R"([2].speed: expected number, found string "fast")"},
        {"waves", R"([{"sped": 1}])", "[0].sped: unknown field"},
        {"wave", "[]", "expected object, found array of 0"},
        {"clip", R"("clips/run")", R"(cannot use asset "clips/run": no such clip)"},
        {"clip", "7", "expected asset path or null, found integer 7"},
    };
    for (const BadCase& c : cases) {
        const FieldRef field = Field(c.field);
        // Taken before the failing read, so the comparison below is against whatever the earlier
        // rows left.
        const json before = WriteField(field);
        std::string error;
        EXPECT_FALSE(ReadField(field, json::parse(c.value), resolver, error))
            << c.field << " = " << c.value;
        EXPECT_EQ(error, c.error) << c.field << " = " << c.value;
        // Lists are exempt from the unchanged check, so do not rely on a list keeping its old
        // elements after a failed read.
        if (!std::holds_alternative<ListField>(field)) {
            EXPECT_EQ(WriteField(field), before) << c.field << " = " << c.value;
        }
    }
}

TEST_F(FieldJson, LongStringsAreCutInMessages) {
    std::string error;
    const std::string longText(500, 'x');
    EXPECT_FALSE(ReadField(Field("speed"), json(longText), resolver, error));
    EXPECT_LT(error.size(), 120u);
    EXPECT_NE(error.find("xxx...\""), std::string::npos) << error;

    // With the single x in front, two-byte characters end after 3, 5, 7 bytes, so a cut at an even
    // length splits one. Half a character is invalid UTF-8, which the JSON library by default
    // refuses to print by throwing, so the message has to cope with it.
    std::string accented = "x";
    for (int i = 0; i < 60; ++i) {
        accented += "\u00e9";  // two bytes each, so the cut falls inside one
    }
    EXPECT_FALSE(ReadField(Field("speed"), json(accented), resolver, error));
    // rfind with position 0 matches at the very start or not at all, which makes this a prefix
    // test.
    EXPECT_EQ(error.rfind("expected number, found string \"x", 0), 0u) << error;
}

TEST_F(FieldJson, DesignerFieldsOfAComponentRefuseStateAndUnknownKeys) {
    // Keys listed here are skipped instead of being reported as unknown; "type" belongs to the
    // component's description, not to its fields.
    const std::array<std::string_view, 1> ignored{"type"};
    std::string error;
    EXPECT_TRUE(ReadDesignerFields(*holder,
                                   json::parse(R"({"type": "Holder", "count": 4, "wave": {}})"),
                                   ignored, resolver, error))
        << error;
    EXPECT_EQ(holder->count, 4);

    const BadCase cases[] = {
        {"", R"({"shots": 3})", "shots: runtime state, not set from data"},
        {"", R"({"count": 1, "cuont": 2})", "cuont: unknown field"},
        {"", R"({"count": "4"})", R"(count: expected integer, found string "4")"},
        {"", R"({"waves": [{"speed": 1}, {"name": 2}]})",
         "waves[1].name: expected string, found integer 2"},
        {"", "[]", "expected object, found array of 0"},
    };
    for (const BadCase& c : cases) {
        EXPECT_FALSE(ReadDesignerFields(*holder, json::parse(c.value), ignored, resolver, error))
            << c.value;
        EXPECT_EQ(error, c.error);
    }
    // The runner may write runtime state through the same reader.
    ASSERT_TRUE(ReadField(Field("shots"), json(3), resolver, error));
    EXPECT_EQ(holder->shots, 3);
}

TEST_F(FieldJson, WrittenReferencesFollowTheirTargetAndReadNullOnceItIsGone) {
    std::string error;
    ASSERT_TRUE(ReadField(Field("gun"), json("Level1/Rifle"), resolver, error));
    // The reference was read by path but follows the object, so the path is built from current
    // names at the time of writing.
    rifle->name = "Sniper Rifle";
    EXPECT_EQ(WriteField(Field("gun")), json("Level1/Sniper Rifle"));
    scene.Destroy(*rifle);
    // Destruction is completed by the flush; the reference is expected to read null after it, not
    // to point at a dead object.
    scene.FlushDestroyed();
    EXPECT_EQ(WriteField(Field("gun")), json(nullptr));
}

}  // namespace

namespace {

// Puts a range inside a list element, so that a warning has to name both the index and the member.
struct Lens {
    float zoom = 1;
    void Fields(FieldVisitor& visitor) { FIELD(zoom, 1, 8, "times"); }
};

// Fields with the declaration forms of ranges and units.
class Sight : public Behaviour {
public:
    // Limits may be two-sided, one-sided or absent, each with or without a unit. On a list of
    // numbers the range applies to the elements, not to the length.
    void Fields(FieldVisitor& visitor) override {
        FIELD(fov, 1, 179, "degrees");
        FIELD(layer, 0, 31);
        FIELD(reach, AtLeast(0), "m");
        FIELD(drift, AtMost(2));
        // A unit alone sets no limit, which is why -40 brings no warning below.
        FIELD(offset, "m");
        FIELD(weights, 0, 1);
        FIELD(lenses);
    }
    float fov = 60;
    int layer = 0;
    float reach = 1;
    float drift = 0;
    float offset = 0;
    std::vector<float> weights;
    std::vector<Lens> lenses;
};

}  // namespace

TEST_F(FieldJson, ValuesOutsideADeclaredRangeLoadWithAWarningNamingTheirPlace) {
    // A local component is enough here, because none of these fields looks anything up in a scene.
    Sight sight;
    std::string error;
    std::vector<FieldWarning> warnings;
    ASSERT_TRUE(ReadDesignerFields(sight, json::parse(R"({"fov": 500, "layer": 32, "reach": -1,
        "drift": 3, "offset": -40, "weights": [0.5, 1.5], "lenses": [{"zoom": 2}, {"zoom": 0}]})"),
                                   {}, resolver, error, &warnings))
        << error;
    EXPECT_FLOAT_EQ(sight.fov, 500) << "the value still loads";
    EXPECT_EQ(sight.layer, 32);
    EXPECT_FLOAT_EQ(sight.lenses[1].zoom, 0);
    std::vector<std::string> lines;
    for (const FieldWarning& warning : warnings) {
        lines.push_back(warning.path + ": " + warning.message);
    }
    // Warnings come in the order Fields declares the members. The JSON library sorts object keys,
    // so following the JSON instead would put drift first.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "fov: expected 1 to 179 degrees, found 500",
                         "layer: expected 0 to 31, found 32",
                         "reach: expected at least 0 m, found -1",
                         "drift: expected at most 2, found 3",
                         "weights[1]: expected 0 to 1, found 1.5",
                         "lenses[1].zoom: expected 1 to 8 times, found 0",
                     }));

    // The same sight is reused and its drift is still 3, outside its range, yet no warning is
    // expected: only keys present in the JSON are checked.
    warnings.clear();
    ASSERT_TRUE(ReadDesignerFields(sight, json::parse(R"({"fov": 1, "layer": 31, "reach": 0})"), {},
                                   resolver, error, &warnings));
    EXPECT_TRUE(warnings.empty()) << "the ends of a range are inside it";
}
