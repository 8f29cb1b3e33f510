/*
 * Makes registered assets once, either on worker threads or on the thread that asks first.
 * AddMaker puts one PendingAsset in both the cache slot and the pending list, so both routes meet
 * at the same once flag.
 */
#include "engine/AssetMaking.h"

#include <algorithm>

#include "engine/AssetRef.h"

namespace engine {

PendingAsset::PendingAsset(std::function<std::shared_ptr<void>()> make) : make_(std::move(make)) {}

const std::shared_ptr<void>& PendingAsset::Made() {
    std::call_once(once_, [this] {
        made_ = make_();
        // Runs only after `make_` returns; if it throws, the maker is kept and the next call tries
        // again.
        make_ = nullptr;  // lets go of what the maker holds
    });
    return made_;
}

void AssetCache::TakeMade(Slot& slot) {
    slot.asset = slot.pending->Made();
    slot.pending = nullptr;
}

void AssetCache::AddMaker(std::type_index type, std::string_view path,
                          std::function<std::shared_ptr<void>()> make) {
    auto pending = std::make_shared<PendingAsset>(std::move(make));
    Slots()[{type, std::string(path)}] = {nullptr, pending};
    PendingList().push_back(std::move(pending));
}

AssetMakersAhead::AssetMakersAhead(std::vector<std::shared_ptr<PendingAsset>> pending,
                                   unsigned workers)
    : pending_(std::move(pending)) {
    // No more threads than assets: 7 workers for 3 assets start 3.
    workers = std::min<size_t>(workers, pending_.size());
    for (unsigned i = 0; i < workers; ++i) {
        workers_.emplace_back([this] { Work(); });
    }
}

AssetMakersAhead::~AssetMakersAhead() {
    {
        // The lock is released before the joins, as a worker needs it to see `stopping_`.
        std::lock_guard lock(nextMutex_);
        stopping_ = true;
    }
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

unsigned AssetMakersAhead::WorkersForThisMachine() {
#ifdef __EMSCRIPTEN__
    return 0;
#else
    // hardware_concurrency may return 0 when unknown; counting that as 1 gives 0 workers instead
    // of wrapping around.
    return std::max(1u, std::thread::hardware_concurrency()) - 1;
#endif
}

void AssetMakersAhead::Work() {
    for (;;) {
        PendingAsset* asset = nullptr;
        {
            std::lock_guard lock(nextMutex_);
            if (stopping_ || next_ == pending_.size()) {
                return;
            }
            asset = pending_[next_++].get();
        }
        // Made outside the lock, so other workers can take their next asset meanwhile.
        asset->Made();
    }
}

}  // namespace engine
