/*
 * Builds textures from pixels made in code or from PNG files, and manages how long their pixels
 * stay in memory. FromPixels, FromAlpha and LoadAsset all end in Made, which checks the byte count
 * against the size and gives the shared placeholder when they disagree. A texture with a pixel
 * source may drop its pixels through ReleasePixels; the next call to pixels() runs the source and
 * fills them in again. A texture without a source keeps its pixels for as long as it lives.
 */
#include "engine/Texture.h"

#include <stb_image.h>

#include <filesystem>
#include <string_view>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace engine {
namespace {

// Larger sides than this are refused: no GPU the game runs on takes them.
constexpr int kMaxSide = 16384;
// 64 << 20 is 67108864 bytes, which also fits the int length that stb_image takes in LoadAsset.
constexpr size_t kMaxFileBytes = 64 << 20;  // larger picture files are refused
constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";
constexpr int kPlaceholderSide = 64;  // pixels
constexpr int kPlaceholderCheck = 8;  // pixels per check

// The side limits are tested before the product, which therefore stays at or below 16384 * 16384 *
// 4 = 1073741824 bytes.
bool SizeFits(int width, int height, size_t bytes, size_t bytesPerPixel = 4) {
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide &&
           bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * bytesPerPixel;
}

std::vector<uint8_t> Checks() {
    std::vector<uint8_t> rgba(kPlaceholderSide * kPlaceholderSide * 4);
    for (int y = 0; y < kPlaceholderSide; ++y) {
        for (int x = 0; x < kPlaceholderSide; ++x) {
            // Checks alternate by the parity of column plus row: pixel (0, 0) gives 0 + 0,
            // magenta; (8, 0) gives 1 + 0, black; (8, 8) gives 1 + 1, magenta again.
            const bool magenta = ((x / kPlaceholderCheck) + (y / kPlaceholderCheck)) % 2 == 0;
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * kPlaceholderSide + x) * 4];
            pixel[0] = magenta ? 255 : 0;
            pixel[1] = 0;
            pixel[2] = magenta ? 255 : 0;
            pixel[3] = 255;
        }
    }
    return rgba;
}

}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

Texture2D::~Texture2D() {
    // Handle 0 means never uploaded, and the callback stays null until a renderer sets it, so both
    // are tested.
    if (gpuHandle_ != 0 && releaseGpuHandle) {
        releaseGpuHandle(gpuHandle_);
    }
}

// Made once, on the first call, and shared by every caller after that. It has no pixel source, so
// ReleasePixels leaves its pixels in place.
std::shared_ptr<Texture2D> Texture2D::Placeholder() {
    static const std::shared_ptr<Texture2D> placeholder = [] {
        std::shared_ptr<Texture2D> texture(
            new Texture2D("placeholder", kPlaceholderSide, kPlaceholderSide, Checks()));
        texture->isPlaceholder_ = true;
        return texture;
    }();
    return placeholder;
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static const std::shared_ptr<Texture2D> white(
        new Texture2D("white", 1, 1, std::vector<uint8_t>{255, 255, 255, 255}));
    return white;
}

std::shared_ptr<Texture2D> Texture2D::FromPixels(std::string name, int width, int height,
                                                 std::vector<uint8_t> rgba) {
    return Made(std::move(name), width, height, std::move(rgba), false, {});
}

std::shared_ptr<Texture2D> Texture2D::FromAlpha(std::string name, int width, int height,
                                                std::vector<uint8_t> alpha, PixelSource source) {
    return Made(std::move(name), width, height, std::move(alpha), true, std::move(source));
}

// On refusal both the bytes and the source are dropped, so a source is only kept by a texture
// whose first pixels had the right size.
std::shared_ptr<Texture2D> Texture2D::Made(std::string name, int width, int height,
                                           std::vector<uint8_t> bytes, bool alphaOnly,
                                           PixelSource source) {
    const size_t bytesPerPixel = alphaOnly ? 1 : 4;
    if (!SizeFits(width, height, bytes.size(), bytesPerPixel)) {
        Log::Error("texture '", name, "': ", width, " x ", height, " pixels with ", bytes.size(),
                   " bytes refused (it needs 1..", kMaxSide, " pixels a side and ", bytesPerPixel,
                   alphaOnly ? " byte" : " bytes", " a pixel); showing the placeholder");
        return Placeholder();
    }
    std::shared_ptr<Texture2D> texture(
        new Texture2D(std::move(name), width, height, std::move(bytes)));
    texture->isAlphaOnly_ = alphaOnly;
    texture->source_ = std::move(source);
    return texture;
}

size_t Texture2D::byteCount() const {
    return static_cast<size_t>(width_) * static_cast<size_t>(height_) * (isAlphaOnly_ ? 1 : 4);
}

// Const to callers, yet it may refill the mutable pixels_. The returned reference shows an empty
// vector after a later ReleasePixels, so finish reading before letting the pixels go.
const std::vector<uint8_t>& Texture2D::pixels() const {
    if (pixels_.empty() && source_) {
        pixels_ = source_();
        // The renderer reads width * height pixels: a source that makes another size gives blank.
        if (pixels_.size() != byteCount()) {
            Log::Error("texture '", name_, "': its pixels made again came out ", pixels_.size(),
                       " bytes, not ", byteCount(), "; showing it blank");
            pixels_.assign(byteCount(), 0);
        }
    }
    return pixels_;
}

void Texture2D::ReleasePixels() const {
    if (source_) {
        pixels_ = std::vector<uint8_t>();  // frees the memory, as clear() would not
    }
}

void Texture2D::SetPixelSource(PixelSource source) {
    // The placeholder is one object shared by all failed loads; a source set here would tie it to
    // a single caller's picture.
    if (!isPlaceholder_) {
        source_ = std::move(source);
    }
}

std::shared_ptr<Texture2D> Texture2D::LoadAsset(std::string_view path, std::string& /*error*/) {
    const std::string shown = AssetDisplayPath(AssetPath(path));
    std::string bytes;
    std::string error;
    if (!ReadAssetFile(path, kMaxFileBytes, bytes, error)) {
        Log::Warning("texture ", shown, ": ", error, "; showing the placeholder");
        return Placeholder();
    }
    // Only PNG is read: the picture decoder's other formats are not made for untrusted files.
    if (bytes.compare(0, kPngSignature.size(), kPngSignature) != 0) {
        Log::Warning("texture ", shown, ": not a PNG picture; showing the placeholder");
        return Placeholder();
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int size = static_cast<int>(bytes.size());
    int width = 0;
    int height = 0;
    int channels = 0;
    // The size is checked before decoding, so a small file cannot ask for gigabytes.
    if (stbi_info_from_memory(data, size, &width, &height, &channels) &&
        !SizeFits(width, height, static_cast<size_t>(width) * static_cast<size_t>(height) * 4)) {
        Log::Warning("texture ", shown, ": ", width, " x ", height, " pixels, more than ", kMaxSide,
                     " a side; showing the placeholder");
        return Placeholder();
    }
    // The last argument asks for four channels whatever the file holds; `channels` receives the
    // file's own count and is not used further.
    stbi_uc* decoded = stbi_load_from_memory(data, size, &width, &height, &channels, 4);
    if (!decoded) {
        Log::Warning("texture ", shown, ": not a picture that can be read (", stbi_failure_reason(),
                     "); showing the placeholder");
        return Placeholder();
    }
    const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Copied into a vector so that the decoder's buffer can be given back with its own free
    // function.
    std::vector<uint8_t> rgba(decoded, decoded + pixelBytes);
    stbi_image_free(decoded);
    std::shared_ptr<Texture2D> texture =
        FromPixels(std::string(path), width, height, std::move(rgba));
    // The path is captured as a string because the caller's view may be gone when the source runs.
    // The lambda returns a vector by value, so the pixels are copied out before the temporary
    // texture dies. If the file has since gone, the placeholder's 64 * 64 * 4 = 16384 bytes come
    // back, and pixels() blanks a texture of another byte count.
    texture->SetPixelSource([file = std::string(path)] {
        std::string unused;
        return LoadAsset(file, unused)->pixels();
    });
    return texture;
}

}  // namespace engine
