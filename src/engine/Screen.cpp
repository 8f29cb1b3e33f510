/*
 * Changes the shared drawing size as a pair: if either side is below 1, both keep their old
 * values.
 */
#include "engine/Screen.h"

#include "engine/Log.h"

namespace engine {

void Screen::SetSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::Warning("Screen: size ", width, " x ", height, " refused; it stays ", width_, " x ",
                     height_);
        return;
    }
    width_ = width;
    height_ = height;
}

}  // namespace engine
