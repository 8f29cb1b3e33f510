#pragma once

namespace engine {

// The size of the game's drawing surface in pixels. Headless runs keep 1280 x 720; the windowed
// build sets the window's size at start and after every resize.
class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    // Both at least 1; other values are refused with a log line and the size stays.
    static void SetSize(int width, int height);

    static constexpr int kHeadlessWidth = 1280;
    static constexpr int kHeadlessHeight = 720;

private:
    static inline int width_ = kHeadlessWidth;
    static inline int height_ = kHeadlessHeight;
};

}  // namespace engine
