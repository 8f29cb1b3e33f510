#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A picture for the GUI and for materials: RGBA8 pixels, row 0 the top row, so the uv (0, 0)
// is the top-left pixel. A picture that can be made again (read again from its file, made
// again by its code) lets its pixels go once the renderer has them. Font atlases hold one byte a
// pixel, coverage only, drawn as white with that alpha. The renderer uploads it on first use and
// keeps its own handle in the texture.
class Texture2D {
public:
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // Making textures.
    // A PNG (or any picture stb_image reads) under the assets folder. A missing or broken
    // file logs one line naming it and gives the placeholder, so this never returns null.
    static std::shared_ptr<Texture2D> LoadAsset(std::string_view path, std::string& error);
    // Pixels made in code, width * height * 4 bytes. Sizes that do not fit log one line and
    // give the placeholder.
    static std::shared_ptr<Texture2D> FromPixels(std::string name, int width, int height,
                                                 std::vector<uint8_t> rgba);
    // Makes the same pixels again, for textures whose pixels are let go after upload.
    using PixelSource = std::function<std::vector<uint8_t>()>;
    // Coverage made in code, width * height bytes: white with that alpha, a quarter of the
    // memory of the same picture in RGBA8. With a `source`, the renderer lets the pixels go
    // once it has them.
    static std::shared_ptr<Texture2D> FromAlpha(std::string name, int width, int height,
                                                std::vector<uint8_t> alpha,
                                                PixelSource source = {});
    // Magenta and black checks that stand out on screen where a picture is missing.
    static std::shared_ptr<Texture2D> Placeholder();
    // One opaque white pixel: flat colour fills.
    static std::shared_ptr<Texture2D> White();

    // Contents.
    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA8, or one byte a pixel when `isAlphaOnly`; made again from the source when let go.
    const std::vector<uint8_t>& pixels() const;
    // False while pixels that were let go are not made again.
    bool holdsPixels() const { return !pixels_.empty(); }
    bool isAlphaOnly() const { return isAlphaOnly_; }
    bool isPlaceholder() const { return isPlaceholder_; }

    // Renderer side: its handle for this texture, 0 until uploaded. When a texture with a
    // handle goes away, `releaseGpuHandle` (set by the renderer) gets the handle back.
    uint32_t gpuHandle() const { return gpuHandle_; }
    void SetGpuHandle(uint32_t handle) const { gpuHandle_ = handle; }
    // After upload: lets the pixels go when the source can make them again.
    void ReleasePixels() const;
    // Gives a texture made elsewhere the way to make its pixels again, so they too are let go
    // after upload. The shared placeholder keeps its own.
    void SetPixelSource(PixelSource source);
    static inline void (*releaseGpuHandle)(uint32_t handle) = nullptr;

private:
    Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba);
    static std::shared_ptr<Texture2D> Made(std::string name, int width, int height,
                                           std::vector<uint8_t> bytes, bool alphaOnly,
                                           PixelSource source);
    size_t byteCount() const;

    std::string name_;
    int width_;   // pixels, >= 1
    int height_;  // pixels, >= 1
    mutable std::vector<uint8_t> pixels_;
    PixelSource source_;
    bool isPlaceholder_ = false;
    bool isAlphaOnly_ = false;
    mutable uint32_t gpuHandle_ = 0;
};

}  // namespace engine
