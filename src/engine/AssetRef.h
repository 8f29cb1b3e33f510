#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

class PendingAsset;  // engine/AssetMaking.h

// Shared, loaded-once assets (animation clips, sounds, textures) by their path under assets/.
// Code can also register an asset it made under a path ("sounds/shot"), or the way to make
// it, which files then name like any other. An asset type T provides
//   static std::shared_ptr<T> LoadAsset(std::string_view path, std::string& error);
class AssetCache {
public:
    template <class T>
    static std::shared_ptr<T> Get(std::string_view path, std::string& error) {
        Slot& slot = Slots()[{typeid(T), std::string(path)}];
        if (slot.pending) {
            TakeMade(slot);
        }
        if (auto cached = std::static_pointer_cast<T>(slot.asset)) {
            return cached;
        }
        std::shared_ptr<T> loaded = T::LoadAsset(path, error);
        slot.asset = loaded;
        return loaded;
    }

    template <class T>
    static void Register(std::string_view path, std::shared_ptr<T> asset) {
        Slots()[{typeid(T), std::string(path)}] = {std::move(asset), nullptr};
    }

    // The asset of `path` is made by `make` when first asked for, or before by the workers of
    // an AssetMakersAhead given Pending().
    template <class T>
    static void RegisterMaker(std::string_view path, std::function<std::shared_ptr<T>()> make) {
        AddMaker(typeid(T), path,
                 [make = std::move(make)]() -> std::shared_ptr<void> { return make(); });
    }

    // The assets registered with makers, in the order they were registered.
    static const std::vector<std::shared_ptr<PendingAsset>>& Pending() { return PendingList(); }

    static void Clear() {
        Slots().clear();
        PendingList().clear();
    }

private:
    using Key = std::pair<std::type_index, std::string>;
    struct Slot {
        std::shared_ptr<void> asset;
        std::shared_ptr<PendingAsset> pending;  // until first asked for
    };
    static std::map<Key, Slot>& Slots() {
        static std::map<Key, Slot> slots;
        return slots;
    }
    static std::vector<std::shared_ptr<PendingAsset>>& PendingList() {
        static std::vector<std::shared_ptr<PendingAsset>> pending;
        return pending;
    }
    // Out of line (AssetMaking.cpp), so the many files that name assets read no threading.
    static void TakeMade(Slot& slot);
    static void AddMaker(std::type_index type, std::string_view path,
                         std::function<std::shared_ptr<void>()> make);
};

// A designer field naming an asset by path.
template <class T>
class AssetRef {
public:
    AssetRef() = default;
    explicit AssetRef(std::string path, std::shared_ptr<T> asset)
        : path_(std::move(path)), asset_(std::move(asset)) {}

    T* get() const { return asset_.get(); }
    T* operator->() const { return asset_.get(); }
    explicit operator bool() const { return asset_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::shared_ptr<T>& shared() const { return asset_; }

    // Points at the asset of that path (an empty path clears it); false with `error` set when
    // it cannot be had, and then nothing changes.
    bool SetPath(std::string_view path, std::string& error) {
        if (path.empty()) {
            *this = AssetRef();
            return true;
        }
        std::shared_ptr<T> asset = AssetCache::Get<T>(path, error);
        if (!asset) {
            return false;
        }
        path_ = std::string(path);
        asset_ = std::move(asset);
        return true;
    }

private:
    std::string path_;
    std::shared_ptr<T> asset_;
};

}  // namespace engine
