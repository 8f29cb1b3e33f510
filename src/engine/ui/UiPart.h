#pragma once

namespace engine {

// A base of the UI components that the UI finds by object (rectangles, canvases, graphics,
// widgets, grids, scroll views, overlays). Making or removing one moves the generation on, so
// what is kept of which objects carry which parts (and where a rectangle takes its parent's
// from) is looked up again; between changes nothing needs looking up.
class UiPart {
public:
    static unsigned generation() { return generation_; }

protected:
    UiPart() { ++generation_; }
    UiPart(const UiPart& /*other*/) { ++generation_; }
    UiPart& operator=(const UiPart&) = default;
    ~UiPart() { ++generation_; }

private:
    static inline unsigned generation_ = 0;
};

}  // namespace engine
