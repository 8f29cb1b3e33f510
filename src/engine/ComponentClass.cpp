#include "engine/ComponentClass.h"

#include <memory>
#include <mutex>
#include <unordered_map>

namespace engine {

ComponentClass& ComponentClass::Of(const Component& component) {
    return Find(typeid(component));
}

ComponentClass& ComponentClass::Find(std::type_index type) {
    // Records live as long as the program; a class is looked up once per attached component
    // and once per type a lookup asks for.
    static std::mutex guard;
    static std::unordered_map<std::type_index, std::unique_ptr<ComponentClass>> classes;
    const std::lock_guard lock(guard);
    auto& record = classes[type];
    if (!record) {
        record.reset(new ComponentClass(classes.size() - 1));
    }
    return *record;
}

int8_t& ComponentClass::AnswerFor(const ComponentClass& base) {
    if (base.index_ >= isA_.size()) {
        isA_.resize(base.index_ + 1, -1);
    }
    return isA_[base.index_];
}

}  // namespace engine
