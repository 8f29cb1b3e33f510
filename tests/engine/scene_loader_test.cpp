/*
 * Loads scenes from JSON and checks either the objects that come out or the message that refuses
 * the file. LoadGoodScene goes through the engine's scene list, so components wake as they do in
 * play; most other tests call LoadSceneFile on a Scene of their own and read the reason from its
 * error argument. The components defined here offer fields of many kinds, and Mover also notes in
 * the shared list awoken what it sees when it wakes. The asset root is a setting of the whole
 * process: it must be set before a relative path or a template is looked up, and it is cleared
 * after each fixture test.
 */
#include <unistd.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/SceneLoader.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

enum class MoverKind { WALKER, SNIPER };

}  // namespace

// A specialization has to stand in a namespace that encloses engine, which the unnamed namespace
// does not, so that one is closed before this and opened again after it.
template <>
struct engine::EnumNames<MoverKind> {
    // In the order of the enumerators, so that SNIPER at index 1 matches its value 1. A new
    // enumerator needs its name at the same place here.
    static constexpr std::array<const char*, 2> names{"WALKER", "SNIPER"};
};

namespace {

// A group of fields nested in a component, read from an object within the component's own data.
struct Settings {
    float range = 0;
    std::string label;
    void Fields(FieldVisitor& visitor) {
        FIELD(range);
        FIELD(label);
    }
};

// Its two references point at other objects of the same template, which lets the instance tests
// see whether a copy refers to its own parts or to someone else's.
class Weapon : public Behaviour {
public:
    void Fields(FieldVisitor& visitor) override {
        FIELD(damage);
        FIELD(barrel);
        FIELD(sight);
    }
    int damage = 0;
    Ref<GameObject> barrel;
    Ref<GameObject> sight;
};

// A snapshot taken during Awake. Looking at the component after the load could not tell whether
// the reference was set before it woke or later.
struct Awoken {
    std::string path;
    bool weaponSet;
    size_t objectCount;  // objects in the scene when it woke
};
// Grows across loads within a test, so a test that loads twice clears it in between; SetUp clears
// it for each new test.
std::vector<Awoken> awoken;

class Mover : public Behaviour {
public:
    void Awake() override {
        // An empty reference converts to false, so this notes whether weapon had been resolved by
        // now.
        awoken.push_back({gameObject()->Path(), static_cast<bool>(weapon),
                          gameObject()->scene()->objectCount()});
    }
    void Fields(FieldVisitor& visitor) override {
        FIELD(speed);
        FIELD(kind);
        FIELD(weapon);
        FIELD(route);
        FIELD(settings);
        FIELD(effect);
        FIELD(projectile);
        // Lets the tests check that scene data naming a STATE member is refused, while the FIELD
        // members above can be set.
        STATE(travelled);
    }
    float speed = 1;
    MoverKind kind = MoverKind::WALKER;
    // Typed by component: the data names an object and the loader finds the Weapon on it. An
    // object without one is refused, as the "wrong component" case shows.
    Ref<Weapon> weapon;
    std::vector<Ref<GameObject>> route;
    Settings settings;
    Ref<GameObject> effect;
    // Can point at the Mover of a template, so a reference may lead out of the scene's own
    // objects.
    Ref<Mover> projectile;
    float travelled = 0;  // metres
};

// Derived from the path this source was compiled under, so the data folder must still be there
// when the tests run.
const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";

// An assets folder of its own under the temporary directory, removed afterwards.
class TempAssets {
public:
    TempAssets() {
        // Counts the folders made so far, because one test may make several, one for each broken
        // case. The process id keeps apart tests that run at the same time.
        static int made = 0;
        top_ = std::filesystem::temp_directory_path() /
               ("longshot-loader-" + std::to_string(getpid()) + "-" + std::to_string(made++));
        std::filesystem::create_directories(root());
    }
    // Takes the whole folder along, including what was written through Write. An asset root that
    // points into it has to be set anew before the next lookup.
    ~TempAssets() { std::filesystem::remove_all(top_); }
    std::filesystem::path root() const { return top_ / "assets"; }
    // Makes missing parent folders first, because opening a stream does not. The file is closed
    // within its statement, so the path returned is ready to be loaded.
    std::filesystem::path Write(const std::string& relative, const std::string& text) const {
        const std::filesystem::path file = root() / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

private:
    std::filesystem::path top_;
};

class SceneLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        // GoogleTest calls the most derived SetUp, so the base fixture's part has to be called by
        // hand.
        EngineTest::SetUp();
        ComponentRegistry& registry = ComponentRegistry::Instance();
        registry.Register<Weapon>("Weapon");
        registry.Register<Mover>("Mover");
        awoken.clear();
    }
    // Drops the override, so the next test does not look for assets in a folder that may be gone.
    void TearDown() override { SetAssetRoot({}); }

    // Loads tests/engine/data/scenes/loader_scene.json through the scene list.
    Scene& LoadGoodScene() {
        // Has to come before the load, since the scene's path is relative to this root.
        SetAssetRoot(kData);
        engine.AddScene(JsonScene("Loaded", 0, "scenes/loader_scene.json"));
        // The streamed part is evaluated only when the check fails, so an empty log does no harm
        // on success.
        EXPECT_TRUE(engine.LoadNow("Loaded")) << Log::Lines().back();
        return engine.activeScene();
    }

    // Passing true also finds objects that are switched off, such as Level1/Rifle. The path must
    // exist: the check names it just before the pointer is followed.
    static GameObject& Object(Scene& scene, std::string_view path) {
        GameObject* object = scene.FindPath(path, true);
        EXPECT_TRUE(object) << path;
        return *object;
    }
};

// Compares each component within 1e-4 rather than exactly, as rotations and positions pass through
// floating-point arithmetic.
void ExpectNear(Vector3 found, Vector3 expected) {
    EXPECT_NEAR(found.x, expected.x, 1e-4);
    EXPECT_NEAR(found.y, expected.y, 1e-4);
    EXPECT_NEAR(found.z, expected.z, 1e-4);
}

// The expected values come from the data file and differ from the defaults in the classes above,
// for example speed 2.5 against 1 and SNIPER against WALKER, so a field that was skipped would
// show.
TEST_F(SceneLoaderTest, BuildsObjectsTransformsComponentsAndFields) {
    Scene& scene = LoadGoodScene();
    GameObject& player = Object(scene, "Level1/Player");
    EXPECT_EQ(player.tag(), "Player");
    EXPECT_EQ(player.layer(), 8);
    ExpectNear(player.transform()->localPosition(), {1, 2, 3});
    ExpectNear(player.transform()->localEulerAngles(), {0, 90, 0});
    ExpectNear(player.transform()->localScale(), {2, 2, 2});
    Object(scene, "Level1/Player/Main Camera");

    auto* mover = player.GetComponent<Mover>();
    // An ASSERT, unlike an EXPECT, ends the test here, before the pointer is used.
    ASSERT_TRUE(mover);
    EXPECT_FLOAT_EQ(mover->speed, 2.5f);
    EXPECT_EQ(mover->kind, MoverKind::SNIPER);
    EXPECT_FLOAT_EQ(mover->settings.range, 300);
    EXPECT_EQ(mover->settings.label, "long");

    GameObject& rifle = Object(scene, "Level1/Rifle");
    // Two separate switches: the object itself is off, and so is the component on it. Each has its
    // own place in the data and must be applied on its own.
    EXPECT_FALSE(rifle.activeSelf());
    ASSERT_TRUE(rifle.GetComponent<Weapon>());
    EXPECT_FALSE(rifle.GetComponent<Weapon>()->enabled());
    EXPECT_EQ(rifle.GetComponent<Weapon>()->damage, 10);
}

// A reference may name an object further down the file, which does not exist yet when the field is
// read. References can therefore be settled only once the objects have been built.
TEST_F(SceneLoaderTest, ReferencesResolveByIdAndPathAlsoForwards) {
    Scene& scene = LoadGoodScene();
    auto* mover = Object(scene, "Level1/Player").GetComponent<Mover>();
    // The rifle and the post come later in the file than the player.
    EXPECT_EQ(mover->weapon.get(), Object(scene, "Level1/Rifle").GetComponent<Weapon>());
    // Checked with ASSERT because the lines below index the list.
    ASSERT_EQ(mover->route.size(), 4u);
    EXPECT_EQ(mover->route[0].get(), &Object(scene, "Level1/Player/Main Camera"));
    EXPECT_EQ(mover->route[1].get(), &Object(scene, "Level1/Rifle"));
    EXPECT_EQ(mover->route[2].get(), &Object(scene, "Post2/Barrel"));
    // An empty entry keeps its place in the list instead of being dropped, so the indexes of the
    // others still match the file.
    EXPECT_FALSE(mover->route[3]);
}

TEST_F(SceneLoaderTest, TemplatesLiveInThePoolAndFileTemplatesLoadOnce) {
    Scene& scene = LoadGoodScene();
    auto* mover = Object(scene, "Level1/Player").GetComponent<Mover>();

    // From the scene's own templates.
    ASSERT_TRUE(mover->effect);
    // A template is a real object with components of its own, but it is marked as a template and
    // switched off.
    EXPECT_TRUE(mover->effect->isTemplate());
    EXPECT_EQ(mover->effect->tag(), "Effect");
    EXPECT_FALSE(mover->effect->activeSelf());
    EXPECT_FLOAT_EQ(mover->effect->GetComponent<Mover>()->speed, 9);
    // Even the search that takes in inactive objects does not find it, since templates stand
    // outside the scene's tree.
    EXPECT_FALSE(scene.FindPath("Spark", true));

    // From templates/Bullet.json, one copy however often it is named.
    ASSERT_TRUE(mover->projectile);
    EXPECT_TRUE(mover->projectile->gameObject()->isTemplate());
    EXPECT_FLOAT_EQ(mover->projectile->speed, 300);
    // Both objects name the same template. Equal pointers show that the second use took the copy
    // already loaded and did not read the file into another.
    EXPECT_EQ(Object(scene, "Post2").GetComponent<Mover>()->projectile.get(),
              mover->projectile.get());
    EXPECT_EQ(scene.objectCount(), 11u) << "templates are not scene objects";

    // The copy is active although its template is not, and it keeps the template's values, here
    // speed 300.
    GameObject* shot = scene.Instantiate(*mover->projectile->gameObject(), {0, 1, 0}, {});
    EXPECT_TRUE(shot->activeInHierarchy());
    EXPECT_FLOAT_EQ(shot->GetComponent<Mover>()->speed, 300);
}

// An instance starts as a copy of the template, and its own entry then changes or adds to it: the
// tag stays Post, the position becomes (10, 0, 0), and one child and one component are added.
TEST_F(SceneLoaderTest, InstancesCopyTheTemplateTreeWithTheirOwnOverridesAndAdditions) {
    Scene& scene = LoadGoodScene();
    GameObject& post = Object(scene, "Post2");
    EXPECT_EQ(post.tag(), "Post");                              // from the template
    ExpectNear(post.transform()->localPosition(), {10, 0, 0});  // from the instance
    ExpectNear(Object(scene, "Post2/Barrel").transform()->localPosition(), {0, 0, 1});
    Object(scene, "Post2/Flag");  // an extra child after the template's own
    // The Transform that every object has, then the template's Weapon, then the Mover added by the
    // instance. The template's components must keep their places before the added ones.
    ASSERT_EQ(post.components().size(), 3u);
    EXPECT_TRUE(dynamic_cast<Weapon*>(post.components()[1].get()));
    EXPECT_TRUE(dynamic_cast<Mover*>(post.components()[2].get()));

    // References inside the template point into each instance's own copy.
    auto* weapon = post.GetComponent<Weapon>();
    EXPECT_EQ(weapon->damage, 40);
    // Copying the pointer as it stands would leave it on the template's own Barrel. It has to be
    // turned to the matching object within this copy.
    EXPECT_EQ(weapon->barrel.get(), &Object(scene, "Post2/Barrel"));
    EXPECT_EQ(weapon->sight.get(), &Object(scene, "Post2/Scope"));
    // A second instance of the template, to show that the two do not share their parts.
    auto* plain = Object(scene, "SniperPost").GetComponent<Weapon>();
    EXPECT_EQ(plain->barrel.get(), &Object(scene, "SniperPost/Barrel"));
    EXPECT_EQ(plain->sight.get(), &Object(scene, "SniperPost/Scope"));
    ExpectNear(Object(scene, "SniperPost").transform()->localPosition(), {0, 5, 0});
}

TEST_F(SceneLoaderTest, AwakeRunsOnlyAfterTheWholeFileIsBuilt) {
    Scene& scene = LoadGoodScene();
    // ASSERT, because the two entries are indexed below.
    ASSERT_EQ(awoken.size(), 2u) << "templates never wake";
    for (const Awoken& entry : awoken) {
        EXPECT_TRUE(entry.weaponSet) << entry.path;
        // Waking each component as it is made would give the first entry a smaller count than the
        // finished scene's 11 objects. Equal counts mean that building was over before the first
        // Awake.
        EXPECT_EQ(entry.objectCount, scene.objectCount()) << entry.path;
    }
    // They wake in the order of the file, where the post comes after the player.
    EXPECT_EQ(awoken[0].path, "Level1/Player");
    EXPECT_EQ(awoken[1].path, "Post2");
}

// The loader has to build and check the new scene apart from the running one and swap them only on
// success. Here object A is good and B is not, so the fault turns up when part of the new scene
// has already been read.
TEST_F(SceneLoaderTest, ARefusedFileLeavesThePreviousSceneAsItWas) {
    Scene& before = LoadGoodScene();
    const size_t objects = before.objectCount();
    // Write returns an absolute path, so the file is found although the asset root still points at
    // the data folder of the good scene.
    TempAssets assets;
    // The first objects are fine and would wake if anything of the file were kept.
    engine.AddScene(JsonScene("Broken", 1, assets.Write("scenes/Broken.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Mover"}]},
        {"name": "B", "components": [{"type": "Mover", "speed": "fast"}]}]})")));
    // The good scene has just left two entries. With the list empty, anything in it later must
    // come from the refused file.
    awoken.clear();

    EXPECT_FALSE(engine.LoadNow("Broken"));
    // Same address, same name and same count of objects: the old scene was neither replaced nor
    // rebuilt nor added to.
    EXPECT_EQ(&engine.activeScene(), &before);
    EXPECT_EQ(engine.activeScene().name(), "Loaded");
    EXPECT_EQ(before.objectCount(), objects);
    EXPECT_TRUE(Object(before, "Level1/Player").activeInHierarchy());
    EXPECT_TRUE(awoken.empty());
    EXPECT_TRUE(
        Log::Contains(R"(objects[1].components[0].speed: expected number, found string "fast")"));
    Frames(2);  // and the old scene goes on running
}

struct BrokenCase {
    const char* what;
    // Keys are paths under the asset root. The scene itself must be present under exactly this
    // name, as it is the one that RefusalOf loads.
    std::map<std::string, std::string> files;  // scenes/GamePlay.json and any templates
    const char* error;                         // a part of the message
};

// Loads the case's scenes/GamePlay.json from its own assets; the load must fail with the case's
// message, which comes back.
std::string RefusalOf(const BrokenCase& c) {
    // A new folder for each case, so a template written for one cannot be found by another.
    TempAssets assets;
    // Templates are looked up under the root, so it has to be set before the load.
    SetAssetRoot(assets.root());
    for (const auto& [relative, text] : c.files) {
        assets.Write(relative, text);
    }
    Scene scene("GamePlay", 2);
    std::string error;
    // The load reports failure by returning false and puts the reason in error. The scene here is
    // a local one with no engine behind it.
    EXPECT_FALSE(LoadSceneFile(scene, assets.root() / "scenes/GamePlay.json", error)) << c.what;
    EXPECT_NE(error.find(c.error), std::string::npos)
        << c.what << "\n  error: " << error << "\n  wanted: " << c.error;
    return error;
}

TEST_F(SceneLoaderTest, BrokenFilesAreRefusedWithFilePlaceAndReason) {
    // A message gives the file, then the place within it, then the reason. Places inside valid
    // JSON are indexes from 0, so objects[3] is the fourth object, while syntax errors give line
    // and column from 1: column 16 in the first case is the second comma. A fault inside a
    // template names the template's file first and adds where it was instanced. The name
    // "../scenes/GamePlay" is refused although it leads to a file that exists, so the rule is
    // about the name. Without the check for cycles, A and B would go on instancing each other
    // without end.
    const BrokenCase cases[] = {
        {"syntax",
         {{"scenes/GamePlay.json", "{\"objects\": [\n  {\"name\": \"A\",, }\n]}"}},
         "assets/scenes/GamePlay.json: line 2, column 16: syntax error"},
        {"number overflow",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A", "layer": 1e400}]})"}},
         "assets/scenes/GamePlay.json: number overflow parsing '1e400'"},
        {"field type",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A"}, {"name": "B"}, {"name": "C"},
            {"name": "D", "components": [{"type": "Mover", "speed": "one"}]}]})"}},
         R"(assets/scenes/GamePlay.json: objects[3].components[0].speed: expected number, found string "one")"},
        {"nested field",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A", "children": [{"name": "B",
            "components": [{"type": "Mover", "route": [null, 5]}]}]}]})"}},
         "objects[0].children[0].components[0].route[1]: expected reference"},
        {"unknown component",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mvoer"}]}]})"}},
         R"(objects[0].components[0].type: unknown component type "Mvoer")"},
        {"transform component",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})"}},
         "objects[0].components[0].type: every object has its Transform"},
        {"missing type",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"speed": 1}]}]})"}},
         R"(objects[0].components[0]: missing "type")"},
        {"unknown field",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mover", "sped": 1}]}]})"}},
         "objects[0].components[0].sped: unknown field"},
        {"state field",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mover", "travelled": 1}]}]})"}},
         "objects[0].components[0].travelled: runtime state, not set from data"},
        {"enabled type",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mover", "enabled": 1}]}]})"}},
         "objects[0].components[0].enabled: expected boolean, found integer 1"},
        {"missing name",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A"}, {"tag": "B"}]})"}},
         R"(objects[1]: missing "name")"},
        {"object key",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A", "postion": [1, 2, 3]}]})"}},
         "objects[0].postion: unknown key of an object"},
        {"position",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A", "position": [1, 2]}]})"}},
         "objects[0].position: expected vector3 [x, y, z], found array of 2"},
        {"layer",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A", "layer": 40}]})"}},
         "objects[0].layer: expected a layer from 0 to 31, found integer 40"},
        {"file key",
         {{"scenes/GamePlay.json", R"({"object": []})"}},
         "assets/scenes/GamePlay.json: object: unknown key of a scene file"},
        {"not an object",
         {{"scenes/GamePlay.json", "[1, 2]"}},
         R"(assets/scenes/GamePlay.json: expected an object of "objects" and "templates", found array of 2)"},
        {"duplicate id",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "children": [{"name": "C", "id": "x"}]}]})"}},
         R"(objects[1].children[0].id: duplicate id "x")"},
        {"unknown id",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mover", "effect": {"id": "y"}}]}]})"}},
         R"(objects[0].components[0].effect: unknown id "y")"},
        {"unknown path",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mover", "effect": "A/B"}]}]})"}},
         R"(objects[0].components[0].effect: no object at path "A/B")"},
        {"wrong component",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "Level1", "children": [{"name": "Player",
            "components": [{"type": "Mover", "weapon": "Level1/Player"}]}]}]})"}},
         "objects[0].children[0].components[0].weapon: expected an object with a Weapon, found "
         "Level1/Player"},
        {"unknown template",
         {{"scenes/GamePlay.json", R"({"objects": [{"instance": "Tower"}]})"}},
         R"(objects[0].instance: unknown template "Tower": none in this scene and no file assets/templates/Tower.json)"},
        {"template outside the folder",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mover", "effect": {"template": "../scenes/GamePlay"}}]}]})"}},
         R"(effect: template names are plain file names, found "../scenes/GamePlay")"},
        {"duplicate template",
         {{"scenes/GamePlay.json", R"({"templates": [{"name": "T"}, {"name": "T"}]})"}},
         R"(templates[1]: duplicate template "T")"},
        {"instance cycle",
         {{"scenes/GamePlay.json", R"({"objects": [{"instance": "A"}]})"},
          {"templates/A.json", R"({"name": "A", "children": [{"instance": "B"}]})"},
          {"templates/B.json", R"({"name": "B", "children": [{"instance": "A"}]})"}},
         "a cycle of instances: A -> B -> A"},
        {"scene template cycle",
         {{"scenes/GamePlay.json",
           R"({"templates": [{"name": "T", "children": [{"instance": "T"}]}]})"}},
         "templates[0].children[0].instance: a cycle of instances: T -> T"},
        {"broken template file",
         {{"scenes/GamePlay.json",
           R"({"objects": [{"name": "A", "components": [{"type": "Mover", "effect": {"template": "Bullet"}}]}]})"},
          {"templates/Bullet.json", R"({"name": "Bullet",)"}},
         "objects[0].components[0].effect: assets/templates/Bullet.json: line 1"},
        {"fault inside an instanced template",
         {{"scenes/GamePlay.json", R"({"objects": [{"name": "A"}, {"instance": "Post"}]})"},
          {"templates/Post.json",
           R"({"name": "Post", "components": [{"type": "Mover", "kind": "FLYER"}]})"}},
         R"(assets/templates/Post.json: components[0].kind: expected one of WALKER, SNIPER, found string "FLYER" (instanced at assets/scenes/GamePlay.json: objects[1]))"},
    };
    for (const BrokenCase& c : cases) {
        const std::string error = RefusalOf(c);
        // Searching backwards from position 0 can match only at the very start, so 0 means that
        // the text begins with it.
        EXPECT_EQ(error.rfind("assets/", 0), 0u) << "starts with the file: " << error;
    }
}

TEST_F(SceneLoaderTest, AMissingFileIsNamed) {
    TempAssets assets;
    SetAssetRoot(assets.root());
    Scene scene("GamePlay", 2);
    std::string error;
    // Nothing was written under this root, so neither the file nor its folder exists. The whole
    // message is compared, which also shows that no absolute path gets into it.
    EXPECT_FALSE(LoadSceneFile(scene, AssetPath("scenes/Nowhere.json"), error));
    EXPECT_EQ(error, "assets/scenes/Nowhere.json: cannot read the file");
}

// Behaviour keeps enabled behind a method, while BoxCollider has it as a plain member. The same
// key in the data must reach both.
TEST_F(SceneLoaderTest, AComponentThatIsNoBehaviourTakesEnabledAmongItsFields) {
    TempAssets assets;
    SetAssetRoot(assets.root());
    assets.Write("scenes/Wall.json", R"({"objects": [{"name": "Wall", "components": [
        {"type": "BoxCollider", "enabled": false, "size": [4, 3, 0.5]}]}]})");
    Scene scene("Wall", 3);
    std::string error;
    // Stops the test on failure, as the lines below follow the pointer that FindPath returns.
    ASSERT_TRUE(LoadSceneFile(scene, AssetPath("scenes/Wall.json"), error)) << error;
    const auto* wall = scene.FindPath("Wall", true)->GetComponent<BoxCollider>();
    ASSERT_NE(wall, nullptr);
    EXPECT_FALSE(wall->enabled);
}

// A parser that lets the last value win would hide the first without a word. In the second case
// the later key is spelled with an escape that stands for the letter e, so keys must be compared
// after escapes are decoded. In the first, column 15 is the quote that opens the first "name".
TEST_F(SceneLoaderTest, KeysGivenTwiceAreRefusedNamingBothPlaces) {
    const BrokenCase cases[] = {
        {"an object's key",
         {{"scenes/GamePlay.json", "{\"objects\": [{\"name\": \"A\",\n  \"name\": \"B\"}]}"}},
         "assets/scenes/GamePlay.json: line 2, column 3: key \"name\" appears twice in one "
         "object; first at line 1, column 15"},
        {"a field in a template file",
         {{"scenes/GamePlay.json", R"({"objects": [{"instance": "Post"}]})"},
          {"templates/Post.json",
           R"({"name": "Post", "components": [{"type": "Mover", "speed": 1, "sp\u0065ed": 2}]})"}},
         "assets/templates/Post.json: line 1, column 63: key \"speed\" appears twice in one "
         "object; first at line 1, column 51"},
    };
    for (const BrokenCase& c : cases) {
        // The text returned is not needed here, since RefusalOf has already checked it against the
        // case.
        RefusalOf(c);
    }
}

TEST_F(SceneLoaderTest, AFolderInPlaceOfTheFileIsNamed) {
    TempAssets assets;
    SetAssetRoot(assets.root());
    // Makes a folder with the name of a scene file, so the name alone gives no sign of the
    // problem.
    std::filesystem::create_directories(AssetPath("scenes/Folder.json"));
    Scene scene("GamePlay", 2);
    std::string error;
    EXPECT_FALSE(LoadSceneFile(scene, AssetPath("scenes/Folder.json"), error));
    EXPECT_EQ(error, "assets/scenes/Folder.json: is a folder, not a file");
}

class Lookout : public Behaviour {
public:
    // The two numbers are the range and the last argument its unit, and all three appear in the
    // warning. The range does not clamp: a value outside it is kept.
    void Fields(FieldVisitor& visitor) override { FIELD(FOVTarget, 1, 179, "degrees"); }
    float FOVTarget = 60;
};

// The file is loaded twice and holds two instances of Tower, so the template's bad value comes up
// again and again, yet each place in a file may warn just once. The value 500 stays as written,
// because the range gives advice and does not refuse the file.
TEST_F(SceneLoaderTest, AValueOutsideItsRangeLoadsWithOneWarningPerPlace) {
    // SetUp registers Weapon and Mover alone, so this type must be known before the file names it.
    ComponentRegistry::Instance().Register<Lookout>("Lookout");
    TempAssets assets;
    SetAssetRoot(assets.root());
    assets.Write("scenes/Range.json", R"({"objects": [
        {"name": "A", "components": [{"type": "Lookout", "FOVTarget": 500}]},
        {"instance": "Tower"}, {"instance": "Tower"}]})");
    assets.Write("templates/Tower.json",
                 R"({"name": "Tower", "components": [{"type": "Lookout", "FOVTarget": 0}]})");
    for (int load = 0; load < 2; ++load) {
        Scene scene("Range", 3);
        std::string error;
        ASSERT_TRUE(LoadSceneFile(scene, AssetPath("scenes/Range.json"), error)) << error;
        EXPECT_FLOAT_EQ(scene.FindPath("A", true)->GetComponent<Lookout>()->FOVTarget, 500);
    }
    // The count is taken after both loads, so a record of warnings that began anew with each load
    // would give 2.
    EXPECT_EQ(Log::CountContaining("assets/scenes/Range.json: objects[0].components[0].FOVTarget: "
                                   "expected 1 to 179 degrees, found 500; loaded as it is"),
              1u);
    EXPECT_EQ(Log::CountContaining("assets/templates/Tower.json: components[0].FOVTarget: "
                                   "expected 1 to 179 degrees, found 0"),
              1u)
        << "a template instanced twice warns once";
}

// Uses no fixture, so it sets the root and the echo itself and ends with the override removed.
// With an override in place, a path below the root is shown from assets/ onwards, and one outside
// it is shown unchanged.
TEST(Assets, PathsResolveUnderTheRootNextToTheExecutableOrTheOverride) {
    SetAssetRoot("/data/game/assets");
    EXPECT_EQ(AssetPath("scenes/GamePlay.json"), "/data/game/assets/scenes/GamePlay.json");
    EXPECT_EQ(AssetDisplayPath("/data/game/assets/templates/Bullet.json"),
              "assets/templates/Bullet.json");
    EXPECT_EQ(AssetDisplayPath("/elsewhere/x.json"), "/elsewhere/x.json");
    // With the override gone, the root is worked out from the executable's place, so it must come
    // out absolute wherever the tests are started.
    SetAssetRoot({});
    Log::SetEcho(false);
    EXPECT_TRUE(AssetRoot().is_absolute()) << "never the working directory";
    EXPECT_EQ(AssetRoot().filename(), "assets");
}

}  // namespace
