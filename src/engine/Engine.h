#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Quaternion.h"
#include "engine/Scene.h"
#include "engine/Vector3.h"

namespace engine {

// Which of the two GUI passes of a frame is running: first layout, then repaint.
enum class GuiPass { Layout, Repaint };

// A part of the engine that lives beside the scene's objects (physics, renderer, GUI, audio)
// and hooks into the frame. Each hook says when the engine calls it.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // A new scene was built, before any of its objects wakes up.
    virtual void SceneLoaded(Scene& /*scene*/) {}
    // The scene is about to be unloaded; its objects still exist.
    virtual void SceneUnloading(Scene& /*scene*/) {}
    // After FixedUpdate of all behaviours, once per fixed step.
    virtual void FixedStep(Scene& /*scene*/, float /*deltaTime*/) {}
    // After Update and the resumption pass, before LateUpdate (animation).
    virtual void AfterUpdate(Scene& /*scene*/) {}
    // After LateUpdate.
    virtual void Render(Scene& /*scene*/) {}
    virtual void BeginGuiPass(GuiPass /*pass*/) {}
    virtual void EndGuiPass(GuiPass /*pass*/) {}
    // After destroys, before a requested scene load.
    virtual void EndFrame(Scene& /*scene*/) {}
};

// A scene the game can load: it fills a fresh scene with held-back objects, or says why not.
struct SceneSource {
    std::string name;
    int buildIndex = -1;
    std::function<bool(Scene& scene, std::string& error)> build;
};

// The main loop of one game: the active scene, the scene list and the frame order.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of this process; null when none exists.
    static Engine* Current() { return current_; }

    // Scenes by name and build index (0 start, 1 "MainMenu", 2 "GamePlay", ...).
    void AddScene(SceneSource source);
    const SceneSource* FindScene(std::string_view name) const;
    const SceneSource* FindScene(int buildIndex) const;
    const std::vector<SceneSource>& sceneList() const { return scenes_; }

    // Asks for a scene change at the end of this frame.
    void RequestLoad(std::string_view name);
    void RequestLoad(int buildIndex);
    // Changes scene now (start-up, the runner); false with a logged reason when the scene is
    // unknown or its data is refused, and the current scene then stays.
    bool LoadNow(std::string_view name);
    bool LoadNow(int buildIndex);

    // Runs one frame that lasted `realSeconds` of real time. Not from inside a frame.
    void RunFrame(double realSeconds);

    Scene& activeScene() { return *scene_; }
    GuiPass guiPass() const { return guiPass_; }

    void AddSystem(EngineSystem& system);
    void RemoveSystem(EngineSystem& system);

    // Called at the end of every frame and at quit: commits the preferences, and so on.
    std::function<void()> endOfFrame;

    // Switches the scene off and destroys it with callbacks (quit).
    void Shutdown();

private:
    bool Load(const SceneSource* source, const std::string& wanted);

    static inline Engine* current_ = nullptr;
    std::vector<SceneSource> scenes_;
    std::unique_ptr<Scene> scene_;
    std::vector<EngineSystem*> systems_;
    std::optional<std::variant<std::string, int>> requestedLoad_;
    GuiPass guiPass_ = GuiPass::Layout;
    bool inFrame_ = false;  // a frame runs: its callbacks must not start another or swap scenes
};

// The scene-change calls the game makes.
class SceneManager {
public:
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    static Scene& GetActiveScene();
};

// Cloning and destroying in the active scene.
GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original);
template <class T>
T* Instantiate(const T& original, Vector3 position, Quaternion rotation) {
    GameObject* clone = Instantiate(*original.gameObject(), position, rotation);
    return clone ? clone->template GetComponent<T>() : nullptr;
}
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return SceneManager::GetActiveScene().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return SceneManager::GetActiveScene().FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
