#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "engine/AssetMaking.h"
#include "engine/AssetRef.h"

using engine::AssetCache;
using engine::AssetMakersAhead;

namespace {

struct Made {
    int number;
    static std::shared_ptr<Made> LoadAsset(std::string_view, std::string& error) {
        error = "no such file";
        return nullptr;
    }
};

class AssetMakingTest : public ::testing::Test {
protected:
    void SetUp() override { AssetCache::Clear(); }
    void TearDown() override { AssetCache::Clear(); }

    // Registers `count` assets "made/0".., each counting its makings in `makings`.
    void RegisterCounted(int count) {
        for (int i = 0; i < count; ++i) {
            AssetCache::RegisterMaker<Made>("made/" + std::to_string(i), [this, i] {
                ++makings[i];
                return std::make_shared<Made>(Made{i});
            });
        }
    }

    std::atomic<int> makings[64] = {};
};

// Asked for while workers race to make the same assets, each is made once and every asker gets
// that one asset; with no workers at all, the first request makes it.
TEST_F(AssetMakingTest, EachAssetIsMadeOnceWhoeverAsksFirst) {
    for (const unsigned workers : {0u, 1u, 8u}) {
        AssetCache::Clear();
        for (auto& count : makings) {
            count = 0;
        }
        RegisterCounted(64);
        std::shared_ptr<Made> last;
        {
            AssetMakersAhead ahead(AssetCache::Pending(), workers);
            std::string error;
            last = AssetCache::Get<Made>("made/63", error);
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->number, 63);
            EXPECT_EQ(AssetCache::Get<Made>("made/63", error), last);
        }
        std::string error;
        for (int i = 0; i < 64; ++i) {
            EXPECT_EQ(AssetCache::Get<Made>("made/" + std::to_string(i), error)->number, i);
            EXPECT_EQ(makings[i], 1) << i << " with " << workers << " workers";
        }
        EXPECT_EQ(AssetCache::Get<Made>("made/63", error), last);
        EXPECT_TRUE(error.empty()) << error;
    }
}

// A path no maker knows still goes to the asset type's loader; a registered asset replaces a
// maker not yet run.
TEST_F(AssetMakingTest, UnknownPathsLoadAndRegisteredAssetsWin) {
    RegisterCounted(1);
    AssetCache::Register("made/0", std::make_shared<Made>(Made{42}));
    std::string error;
    EXPECT_EQ(AssetCache::Get<Made>("made/0", error)->number, 42);
    EXPECT_EQ(makings[0], 0);
    EXPECT_EQ(AssetCache::Get<Made>("made/none", error), nullptr);
    EXPECT_EQ(error, "no such file");
}

}  // namespace
