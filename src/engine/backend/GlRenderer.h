#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderSystem.h"

namespace engine {

// Draws frames with OpenGL 3.3 core (shaders kept to what OpenGL ES 3.0 also runs) into the
// context current on this thread: the sun's shadow map, then every camera (sky, instanced
// batches lit by sun and ambient light, fog), then the GUI in pixel space.
class GlRenderer final : public RenderBackend {
public:
    // Null with `error` set when the current context is missing or cannot run the shaders.
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(const RenderFrame& frame, GuiOverlays overlays, int width, int height) override;

    // The last drawn frame as RGBA8, row 0 at the top; call before the buffers are swapped.
    void ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const;
    // Waits until the device has drawn everything handed to it (benchmarks time whole frames).
    void Finish() const;
    // Writes the last drawn frame as a PNG; false with `error` naming the file.
    bool SavePng(const std::string& path, int width, int height, std::string& error) const;

    struct Resources;

private:
    GlRenderer();
    std::unique_ptr<Resources> gl_;
};

}  // namespace engine
