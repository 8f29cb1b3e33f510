#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace engine {

// Shared, loaded-once assets (animation clips, sounds, textures) by their path under assets/.
// Code can also register an asset it made under a path ("sounds/shot"), which files then name
// like any other. An asset type T provides
//   static std::shared_ptr<T> LoadAsset(std::string_view path, std::string& error);
class AssetCache {
public:
    template <class T>
    static std::shared_ptr<T> Get(std::string_view path, std::string& error) {
        auto& slot = Slots()[{typeid(T), std::string(path)}];
        if (auto cached = std::static_pointer_cast<T>(slot)) {
            return cached;
        }
        std::shared_ptr<T> loaded = T::LoadAsset(path, error);
        slot = loaded;
        return loaded;
    }

    template <class T>
    static void Register(std::string_view path, std::shared_ptr<T> asset) {
        Slots()[{typeid(T), std::string(path)}] = std::move(asset);
    }

    static void Clear() { Slots().clear(); }

private:
    using Key = std::pair<std::type_index, std::string>;
    static std::map<Key, std::shared_ptr<void>>& Slots() {
        static std::map<Key, std::shared_ptr<void>> slots;
        return slots;
    }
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
