// Picture files named by scenes: any bytes give a texture or the placeholder, never a crash.
#include <string>

#include "FuzzFiles.h"
#include "engine/AssetRef.h"
#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFuzzFile("textures/fuzz.png", data, size);
    engine::SetAssetRoot(FuzzFolder());
    engine::AssetCache::Clear();
    std::string error;
    engine::AssetCache::Get<engine::Texture2D>("textures/fuzz.png", error);
    ForgetLog();
    return 0;
}
