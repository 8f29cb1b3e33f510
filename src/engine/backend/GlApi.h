#pragma once

// OpenGL for the renderer: through epoxy on the desktop; in the browser WebGL 2, which is
// OpenGL ES 3.0, through emscripten's own header (no loader is needed there).
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine {

// True when the context is OpenGL ES (phones, the browser), whose shaders need their own
// version line.
inline bool GlIsEs() {
#ifdef __EMSCRIPTEN__
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

// The context's version as major * 10 + minor.
inline int GlVersion() {
#ifdef __EMSCRIPTEN__
    return 30;  // the page asks for WebGL 2 only
#else
    return epoxy_gl_version();
#endif
}

// The least the renderer's shaders need: OpenGL 3.3, or OpenGL ES 3.0.
inline int GlVersionNeeded() {
    return GlIsEs() ? 30 : 33;
}

}  // namespace engine
