/*
 * Checks which callbacks the engine sends to components, and in what order, by writing them down.
 * Recorder adds a "name.callback" string to the shared list `calls` whenever one arrives, and
 * Take() hands that list over and leaves it empty, so a comparison covers just what happened since
 * the last Take(). A test builds its objects inside Load, advances with Frames, and compares the
 * list with the expected one. Messages sent by name are recorded in the same list.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Time.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order between different objects shows as well as the order
// within one. It outlives a test, which is why SetUp clears it.
std::vector<std::string> calls;

// Writes every callback it receives, with its object's name, into `calls`.
class Recorder : public Behaviour {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Calling an empty std::function throws, and recorders have no hook unless a test sets
        // one.
        if (onUpdate) {
            onUpdate(*this);
        }
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Ping() { Note("Ping"); }
    // The cast to int keeps the text short: 40.0f is noted as "Damage 40", not "Damage 40.000000".
    void Damage(float amount) { Note("Damage " + std::to_string(static_cast<int>(amount))); }
    // Binds message names to handlers. The two names may differ: "ApplyDamage" runs Damage, so the
    // list shows "Damage 40".
    static void Operations(OperationList<Recorder>& operations) {
        operations.Add("Ping", &Recorder::Ping);
        operations.Add("ApplyDamage", &Recorder::Damage);
    }

    // The three fields listed here are the ones the Instantiate test expects to find on the clone;
    // the onUpdate hook is not among them.
    void Fields(FieldVisitor& visitor) override {
        FIELD(speed);
        FIELD(partner);
        FIELD(path);
    }

    // Designer fields
    float speed = 1;
    Ref<GameObject> partner;
    std::vector<Vector3> path;

    std::function<void(Recorder&)> onUpdate;

private:
    void Note(const std::string& what) { calls.push_back(gameObject()->name + "." + what); }
};

class LifecycleTest : public EngineTest {
protected:
    // The base fixture is set up first, and the list is cleared last so that nothing noted during
    // setup reaches the test.
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Instance().Register<Recorder>("Recorder");
        calls.clear();
    }
    // Calls recorded so far, then forgotten.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, LoadWakesParentsBeforeChildrenAndStartsBeforeTheFirstFixedStep) {
    Load([](Scene& scene) {
        GameObject* parent = scene.CreateHeldObject("P");
        parent->AddComponent<Recorder>();
        GameObject* child = scene.CreateObject("C", parent->transform());
        child->AddComponent<Recorder>();
        EXPECT_TRUE(calls.empty()) << "nothing wakes while the scene is being built";
    });
    // Waking goes object by object: P gets both Awake and OnEnable before C gets its Awake.
    EXPECT_EQ(Take(), (Calls{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable"}));

    // 1/60 s frames against a 0.02 s fixed step: the first frame has no fixed step, so
    // Start comes right before the first Update; the second frame has one.
    Frames(1);
    // From Start on, the order is phase by phase, parent before child within each. OnGUI goes
    // round twice in one frame.
    EXPECT_EQ(Take(), (Calls{"P.Start", "C.Start", "P.Update", "C.Update", "P.LateUpdate",
                             "C.LateUpdate", "P.OnGUI", "C.OnGUI", "P.OnGUI", "C.OnGUI"}));
    // After two frames 0.0333 s has built up: enough for one 0.02 s step, with 0.0133 s left over.
    Frames(1);
    EXPECT_EQ(Take(),
              (Calls{"P.FixedUpdate", "C.FixedUpdate", "P.Update", "C.Update", "P.LateUpdate",
                     "C.LateUpdate", "P.OnGUI", "C.OnGUI", "P.OnGUI", "C.OnGUI"}));
}

TEST_F(LifecycleTest, StartRunsBeforeAFixedStepThatComesFirst) {
    Load([](Scene& scene) { scene.CreateHeldObject("A")->AddComponent<Recorder>(); });
    Time::SetFixedDeltaTime(0.01f);  // after the load, which starts every scene at 0.02
    Take();
    // A 1/60 s frame is longer than the 0.01 s step, so this first frame already holds a fixed
    // step.
    Frames(1);
    const Calls frame = Take();
    // Stops the test here if too little was recorded, since the next lines index the list.
    ASSERT_GE(frame.size(), 2u);
    EXPECT_EQ(frame[0], "A.Start");
    EXPECT_EQ(frame[1], "A.FixedUpdate");
    Time::SetFixedDeltaTime(0.02f);
}

TEST_F(LifecycleTest, SwitchingOffAndOnRunsDisableAndEnableDownTheTree) {
    GameObject* parent = nullptr;
    Load([&](Scene& scene) {
        parent = scene.CreateHeldObject("P");
        parent->AddComponent<Recorder>();
        scene.CreateObject("C", parent->transform())->AddComponent<Recorder>();
    });
    // Lets Start run and be discarded, so that a second Start would stand out later.
    Frames(1);
    Take();
    parent->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"P.OnDisable", "C.OnDisable"}));
    Frames(1);
    EXPECT_TRUE(Take().empty()) << "switched-off objects get no callbacks";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"P.OnEnable", "C.OnEnable"})) << "Awake and Start run only once";

    // Disabling the component, unlike switching off its object, leaves the child's recorder alone.
    parent->GetComponent<Recorder>()->SetEnabled(false);
    EXPECT_EQ(Take(), (Calls{"P.OnDisable"}));
}

TEST_F(LifecycleTest, InstantiateWakesAnActiveCloneInsideTheCallAndCopiesDesignerFields) {
    GameObject* original = nullptr;
    Load([&](Scene& scene) {
        original = scene.CreateTemplate("Bullet");
        auto* recorder = original->AddComponent<Recorder>();
        GameObject* tip = scene.CreateObject("Tip", original->transform());
        recorder->speed = 7;
        recorder->partner = tip;
        recorder->path = {{1, 2, 3}, {4, 5, 6}};
    });
    Take();
    GameObject* clone = Instantiate(*original, {1, 0, 0}, Quaternion::identity());
    EXPECT_EQ(Take(), (Calls{"Bullet.Awake", "Bullet.OnEnable"}));
    auto* copied = clone->GetComponent<Recorder>();
    EXPECT_EQ(copied->speed, 7);
    EXPECT_EQ(copied->path.size(), 2u);
    ASSERT_TRUE(copied->partner);
    // The original's partner is its own child Tip, so a plain copy of the reference would still
    // point into the template.
    EXPECT_EQ(copied->partner.get(), clone->transform()->GetChild(0)->gameObject())
        << "a reference into the copied tree points at the copy";
    EXPECT_EQ(clone->transform()->position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(GameObject::Find("Bullet"), clone) << "the template itself is never found";

    // The clone takes over the template's switched-off state, which puts off its Awake until
    // SetActive(true).
    original->SetActive(false);
    GameObject* sleeping = Instantiate(*original);
    EXPECT_TRUE(Take().empty()) << "a switched-off clone sleeps until switched on";
    sleeping->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"Bullet.Awake", "Bullet.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyInUpdateTakesEffectAtTheEndOfThatFrame) {
    Load([](Scene& scene) {
        scene.CreateHeldObject("Killer")->AddComponent<Recorder>();
        scene.CreateHeldObject("Victim")->AddComponent<Recorder>();
    });
    GameObject* victim = GameObject::Find("Victim");
    // The Ref can be tested after the object is gone; the raw pointer beside it must not be used
    // by then.
    Ref<GameObject> watch = victim;
    GameObject::Find("Killer")->GetComponent<Recorder>()->onUpdate = [&](Recorder& self) {
        Destroy(victim);
        self.onUpdate = nullptr;
    };
    Frames(1);
    const Calls frame = Take();
    EXPECT_NE(std::find(frame.begin(), frame.end(), "Victim.LateUpdate"), frame.end())
        << "still there for the rest of the frame";
    // The last two entries of the frame: OnDisable comes before OnDestroy, and both after the
    // frame's other callbacks.
    EXPECT_EQ(frame[frame.size() - 2], "Victim.OnDisable");
    EXPECT_EQ(frame.back(), "Victim.OnDestroy");
    EXPECT_FALSE(watch) << "references to it read as null";
    EXPECT_EQ(GameObject::Find("Victim"), nullptr);
}

TEST_F(LifecycleTest, DelayedDestroyCountsGameTime) {
    Load([](Scene& scene) { scene.CreateHeldObject("Shell")->AddComponent<Recorder>(); });
    Ref<GameObject> shell = GameObject::Find("Shell");
    Destroy(shell.get(), 0.5f);
    // 29 frames are 0.483 s, short of the 0.5 s delay; two more make 0.517 s. Frame 30 falls right
    // on the limit, where rounding would decide, so it is not checked.
    Frames(29);
    EXPECT_TRUE(shell);
    Frames(2);
    EXPECT_FALSE(shell);
}

TEST_F(LifecycleTest, MessagesReachEveryReceiverAndAnsweredArgumentsConvert) {
    Load([](Scene& scene) {
        GameObject* root = scene.CreateHeldObject("Root");
        root->AddComponent<Recorder>();
        GameObject* part = scene.CreateObject("Part", root->transform());
        part->AddComponent<Recorder>();
    });
    Take();
    GameObject* part = GameObject::Find("Root/Part");
    // The message starts at Part itself and then climbs to Root. The int 40 is converted to the
    // float that Damage takes.
    part->SendMessageUpwards("ApplyDamage", Value(40), false);
    EXPECT_EQ(Take(), (Calls{"Part.Damage 40", "Root.Damage 40"}));
    part->SendMessage("Ping", Value(3.5f));
    EXPECT_EQ(Take(), (Calls{"Part.Ping"})) << "an argument to a handler without one is dropped";

    // The last argument says whether a missing receiver is logged: false stays silent, true writes
    // the line checked below.
    part->SendMessage("Nobody", {}, false);
    EXPECT_FALSE(Log::Contains("Nobody"));
    part->SendMessage("Nobody", {}, true);
    EXPECT_TRUE(Log::Contains("Root/Part: message Nobody has no receiver"));
    // A handler whose parameters the argument does not fit is no receiver of that message.
    part->SendMessage("ApplyDamage", Value(std::string("lots")));
    // Text does not convert to a float, so Damage never runs. The call left out the last argument,
    // and the miss is still logged.
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(Log::Contains("Root/Part: message ApplyDamage has no receiver"));
}

}  // namespace
