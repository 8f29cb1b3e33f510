/*
 * Checks the text addresses with which scenarios read and write a running scene, such as
 * TestManager.CurrentGun.rounds or prefs.Score. A small scene is built in code from three test
 * components, and addresses are resolved against it into targets that carry a read and a write
 * function. The tests cover reading, the wording of errors, writing, refused values and finally
 * the comparison of expected and found values. Some state is static, namely the shared counter and
 * the engine's clock, and so outlives a single test.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ScenarioAddress.h"
#include "engine/ScenarioRunner.h"
#include "engine/Time.h"

using namespace engine;
using nlohmann::json;

namespace {

// The order matters: the tests expect IDLE to read as index 0 and FIRING as index 1, matching the
// positions in the name array below.
enum class GunState { IDLE, FIRING };

}  // namespace

// The specialization has to stand at global scope, outside the unnamed namespace, because
// EnumNames belongs to engine. That is why the unnamed namespace is closed and opened again around
// it.
template <>
struct engine::EnumNames<GunState> {
    static constexpr std::array names{"IDLE", "FIRING"};
};

namespace {

// The starting 5 rounds tell a fresh gun from the one on Spare, which is given 9, so a read shows
// which gun an address reached.
struct TestGun : Behaviour {
    GunState gunState = GunState::IDLE;
    int rounds = 5;
    void Fields(FieldVisitor& visitor) override {
        FIELD(gunState);
        FIELD(rounds);
    }
};

// A plain struct, not a component, with a Fields method that overrides nothing. It lets an address
// step into a list element and on to a field of it, as in paneltext[1].text.
struct PanelText {
    std::string text;
    void Fields(FieldVisitor& visitor) { FIELD(text); }
};

// Has one field for each kind of value an address may meet: whole number, float, vector, list of
// references, list of structs, reference to a component and reference to an object.
struct TestManager : Behaviour {
    int LevelSelected = 1;
    float speed = 2.5f;
    Vector3 spot{1, 2, 3};
    std::vector<Ref<GameObject>> Menupanel;
    std::vector<PanelText> paneltext{{"Win"}, {"Lose"}};
    Ref<TestGun> CurrentGun;
    // Left unset on purpose: reading it must give null, and stepping through it must be an error.
    Ref<GameObject> nothing;
    // Static, so a new scene does not bring it back to 7. A test that writes it has to restore it.
    static inline int shared = 7;

    void Fields(FieldVisitor& visitor) override {
        FIELD(LevelSelected);
        FIELD(speed);
        FIELD(spot);
        FIELD(Menupanel);
        FIELD(paneltext);
        FIELD(CurrentGun);
        FIELD(nothing);
    }
    // Static members are visited through this separate static method, yet they are addressed like
    // any other field, as TestManager.shared.
    static void ClassFields(FieldVisitor& visitor) { STATE(shared); }
};

// Its one instance sits on an inactive object, which tests the fallback used when no active object
// carries the type.
struct TestSleeper : Behaviour {
    int naps = 3;
    void Fields(FieldVisitor& visitor) override { STATE(naps); }
};

// Menu (TestManager) with panels Panel0 and Panel1 (off); Guns/Rifle and Spare (off) with a
// TestGun each; Dorm (off) with the only TestSleeper.
class ScenarioAddress : public ::testing::Test {
protected:
    // The component types are registered before the scene loads. The scene is then built anew for
    // each test, so changes to its objects do not carry over.
    void SetUp() override {
        Log::SetEcho(false);
        ComponentRegistry& registry = ComponentRegistry::Instance();
        RegisterEngineComponents(registry);
        registry.Register<TestGun>("TestGun");
        registry.Register<TestManager>("TestManager");
        registry.Register<TestSleeper>("TestSleeper");
        engine.AddScene({"Addresses", 0, [](Scene& scene, std::string&) {
                             GameObject* menu = scene.CreateHeldObject("Menu");
                             auto* manager = menu->AddComponent<TestManager>();
                             // Both panels are children of Menu, so the same object can be reached
                             // by path, Menu/Panel1, and by index, Menupanel[1].
                             manager->Menupanel = {scene.CreateObject("Panel0", menu->transform()),
                                                   scene.CreateObject("Panel1", menu->transform())};
                             manager->Menupanel[1]->SetActive(false);
                             GameObject* rifle = scene.CreateObject(
                                 "Rifle", scene.CreateHeldObject("Guns")->transform());
                             // The manager refers to the gun component itself, not to its object.
                             // An address can go on from it to the gun's fields or to active,
                             // which belongs to the object.
                             manager->CurrentGun = rifle->AddComponent<TestGun>();
                             GameObject* spare = scene.CreateHeldObject("Spare");
                             spare->AddComponent<TestGun>()->rounds = 9;
                             // Being inactive keeps this gun from competing with the rifle's when
                             // an address names only the type.
                             spare->SetActive(false);
                             GameObject* dorm = scene.CreateHeldObject("Dorm");
                             dorm->AddComponent<TestSleeper>();
                             dorm->SetActive(false);
                             return true;
                         }});
        ASSERT_TRUE(engine.LoadNow(0));
        prefs.SetInt("Score", 200);
        prefs.SetFloat("zoomslider", 0.5f);
    }

    // On failure it records the error and returns an empty target, so a table loop can go on to
    // its next case after checking that read is set.
    AddressTarget Resolve(const std::string& address) {
        std::string error;
        std::optional<AddressTarget> target =
            ResolveAddress(engine.activeScene(), prefs, address, error);
        EXPECT_TRUE(target) << address << ": " << error;
        return target ? *target : AddressTarget{};
    }

    // Expects the address to fail and returns the explanation. If it resolves after all, the
    // failure is recorded and the text that comes back need not say anything.
    std::string ErrorOf(const std::string& address) {
        std::string error;
        EXPECT_FALSE(ResolveAddress(engine.activeScene(), prefs, address, error)) << address;
        return error;
    }

    // Resolves the address afresh on every call, so a write through CurrentGun follows whatever
    // the reference points to by then. The write function is tested for being set before it is
    // called. A failed ASSERT leaves only this helper, not the calling test.
    void Write(const std::string& address, const json& value) {
        std::string error;
        AddressTarget target = Resolve(address);
        ASSERT_TRUE(target.write && target.write(value, error)) << address << ": " << error;
    }

    Engine engine;
    PreferenceStore prefs;
};

// The table pairs each form of address with its value, and the lines after it check what a
// matching value alone cannot show.
TEST_F(ScenarioAddress, EveryFormReadsWhatItNames) {
    const struct {
        const char* address;
        json value;
    } cases[] = {
        {"TestManager.LevelSelected", 1},
        {"TestManager.speed", 2.5},
        {"TestManager.spot", {1, 2, 3}},
        {"TestManager.shared", 7},
        {"TestManager.Menupanel[0]", "Menu/Panel0"},
        {"TestManager.Menupanel[1].active", false},
        {"TestManager.paneltext[1].text", "Lose"},
        {"TestManager.CurrentGun.gunState", "IDLE"},
        {"TestManager.CurrentGun.active", true},
        {"TestManager.nothing", nullptr},
        {"TestManager.enabled", true},
        {"TestManager.active", true},
        {"Menu:TestManager.LevelSelected", 1},
        {"Menu/Panel1.active", false},
        {"Guns/Rifle.active", true},
        {"TestGun.rounds", 5},  // the active one, though Spare has one too
        {"Spare:TestGun.rounds", 9},
        {"TestSleeper.naps", 3},  // none active: the only one in the scene
        {"prefs.Score", 200},
        {"prefs.zoomslider", 0.5},
        {"prefs.NeverSet", 0},
        {"Time.fixedDeltaTime", 0.02},
        {"Time.timeScale", 1},
    };
    for (const auto& c : cases) {
        AddressTarget target = Resolve(c.address);
        if (target.read) {
            const ScenarioReading reading = target.read();
            EXPECT_TRUE(ScenarioValueMatches(c.value, reading))
                << c.address << " read " << DescribeReading(reading);
        }
    }
    // An unset preference reads as 0, just like one stored as 0; only the absent flag tells them
    // apart.
    EXPECT_TRUE(Resolve("prefs.NeverSet").read().absent);
    // Score was stored as an int and zoomslider as a float, and the reading must keep that
    // difference, which the tolerant comparison in the table would hide.
    EXPECT_TRUE(Resolve("prefs.Score").read().value.is_number_integer());
    EXPECT_TRUE(Resolve("prefs.zoomslider").read().value.is_number_float());
    EXPECT_EQ(Resolve("TestManager.CurrentGun.gunState").read().enumValue, 0);
}

// Each case needs only a piece of the message, so the rest of the wording may change freely.
TEST_F(ScenarioAddress, AnAddressThatMatchesNothingOrSeveralSaysWhy) {
    const struct {
        const char* address;
        const char* reason;
    } cases[] = {
        {"Nobody.x", "\"Nobody\" is no registered component type"},
        {"TestManager", "TestManager needs a field after it"},
        {"TestManager.nope", "TestManager has no field \"nope\" (it has LevelSelected, speed"},
        {"TestManager.Menupanel[5].active",
         "TestManager.Menupanel[5] is out of range: the list has 2"},
        {"TestManager.Menupanel[x]", "index \"x\""},
        {"TestManager.Menupanel[1", "without \"]\""},
        {"TestManager.speed[0]", "TestManager.speed is not a list"},
        {"TestManager.speed.x", "TestManager.speed is number, which has no field \"x\""},
        {"TestManager.nothing.active", "TestManager.nothing is null"},
        {"TestManager.active.more", "nothing follows it"},
        {"TestManager..speed", "an empty field name"},
        {"Missing/Path.active", "no object at path \"Missing/Path\""},
        {"Menu/Panel0:TestGun.rounds", "\"Menu/Panel0\" has 0 TestGun components"},
        {"Menu:Nobody.x", "no component type \"Nobody\""},
        {"Time.clock", "Time has no field \"clock\""},
        {"prefs.", "prefs. needs a key"},
    };
    for (const auto& c : cases) {
        const std::string error = ErrorOf(c.address);
        EXPECT_NE(error.find(c.reason), std::string::npos)
            << c.address << ": got \"" << error << "\"";
        // Every error must open with the address in quotes, a colon and a space. Searching
        // backwards from position 0 can match only at the very start, so the result 0 means the
        // message begins with that text.
        std::string quoted = "\"";
        quoted.append(c.address).append("\": ");
        EXPECT_EQ(error.rfind(quoted, 0), 0u) << error;
    }
}

// Pistol joins Guns/Rifle as a second active gun. Spare also has one but is inactive, so the
// message must count 2, not 3, and name both paths.
TEST_F(ScenarioAddress, SeveralComponentsOfATypeOnActiveObjectsAreAmbiguous) {
    engine.activeScene().CreateObject("Pistol")->AddComponent<TestGun>();
    const std::string error = ErrorOf("TestGun.rounds");
    EXPECT_NE(error.find("2 TestGun components on active objects (Guns/Rifle, Pistol)"),
              std::string::npos)
        << error;
    // Putting the object's path before the type settles the ambiguity. The 5 is the default of the
    // new gun.
    EXPECT_EQ(Resolve("Pistol:TestGun.rounds").read().value, 5);
}

TEST_F(ScenarioAddress, WritesGoThroughTheSamePaths) {
    Write("TestManager.paneltext[0].text", "Won");
    EXPECT_EQ(Resolve("TestManager.paneltext[0].text").read().value, "Won");
    // A component reference is written as the path of its object. The 9 read next is the number of
    // rounds on Spare, which proves that the reference moved away from the rifle.
    Write("TestManager.CurrentGun", "Spare");
    EXPECT_EQ(Resolve("TestManager.CurrentGun.rounds").read().value, 9);
    Write("TestManager.CurrentGun.gunState", "FIRING");
    // The write went through the manager's reference and the read goes through the object's path,
    // so both must reach the same gun. An enum is written by name and also reports its index, 1
    // for FIRING.
    EXPECT_EQ(Resolve("Spare:TestGun.gunState").read().enumValue, 1);
    Write("Menu/Panel1.active", true);
    EXPECT_EQ(Resolve("TestManager.Menupanel[1].active").read().value, true);
    Write("TestManager.CurrentGun.active", true);
    // Spare started inactive. This search leaves out the argument for inactive objects, so it
    // succeeds only if the write switched Spare on.
    EXPECT_TRUE(engine.activeScene().FindPath("Spare"));
    Write("TestManager.enabled", false);
    EXPECT_EQ(Resolve("TestManager.enabled").read().value, false);
    Write("TestManager.shared", 8);
    EXPECT_EQ(TestManager::shared, 8);
    Write("prefs.Score", 300);
    // The json value decides the type stored: 300 becomes an int and 2.0 a float. Asking for
    // rangeslider as an int then gives the fallback, -1.
    Write("prefs.rangeslider", 2.0);
    EXPECT_EQ(prefs.GetInt("Score"), 300);
    EXPECT_EQ(prefs.GetFloat("rangeslider"), 2.0f);
    EXPECT_EQ(prefs.GetInt("rangeslider", -1), -1) << "a decimal point makes a float";
    Write("Time.timeScale", 0.5);
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.5f);
    // The clock is static, so the time scale goes back to 1 before the test ends; otherwise later
    // tests would run at half speed.
    Write("Time.timeScale", 1);
    Write("Time.time", 12.5);
    EXPECT_FLOAT_EQ(Time::time(), 12.5f);
    EXPECT_FLOAT_EQ(Time::fixedTime(), 12.5f) << "the fixed clock moves with it";
    // Undoes the write of 8 above. The test that reads every form of address expects 7, whatever
    // order the tests run in.
    TestManager::shared = 7;
}

// Each case compares the value before and after the refused write, so a write that reports an
// error but has already changed something fails as well.
TEST_F(ScenarioAddress, AValueThatDoesNotFitIsRefusedAndChangesNothing) {
    const struct {
        const char* address;
        json value;
        const char* reason;
    } cases[] = {
        {"TestManager.LevelSelected", "three", "expected"},
        {"Menu/Panel0.active", 1, "expected true or false"},
        {"TestManager.enabled", "yes", "expected true or false"},
        {"prefs.Score", "lots", "expected a number"},
        {"prefs.Score", 3000000000LL, "does not fit"},
        {"Time.timeScale", -1, "0 or more"},
        {"Time.fixedDeltaTime", 0, "above 0"},
        {"Time.time", -5, "0 or more"},
    };
    for (const auto& c : cases) {
        AddressTarget target = Resolve(c.address);
        const json before = target.read().value;
        std::string error;
        EXPECT_FALSE(target.write(c.value, error)) << c.address;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.address << ": " << error;
        EXPECT_EQ(target.read().value, before) << c.address;
    }
}

// The cases place the tolerance for numbers between 0.00009, which matches, and 0.0002, which does
// not; it applies inside arrays too. An enum reading matches by name or by index, while true never
// equals 1 and arrays of different length never match.
TEST(ScenarioValues, MatchByKind) {
    const struct {
        json expected;
        ScenarioReading found;
        bool matches;
    } cases[] = {
        {3, {3}, true},
        {3, {4}, false},
        {3, {3.00005}, true},  // an int against a float field compares numerically
        {0.5, {0.50009}, true},
        {0.5, {0.5002}, false},
        {true, {true}, true},
        {true, {1}, false},
        {"IDLE", {"IDLE", 0}, true},
        {0, {"IDLE", 0}, true},
        {1, {"IDLE", 0}, false},
        {json::array({1, 2, 3}), {json::array({1.0, 2.0, 3.00001})}, true},
        {json::array({1, 2}), {json::array({1, 2, 3})}, false},
        {nullptr, {nullptr}, true},
        {"Menu/Panel0", {nullptr}, false},
        {0, {0, std::nullopt, true}, true},  // an absent preference reads as 0
    };
    // Both sides are printed on failure, since the cases have no names of their own.
    for (const auto& c : cases) {
        EXPECT_EQ(ScenarioValueMatches(c.expected, c.found), c.matches)
            << c.expected.dump() << " vs " << DescribeReading(c.found);
    }
}

}  // namespace
