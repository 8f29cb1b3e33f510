// Lookups by type and the frame's callback passes: what a behaviour finds and receives must not
// depend on the shortcuts the engine takes to find and call it.
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"

using namespace engine;

namespace {

std::vector<std::string> calls;

class Noted : public Behaviour {
protected:
    void Note(const char* what) { calls.push_back(gameObject()->name + "." + what); }
};

class Every : public Noted {
public:
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        if (onUpdate) {
            std::exchange(onUpdate, nullptr)();
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    std::function<void()> onUpdate;
};

class OnlyLate : public Noted {
public:
    void LateUpdate() override { Note("LateUpdate"); }
};

// Its LateUpdate comes from its base.
class FromBase : public OnlyLate {};

// A callback the class makes private still runs.
class Hidden : public Noted {
    void Update() override { Note("Update"); }
};

// Attached without its type in sight, as the loader attaches what the registry makes.
class Unseen : public Noted {
public:
    void OnGUI() override { Note("OnGUI"); }
};

// An interface beside the behaviour base, so a match has to move the pointer.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual int Press() = 0;
};

class Button : public Noted, public Pressable {
public:
    int Press() override { return 7; }
};

class Plain : public Component {};

class DispatchTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        calls.clear();
    }
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(DispatchTest, LookupsByExactClassBaseAndInterfaceFindWhatACastFinds) {
    GameObject* object = nullptr;
    Button* button = nullptr;
    FromBase* derived = nullptr;
    OnlyLate* late = nullptr;
    Plain* plain = nullptr;
    Load([&](Scene& scene) {
        object = scene.CreateHeldObject("O");
        // Button first: its "no" to OnlyLate must not become FromBase's answer.
        button = object->AddComponent<Button>();
        plain = object->AddComponent<Plain>();
        derived = object->AddComponent<FromBase>();
        late = object->AddComponent<OnlyLate>();
    });
    for (int round = 0; round < 2; ++round) {  // the second round reads the cached answers
        SCOPED_TRACE(round);
        EXPECT_EQ(object->GetComponent<Component>(), object->transform());
        EXPECT_EQ(object->GetComponent<Transform>(), object->transform());
        EXPECT_EQ(object->GetComponent<Plain>(), plain);
        EXPECT_EQ(object->GetComponent<Behaviour>(), button);
        EXPECT_EQ(object->GetComponent<OnlyLate>(), derived);
        EXPECT_EQ(object->GetComponent<FromBase>(), derived);
        EXPECT_EQ(object->GetComponent<Every>(), nullptr);
        EXPECT_EQ(object->GetComponents<OnlyLate>(), (std::vector<OnlyLate*>{derived, late}));
        EXPECT_EQ(object->GetComponents<Noted>().size(), 3u);
        Pressable* pressable = object->GetComponent<Pressable>();
        ASSERT_EQ(pressable, static_cast<Pressable*>(button));
        EXPECT_EQ(pressable->Press(), 7);
    }
    auto unseen = std::make_unique<Unseen>();
    Unseen* raw = unseen.get();
    object->Attach(std::move(unseen));
    EXPECT_EQ(object->GetComponent<Unseen>(), raw);
    EXPECT_EQ(object->GetComponents<Behaviour>().back(), raw);
}

TEST_F(DispatchTest, EachPassCallsTheBehavioursThatDefineItInCreationOrder) {
    Every* first = nullptr;
    Load([&](Scene& scene) {
        first = scene.CreateHeldObject("A")->AddComponent<Every>();
        scene.CreateHeldObject("B")->AddComponent<OnlyLate>();
        scene.CreateHeldObject("C")->AddComponent<Hidden>();
        scene.CreateHeldObject("D")->AddComponent<FromBase>();
        scene.CreateHeldObject("E")->Attach(std::make_unique<Unseen>());
        scene.CreateHeldObject("F")->AddComponent<Every>();
    });
    Frames(2);  // starts everything; the second frame has a fixed step
    Take();
    // A adds a behaviour and destroys D: the newcomer joins the next frame, D goes at its end.
    first->onUpdate = [] {
        GameObject::Find("A")->AddComponent<OnlyLate>();
        Destroy(GameObject::Find("D"));
    };
    Frames(1);
    EXPECT_EQ(Take(), (Calls{"A.FixedUpdate", "F.FixedUpdate", "A.Update", "C.Update", "F.Update",
                             "A.LateUpdate", "B.LateUpdate", "D.LateUpdate", "F.LateUpdate",
                             "A.OnGUI", "E.OnGUI", "F.OnGUI", "A.OnGUI", "E.OnGUI", "F.OnGUI"}));
    // F's places moved up as D left; it must leave from where it is now.
    GameObject::Find("B")->SetActive(false);
    first->onUpdate = [] { Destroy(GameObject::Find("F")); };
    Frames(2);
    EXPECT_EQ(Take(), (Calls{"A.FixedUpdate", "F.FixedUpdate", "A.Update",      "C.Update",
                             "F.Update",      "A.LateUpdate",  "F.LateUpdate",  "A.LateUpdate",
                             "A.OnGUI",       "E.OnGUI",       "F.OnGUI",       "A.OnGUI",
                             "E.OnGUI",       "F.OnGUI",       "A.FixedUpdate", "A.Update",
                             "C.Update",      "A.LateUpdate",  "A.LateUpdate",  "A.OnGUI",
                             "E.OnGUI",       "A.OnGUI",       "E.OnGUI"}));
}

}  // namespace
