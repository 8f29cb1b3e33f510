/*
 * Builds a scene's objects, components and templates from a JSON file. LoadScene indexes and
 * builds the scene's templates, then its objects, and reads component fields last from pending_,
 * so that a field can refer to something described further down. Descriptions, names, places and
 * scopes are passed around as pointers and views into files_, places_ and scopes_, which stay put
 * until the Loader is gone. The first failure puts a located message in error_ and is handed up as
 * false or null, which ends the load. Root objects are created held back, so no Awake sees a
 * half-filled object.
 */
#include "engine/SceneLoader.h"

#include <algorithm>
#include <array>
#include <deque>
#include <nlohmann/json.hpp>
#include <string_view>
#include <set>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/Assets.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldJson.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Transform.h"

namespace engine {
namespace {

using nlohmann::json;

// Zero is a real position in a list, so the largest size_t stands for "no index".
constexpr size_t kNoIndex = static_cast<size_t>(-1);
// CheckKeys refuses any other key, so a new object property needs an entry here as well as the
// code that reads it.
constexpr std::array<std::string_view, 11> kObjectKeys{
    "name",     "id",    "tag",        "layer",    "active",  "position",
    "rotation", "scale", "components", "children", "instance"};
constexpr std::array<std::string_view, 2> kFileKeys{"objects", "templates"};
// Keys of a component description that are not fields: a behaviour's "enabled" is its switch; other
// components (colliders) declare "enabled" among their fields if they have one.
constexpr std::array<std::string_view, 2> kBehaviourKeys{"type", "enabled"};
constexpr std::array<std::string_view, 1> kComponentKeys{"type"};

// One file read during the load; it lives until the load ends, so names may point into it.
struct SourceFile {
    std::string display;
    json root;
};

// A place in a file, for messages: keys and indices from the file's top. The top of a
// template file remembers where it was instanced.
struct Place {
    // Links lead towards the file's top by plain pointers. A Place on the stack will do for a
    // message made on the spot; one that is kept, by a Pending or a Template, has to come from
    // places_.
    const Place* parent = nullptr;
    std::string_view key;
    size_t index = kNoIndex;
    const SourceFile* file = nullptr;
    const Place* instancedAt = nullptr;
};

const Place& FileTop(const Place& place) {
    const Place* node = &place;
    // Relies on the chain ending in a Place with its file set; the tops made in LoadScene,
    // FindTemplate and BuildInstance guarantee that.
    while (!node->file) {
        node = node->parent;
    }
    return *node;
}

// "assets/scenes/GamePlay.json: objects[3].components[0]"
std::string Location(const Place& place) {
    // Collected from the leaf upwards and then written in reverse: components[0], objects[3] comes
    // out as "objects[3].components[0]".
    std::vector<const Place*> chain;
    for (const Place* node = &place; !node->file; node = node->parent) {
        chain.push_back(node);
    }
    std::string path;
    for (auto node = chain.rbegin(); node != chain.rend(); ++node) {
        // An item of the templates list has an index but no key, so the third one adds just "[2]"
        // after its parent's "templates".
        if (!(*node)->key.empty()) {
            path += (path.empty() ? "" : ".") + std::string((*node)->key);
        }
        if ((*node)->index != kNoIndex) {
            path += "[" + std::to_string((*node)->index) + "]";
        }
    }
    const std::string& file = FileTop(place).file->display;
    return path.empty() ? file : file + ": " + path;
}

std::string InstanceNote(const Place& place) {
    // Recursive, because a template file may be instanced from another one: each level adds a
    // nested note until it reaches a top that was not instanced.
    const Place* at = FileTop(place).instancedAt;
    return at ? " (instanced at " + Location(*at) + InstanceNote(*at) + ")" : "";
}

// The name a description gives its object: its "name", else the template it instances.
std::string_view DescribedName(const json& description) {
    // {"instance": "Tank"} without a name gives "Tank". Anything that is not an object, or has no
    // string under either key, gives an empty view, which IndexTemplates reports. The view points
    // into the JSON and lives as long as its file.
    for (const char* key : {"name", "instance"}) {
        const auto found = description.is_object() ? description.find(key) : description.end();
        if (found != description.end() && found->is_string()) {
            return found->get_ref<const std::string&>();
        }
    }
    return {};
}

// Template names are plain file names, so a file cannot make the loader read outside
// assets/templates.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos;
}

void WarnOnce(const std::string& place, const std::string& message);

// Serves a single load: the caches, scopes and queued fields belong to one scene file and the
// template files it pulls in.
class Loader {
public:
    explicit Loader(Scene& scene) : scene_(scene) {}

    bool Load(const std::filesystem::path& file, std::string& error);

private:
    // Where the names in one stretch of a file are looked up: the scene's objects, or one
    // template tree (whose own paths start with the template's name), then the scene.
    struct Scope final : ReferenceResolver {
        Scope(Loader& loader, const Scope* outer, std::string_view rootName)
            : loader(loader), outer(outer), rootName(rootName) {}

        GameObject* FindPath(std::string_view path) const override;
        GameObject* FindId(std::string_view id) const override;
        GameObject* FindTemplate(std::string_view name, std::string& error) const override;

        Loader& loader;
        // Null for the scene's own scope, which ends the chain of lookups.
        const Scope* outer;
        // The name the template gives its root, kept apart from the object's real name because an
        // instance may rename it. Paths written inside the template go on working after that.
        std::string_view rootName;
        // Set once the tree is built. Component fields are read later still, so their lookups find
        // it filled.
        GameObject* root = nullptr;
        std::unordered_map<std::string_view, GameObject*> ids;
    };

    // An instance description wrapped around the template being built: its values win over the
    // template's, its components and children come after. `outer` wraps this one in turn.
    struct Layer {
        // Lives on the stack of BuildInstance and is used only while the template is built. The
        // scope and place it points to last for the whole load, so Pending entries may keep those.
        const json* description;
        Scope* scope;
        const Place* place;
        const Layer* outer;
    };

    // A component whose designer fields are read once every object exists.
    struct Pending {
        // Owned by its object once attached; this is only a handle for filling in the fields
        // later.
        Component* component;
        const json* description;
        const Scope* scope;
        const Place* objectPlace;
        size_t index;
    };

    struct Template {
        std::string_view name;  // as the scene names it (a file's name, not its root's)
        const json* description;
        const Place* place;
        const SourceFile* file;  // null for one in the scene file
        // The built tree that references to the template resolve to, null until PoolTemplate
        // succeeds.
        GameObject* pooled = nullptr;
    };

    // Returns false whatever happens, so a bool method can return the call directly; those that
    // return pointers call it and then return null.
    bool Fail(const Place& place, std::string message) {
        error_ = Location(place) + ": " + message + InstanceNote(place);
        return false;
    }
    const Place& NewPlace(const Place* parent, std::string_view key, size_t index = kNoIndex) {
        return places_.emplace_back(Place{parent, key, index});
    }
    Scope& NewScope(const Scope* outer, std::string_view rootName) {
        return scopes_.emplace_back(*this, outer, rootName);
    }

    bool LoadScene(const std::filesystem::path& path);
    const SourceFile* ReadFile(const std::filesystem::path& path);
    bool IndexTemplates(const json& list, const Place& listPlace);
    Template* FindTemplate(std::string_view name, std::string& why);
    GameObject* PoolTemplate(Template& entry);

    GameObject* Build(const json& description, const Place& place, GameObject* parent, Scope& scope,
                      bool asTemplate, const Layer* layers);
    GameObject* BuildInstance(const json& description, const json& instance, const Place& place,
                              GameObject* parent, Scope& scope, bool asTemplate,
                              const Layer* layers);
    GameObject* Create(const json& description, const Place& place, GameObject* parent,
                       bool asTemplate, const Layer* layers);
    bool CheckKeys(const json& description, const Place& place);
    bool RegisterId(const json& description, const Place& place, Scope& scope, GameObject& object);
    bool ApplyProperties(GameObject& object, const json& description, const Place& place,
                         const Layer* layers);
    bool AddComponents(GameObject& object, const json& description, const Place& place,
                       const Scope& scope);
    bool AddComponent(GameObject& object, const json& description, const Place& objectPlace,
                      size_t index, const Scope& scope);
    bool AddChildren(GameObject& object, const json& description, const Place& place, Scope& scope,
                     bool asTemplate);
    const ComponentType* TypeNamed(const std::string& name);
    bool ReadPendingFields();
    GameObject* FindScenePath(std::string_view path) const;

    Scene& scene_;
    std::string error_;
    // Deques, because appending at the end leaves existing elements where they are. Pointers to
    // earlier files, places and scopes are held all through the load, and a vector would break
    // them as it grew.
    std::deque<SourceFile> files_;
    std::deque<Place> places_;
    std::deque<Scope> scopes_;
    Scope* sceneScope_ = nullptr;
    // Entries keep their address when the map rehashes, so a Template pointer and the name that
    // views its key stay valid while more template files are added.
    std::unordered_map<std::string, Template> templates_;
    // Caches registry lookups. The keys are views of type names in the JSON.
    std::unordered_map<std::string_view, const ComponentType*> types_;
    std::unordered_map<std::string_view, GameObject*> sceneRoots_;  // first root of each name
    std::vector<std::string_view> expanding_;  // templates being built, for cycles
    std::vector<Pending> pending_;
};

// With root name "Tank", the path "Tank/Turret/Gun" searches for "Turret/Gun" under the root, and
// "Tank" alone gives the root itself. The given rootName is compared, not the object's current
// name.
GameObject* FindBelow(GameObject& root, std::string_view rootName, std::string_view path) {
    const size_t slash = path.find('/');
    if (path.substr(0, slash) != rootName) {
        return nullptr;
    }
    if (slash == std::string_view::npos) {
        return &root;
    }
    Transform* found = root.transform()->Find(path.substr(slash + 1));
    return found ? found->gameObject() : nullptr;
}

GameObject* Loader::Scope::FindPath(std::string_view path) const {
    // The template's own tree comes first, so a path inside it wins over a scene object with the
    // same path.
    if (root) {
        if (GameObject* own = FindBelow(*root, rootName, path)) {
            return own;
        }
    }
    return outer ? outer->FindPath(path) : loader.FindScenePath(path);
}

GameObject* Loader::Scope::FindId(std::string_view id) const {
    const auto found = ids.find(id);
    if (found != ids.end()) {
        return found->second;
    }
    // An id in the inner scope hides the same id further out.
    return outer ? outer->FindId(id) : nullptr;
}

GameObject* Loader::Scope::FindTemplate(std::string_view name, std::string& error) const {
    Template* entry = loader.FindTemplate(name, error);
    if (!entry) {
        return nullptr;
    }
    // A template file that is merely referenced by a field is built here, on first use.
    GameObject* pooled = entry->pooled ? entry->pooled : loader.PoolTemplate(*entry);
    if (!pooled) {
        // Building reports through error_, but this lookup was called by a field reader that
        // expects the message in its own argument and adds the field's location to it.
        error = std::move(loader.error_);
    }
    return pooled;
}

GameObject* Loader::FindScenePath(std::string_view path) const {
    const size_t slash = path.find('/');
    const auto root = sceneRoots_.find(path.substr(0, slash));
    // The root's own name is passed in, so the first part matches by construction. Only the first
    // root of a name is searched, since sceneRoots_ keeps no others.
    return root == sceneRoots_.end() ? nullptr : FindBelow(*root->second, root->second->name, path);
}

const SourceFile* Loader::ReadFile(const std::filesystem::path& path) {
    SourceFile& file = files_.emplace_back();
    file.display = AssetDisplayPath(path);
    std::string why;
    if (!ReadJsonDocument(path, file.root, why)) {
        error_ = file.display + ": " + why;
        return nullptr;
    }
    return &file;
}

// On failure, error gets the message, and objects already built stay in the scene, as nothing here
// takes them back. On success, error is left untouched.
bool Loader::Load(const std::filesystem::path& path, std::string& error) {
    try {
        if (LoadScene(path)) {
            return true;
        }
    } catch (const json::exception& unreadable) {
        // The checks above ask each value its type first; this is the net below them.
        error_ = AssetDisplayPath(path) + ": " + DescribeJsonError(unreadable);
    }
    error = std::move(error_);
    return false;
}

bool Loader::LoadScene(const std::filesystem::path& path) {
    const SourceFile* file = ReadFile(path);
    if (!file) {
        return false;
    }
    const Place& top = places_.emplace_back(Place{nullptr, {}, kNoIndex, file, nullptr});
    const json& root = file->root;
    if (!root.is_object()) {
        return Fail(top, "expected an object of \"objects\" and \"templates\", found " +
                             DescribeJson(root));
    }
    // Both keys are optional, but their values are checked to be arrays up front, so the loops
    // below can index them directly.
    for (const auto& [key, value] : root.items()) {
        if (std::find(kFileKeys.begin(), kFileKeys.end(), key) == kFileKeys.end()) {
            return Fail(Place{&top, key}, "unknown key of a scene file");
        }
        if (!value.is_array()) {
            return Fail(Place{&top, key}, "expected array, found " + DescribeJson(value));
        }
    }
    // Has neither a root nor an outer scope, so its path lookups go straight to FindScenePath. It
    // must exist before any template is built, because template scopes use it as their outer one.
    sceneScope_ = &NewScope(nullptr, {});
    const auto templates = root.find("templates");
    if (templates != root.end() && !IndexTemplates(*templates, NewPlace(&top, "templates"))) {
        return false;
    }
    const auto objects = root.find("objects");
    for (size_t i = 0; objects != root.end() && i < objects->size(); ++i) {
        if (!Build((*objects)[i], NewPlace(&top, "objects", i), nullptr, *sceneScope_, false,
                   nullptr)) {
            return false;
        }
    }
    // Waits until all objects exist, so a component of the first object can refer to the last one.
    return ReadPendingFields();
}

bool Loader::IndexTemplates(const json& list, const Place& listPlace) {
    for (size_t i = 0; i < list.size(); ++i) {
        const Place& place = NewPlace(&listPlace, {}, i);
        const std::string_view name = DescribedName(list[i]);
        if (name.empty()) {
            return Fail(place, "a template needs a \"name\"");
        }
        // The entry keeps pointers to the description and its place, both of which outlive the
        // map's use of them. The null file marks a template from the scene file itself.
        const auto [entry, added] =
            templates_.emplace(std::string(name), Template{{}, &list[i], &place, nullptr});
        if (!added) {
            return Fail(place, "duplicate template " + json(name).dump());
        }
        // The view has to point at the key stored in the map, which exists only after the
        // insertion.
        entry->second.name = entry->first;
    }
    // All are indexed before any is built, so templates may instance each other in any order.
    for (size_t i = 0; i < list.size(); ++i) {
        // Looked up again by name, as building one template may add entries for template files.
        // One that was already built by an earlier reference is returned as it is.
        if (!PoolTemplate(templates_.at(std::string(DescribedName(list[i]))))) {
            return false;
        }
    }
    return true;
}

Loader::Template* Loader::FindTemplate(std::string_view name, std::string& why) {
    // The scene's own templates are found before any file is looked for, so they win over a
    // template file of the same name. A file read once is also found here, and so is not read
    // again.
    const auto known = templates_.find(std::string(name));
    if (known != templates_.end()) {
        return &known->second;
    }
    if (!IsPlainName(name)) {
        why = "template names are plain file names, found " + json(name).dump();
        return nullptr;
    }
    const std::filesystem::path path = AssetPath("templates/" + std::string(name) + ".json");
    std::error_code ignored;
    // Taking an error code keeps exists from throwing; a path that cannot be examined is reported
    // as an unknown template.
    if (!std::filesystem::exists(path, ignored)) {
        why = "unknown template " + json(name).dump() + ": none in this scene and no file " +
              AssetDisplayPath(path);
        return nullptr;
    }
    const SourceFile* file = ReadFile(path);
    if (!file) {
        why = std::move(error_);
        return nullptr;
    }
    // This top carries no instancing place, as the file may be reached by a field reference.
    // BuildInstance makes a top of its own for each instance.
    const Place& top = places_.emplace_back(Place{nullptr, {}, kNoIndex, file, nullptr});
    const auto entry =
        templates_.emplace(std::string(name), Template{{}, &file->root, &top, file}).first;
    entry->second.name = entry->first;
    return &entry->second;
}

GameObject* Loader::PoolTemplate(Template& entry) {
    if (entry.pooled) {
        return entry.pooled;  // an earlier template instanced or referenced it
    }
    Scope& scope = NewScope(sceneScope_, DescribedName(*entry.description));
    // On the stack of names while building, so that a template which instances itself, directly or
    // through others, is caught by BuildInstance.
    expanding_.push_back(entry.name);
    GameObject* root = Build(*entry.description, *entry.place, nullptr, scope, true, nullptr);
    expanding_.pop_back();
    scope.root = root;
    entry.pooled = root;
    return root;
}

GameObject* Loader::Build(const json& description, const Place& place, GameObject* parent,
                          Scope& scope, bool asTemplate, const Layer* layers) {
    if (!description.is_object()) {
        Fail(place, "expected an object description, found " + DescribeJson(description));
        return nullptr;
    }
    if (!CheckKeys(description, place)) {
        return nullptr;
    }
    const auto instance = description.find("instance");
    // An instance creates no object of its own. BuildInstance builds the template in its place and
    // passes this description along as a layer over it.
    if (instance != description.end()) {
        return BuildInstance(description, *instance, place, parent, scope, asTemplate, layers);
    }
    // The order counts: the id and components need the object, and children need it as their
    // parent. A failed step returns null at once and skips the rest.
    GameObject* object = Create(description, place, parent, asTemplate, layers);
    if (!object || !RegisterId(description, place, scope, *object) ||
        !ApplyProperties(*object, description, place, layers) ||
        !AddComponents(*object, description, place, scope) ||
        !AddChildren(*object, description, place, scope, asTemplate)) {
        return nullptr;
    }
    // What the instances around this tree add comes after the template's own parts.
    for (const Layer* layer = layers; layer; layer = layer->outer) {
        if (!RegisterId(*layer->description, *layer->place, *layer->scope, *object) ||
            !AddComponents(*object, *layer->description, *layer->place, *layer->scope) ||
            !AddChildren(*object, *layer->description, *layer->place, *layer->scope, asTemplate)) {
            return nullptr;
        }
    }
    return object;
}

GameObject* Loader::BuildInstance(const json& description, const json& instance, const Place& place,
                                  GameObject* parent, Scope& scope, bool asTemplate,
                                  const Layer* layers) {
    const Place at{&place, "instance"};
    if (!instance.is_string()) {
        Fail(at, "expected string, found " + DescribeJson(instance));
        return nullptr;
    }
    const std::string& name = instance.get_ref<const std::string&>();
    // expanding_ holds the templates now being built, outermost first. With A and B in it, an
    // instance of A inside B reports "A -> B -> A"; names before the first A are left out.
    const auto seen = std::find(expanding_.begin(), expanding_.end(), name);
    if (seen != expanding_.end()) {
        std::string cycle;
        for (auto step = seen; step != expanding_.end(); ++step) {
            cycle += std::string(*step) + " -> ";
        }
        Fail(at, "a cycle of instances: " + cycle + name);
        return nullptr;
    }
    std::string why;
    Template* entry = FindTemplate(name, why);
    if (!entry) {
        Fail(at, why);
        return nullptr;
    }
    // A template file's messages say where it was instanced; one in the scene file is
    // found by its own place there.
    const Place& top = entry->file
                           ? places_.emplace_back(Place{nullptr, {}, kNoIndex, entry->file, &place})
                           : *entry->place;
    // A fresh scope for each instance, so two instances of one template do not clash over its ids.
    // The outer scope is the scene's and not the caller's, so a template does not see names of
    // another template that instances it.
    Scope& inner = NewScope(sceneScope_, DescribedName(*entry->description));
    // Put on top of the layers already there, which makes the older ones its outer layers; they
    // win in Effective.
    const Layer layer{&description, &scope, &place, layers};
    expanding_.push_back(name);
    // The asTemplate flag is passed through, so an instance inside a template joins the templates
    // and one in the scene becomes a scene object.
    GameObject* root = Build(*entry->description, top, parent, inner, asTemplate, &layer);
    expanding_.pop_back();
    inner.root = root;
    return root;
}

bool Loader::CheckKeys(const json& description, const Place& place) {
    for (const auto& [key, value] : description.items()) {
        // A misspelt key stops the load here, where it would otherwise be dropped silently.
        if (std::find(kObjectKeys.begin(), kObjectKeys.end(), key) == kObjectKeys.end()) {
            return Fail(Place{&place, key}, "unknown key of an object");
        }
    }
    return true;
}

// The value of `key` for the object: the outermost instance that sets it wins.
struct Setting {
    // Null when neither the object's own description nor any layer has the key. The place goes
    // with the value, so an error names the file and instance that supplied it.
    const json* value = nullptr;
    const Place* place = nullptr;
};
// A template because Loader::Layer is private and cannot be named here; the type is deduced from
// the argument.
template <class Layers>
Setting Effective(std::string_view key, const json& description, const Place& place,
                  const Layers* layers) {
    Setting setting;
    const auto own = description.find(key);
    if (own != description.end()) {
        setting = {&*own, &place};
    }
    // Later finds overwrite earlier ones on the way out. If the template sets the tag "Enemy", its
    // instance "Boss" and the outermost instance none, the result is "Boss".
    for (const Layers* layer = layers; layer; layer = layer->outer) {
        const auto found = layer->description->find(key);
        if (found != layer->description->end()) {
            setting = {&*found, layer->place};
        }
    }
    return setting;
}

GameObject* Loader::Create(const json& description, const Place& place, GameObject* parent,
                           bool asTemplate, const Layer* layers) {
    // The object's own description needs a name even when an instance overrides it, and this check
    // also ensures that Effective below finds a value.
    if (!description.contains("name")) {
        Fail(place, "missing \"name\"");
        return nullptr;
    }
    const Setting name = Effective("name", description, place, layers);
    if (!name.value->is_string()) {
        Fail(Place{name.place, "name"}, "expected string, found " + DescribeJson(*name.value));
        return nullptr;
    }
    std::string text = name.value->get<std::string>();
    if (asTemplate) {
        GameObject* object = scene_.CreateTemplate(std::move(text));
        // CreateTemplate takes no parent, so a template's children are linked here, whereas scene
        // children are linked by CreateObject.
        if (parent) {
            object->transform()->SetParent(parent->transform(), false);
        }
        return object;
    }
    if (parent) {
        // Not held back itself; the held root above it keeps the whole tree asleep.
        return scene_.CreateObject(std::move(text), parent->transform());
    }
    GameObject* object = scene_.CreateHeldObject(std::move(text));
    // The key is a view of the object's own name, so that name must not change during the load.
    // emplace keeps the first root when a second one has the same name.
    sceneRoots_.emplace(object->name, object);
    return object;
}

bool Loader::RegisterId(const json& description, const Place& place, Scope& scope,
                        GameObject& object) {
    const auto id = description.find("id");
    if (id == description.end()) {
        return true;
    }
    if (!id->is_string()) {
        return Fail(Place{&place, "id"}, "expected string, found " + DescribeJson(*id));
    }
    const std::string& text = id->get_ref<const std::string&>();
    // Ids are unique per scope, not per file set. A template's root can have one id inside the
    // template and another from the instance around it, since each is entered in its own scope.
    if (!scope.ids.emplace(text, &object).second) {
        return Fail(Place{&place, "id"}, "duplicate id " + json(text).dump());
    }
    return true;
}

bool Loader::ApplyProperties(GameObject& object, const json& description, const Place& place,
                             const Layer* layers) {
    // Typed through the field reader, so the messages match those of component fields.
    bool failed = false;
    // Returns true only when the key is set somewhere and was read, so absent keys leave the
    // object's defaults alone. After the first failure later calls do nothing, which keeps the
    // first message in error_.
    const auto read = [&](std::string_view key, const FieldRef& field) {
        const Setting setting = Effective(key, description, place, layers);
        if (failed || !setting.value) {
            return false;
        }
        std::string why;
        if (!ReadField(field, *setting.value, *sceneScope_, why)) {
            // Fail returns false, so this sets failed to true while recording the message.
            failed = !Fail(Place{setting.place, key}, why);
        }
        return !failed;
    };
    std::string tag;
    if (read("tag", &tag)) {
        object.SetTag(std::move(tag));
    }
    int layer = 0;
    if (read("layer", &layer)) {
        // Layers 0 and 31 pass, -1 and 32 do not. The setting is looked up once more to blame the
        // description that supplied the number, which may be an outer instance.
        if (layer < 0 || layer > 31) {
            const Setting setting = Effective("layer", description, place, layers);
            return Fail(Place{setting.place, "layer"},
                        "expected a layer from 0 to 31, found " + DescribeJson(*setting.value));
        }
        object.SetLayer(layer);
    }
    bool active = true;
    if (read("active", &active)) {
        object.SetActive(active);
    }
    Transform& transform = *object.transform();
    Vector3 position;
    if (read("position", &position)) {
        transform.SetLocalPosition(position);
    }
    Quaternion rotation;
    if (read("rotation", &rotation)) {
        transform.SetLocalRotation(rotation);
    }
    Vector3 scale;
    if (read("scale", &scale)) {
        transform.SetLocalScale(scale);
    }
    // The steps above run through after a failed read without applying anything, so the outcome is
    // reported here.
    return !failed;
}

bool Loader::AddComponents(GameObject& object, const json& description, const Place& place,
                           const Scope& scope) {
    const auto list = description.find("components");
    if (list == description.end()) {
        return true;
    }
    if (!list->is_array()) {
        return Fail(Place{&place, "components"}, "expected array, found " + DescribeJson(*list));
    }
    for (size_t i = 0; i < list->size(); ++i) {
        if (!AddComponent(object, (*list)[i], place, i, scope)) {
            return false;
        }
    }
    return true;
}

const ComponentType* Loader::TypeNamed(const std::string& name) {
    const auto known = types_.find(name);
    if (known != types_.end()) {
        return known->second;
    }
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    // The key is a view of the caller's string, so name has to live in a loaded JSON file and not
    // be a temporary. A failed lookup is cached as null too.
    types_.emplace(name, type);
    return type;
}

bool Loader::AddComponent(GameObject& object, const json& description, const Place& objectPlace,
                          size_t index, const Scope& scope) {
    const Place place{&objectPlace, "components", index};
    if (!description.is_object()) {
        return Fail(place, "expected a component description, found " + DescribeJson(description));
    }
    const auto typeName = description.find("type");
    if (typeName == description.end()) {
        return Fail(place, "missing \"type\"");
    }
    if (!typeName->is_string()) {
        return Fail(Place{&place, "type"}, "expected string, found " + DescribeJson(*typeName));
    }
    const std::string& name = typeName->get_ref<const std::string&>();
    const ComponentType* type = TypeNamed(name);
    // A registered type without a create function cannot be built from a file and is reported like
    // an unknown one.
    if (!type || !type->create) {
        return Fail(Place{&place, "type"}, "unknown component type " + json(name).dump());
    }
    // NewObject's objects come with a transform, so a second one from the file is refused.
    if (type->type == typeid(Transform)) {
        return Fail(Place{&place, "type"},
                    "every object has its Transform; set position, rotation and scale on the "
                    "object");
    }
    std::unique_ptr<Component> component = type->create();
    const auto enabled = description.find("enabled");
    auto* behaviour = dynamic_cast<Behaviour*>(component.get());
    // For other components "enabled" is left alone here and reaches ReadPendingFields as an
    // ordinary field.
    if (enabled != description.end() && behaviour) {
        if (!enabled->is_boolean()) {
            return Fail(Place{&place, "enabled"},
                        "expected boolean, found " + DescribeJson(*enabled));
        }
        behaviour->SetEnabled(enabled->get<bool>());  // not attached yet: only the flag
    }
    // Recorded before the move, while component still holds the pointer. The object's place is
    // stored together with the index because the local place ends with this call.
    pending_.push_back(Pending{component.get(), &description, &scope, &objectPlace, index});
    object.Attach(std::move(component));
    return true;
}

bool Loader::AddChildren(GameObject& object, const json& description, const Place& place,
                         Scope& scope, bool asTemplate) {
    const auto list = description.find("children");
    if (list == description.end()) {
        return true;
    }
    if (!list->is_array()) {
        return Fail(Place{&place, "children"}, "expected array, found " + DescribeJson(*list));
    }
    for (size_t i = 0; i < list->size(); ++i) {
        // No layers are passed down: an instance's overrides reach the template's root and not its
        // children. The children do share the scope, so their ids count among those of the
        // surrounding tree.
        if (!Build((*list)[i], NewPlace(&place, "children", i), &object, scope, asTemplate,
                   nullptr)) {
            return false;
        }
    }
    return true;
}

bool Loader::ReadPendingFields() {
    // By index: a reference to a template file builds it here and queues its components.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // A copy, because reading the fields may build a template, and the components it queues
        // can reallocate pending_.
        const Pending item = pending_[i];
        std::string why;
        std::span<const std::string_view> notFields = kComponentKeys;
        // Both sets name keys that AddComponent has already dealt with; they are passed on so that
        // they are not taken for fields.
        if (dynamic_cast<Behaviour*>(item.component)) {
            notFields = kBehaviourKeys;
        }
        std::vector<FieldWarning> warnings;
        const Place place{item.objectPlace, "components", item.index};
        if (!ReadDesignerFields(*item.component, *item.description, notFields, *item.scope, why,
                                &warnings)) {
            // The message starts with the field's own path, so a dot joins it to the component's
            // location.
            error_ = Location(place) + "." + why + InstanceNote(place);
            return false;
        }
        // Warnings do not stop the load; they are logged once the component's fields have been
        // read.
        for (const FieldWarning& warning : warnings) {
            WarnOnce(Location(place) + "." + warning.path, warning.message + InstanceNote(place));
        }
    }
    return true;
}

// A value outside its field's range is reported once per place in a file, however often a
// template holding it is instanced or a scene reloaded.
void WarnOnce(const std::string& place, const std::string& message) {
    // Static, so it outlasts any one Loader. The key is the place without the instance note, which
    // is part of the message, so two instances of one template file count as the same place.
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(place).second) {
        Log::Warning(place, ": ", message, "; loaded as it is");
    }
}

}  // namespace

bool LoadSceneFile(Scene& scene, const std::filesystem::path& file, std::string& error) {
    Loader loader(scene);
    return loader.Load(file, error);
}

SceneSource JsonScene(std::string name, int buildIndex, std::filesystem::path file) {
    SceneSource source{std::move(name), buildIndex, nullptr};
    // The lambda owns its copy of the path, so the source can build the scene again later. A
    // relative path is resolved at each build and not when the source is made; an absolute one is
    // used as given.
    source.build = [file = std::move(file)](Scene& scene, std::string& error) {
        return LoadSceneFile(scene, file.is_relative() ? AssetPath(file.string()) : file, error);
    };
    return source;
}

}  // namespace engine
