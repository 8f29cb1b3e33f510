#pragma once

#include <vector>

namespace engine {

// The switched-on behaviours of one type, in the order they came on, for the system that walks
// them every frame (cameras, clip players, sound sources and listeners, mesh renderers). A
// member joins in OnEnable and leaves in OnDisable and in its destructor, since a scene freed
// without callbacks skips OnDisable.
template <class T>
class EnabledList {
public:
    void Join(T* item) { items_.push_back(item); }
    void Leave(T* item) { std::erase(items_, item); }
    const std::vector<T*>& items() const { return items_; }
    T* first() const { return items_.empty() ? nullptr : items_.front(); }

private:
    std::vector<T*> items_;
};

}  // namespace engine
