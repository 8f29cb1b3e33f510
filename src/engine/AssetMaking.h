#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// An asset that code makes when it is first wanted. Whoever asks first makes it; anyone asking
// while it is being made waits for that one making, so it is made once.
class PendingAsset {
public:
    explicit PendingAsset(std::function<std::shared_ptr<void>()> make);

    const std::shared_ptr<void>& Made();

private:
    std::once_flag once_;
    std::function<std::shared_ptr<void>()> make_;
    std::shared_ptr<void> made_;
};

// Makes pending assets on worker threads, in the order given, so the scenes that name them
// find them made: start-up waits only for what the first scene shows. A scene that asks for one
// before its turn makes it on the spot. Going away, it lets the workers finish the asset each
// has in hand and take no more; the rest are made when asked for.
class AssetMakersAhead {
public:
    AssetMakersAhead(std::vector<std::shared_ptr<PendingAsset>> pending, unsigned workers);
    ~AssetMakersAhead();
    AssetMakersAhead(const AssetMakersAhead&) = delete;
    AssetMakersAhead& operator=(const AssetMakersAhead&) = delete;

    // One worker for each core but the one the game runs on; none in the browser, whose page
    // runs the game on its one thread.
    static unsigned WorkersForThisMachine();

private:
    void Work();

    std::vector<std::shared_ptr<PendingAsset>> pending_;
    std::mutex nextMutex_;
    size_t next_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace engine
