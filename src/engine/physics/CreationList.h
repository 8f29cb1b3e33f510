#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The live objects of one type in the order they were made. The physics world walks colliders
// and bodies in this order, so a scene builds the same Bullet world every time it loads and a
// run repeats exactly. T keeps its place in `size_t creationIndex_` and befriends this list.
template <class T>
class CreationList {
public:
    static const std::vector<T*>& All() { return Items(); }

    static void Add(T& item) {
        item.creationIndex_ = Items().size();
        Items().push_back(&item);
    }

    static void Remove(T& item) {
        std::vector<T*>& items = Items();
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(item.creationIndex_));
        for (size_t i = item.creationIndex_; i < items.size(); ++i) {
            items[i]->creationIndex_ = i;
        }
    }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
