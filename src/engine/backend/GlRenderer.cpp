/*
 * Draws a prepared RenderFrame and its GUI overlays with OpenGL, and reads the picture back for
 * screenshots. Create links the programs and registers the texture hook; each Draw then uploads
 * the frame's instances, fills the sun's depth map, and draws the cameras below the GUI, the
 * overlays and the cameras above it. Meshes and textures are uploaded at first use and found again
 * through handles that name a slot in Resources. The passes share GL state, so one that changes
 * culling, depth or scissor settings puts them back for the next. The renderer's context must be
 * current throughout, destruction included.
 */
#include "engine/backend/GlRenderer.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string_view>

#include "engine/Log.h"
#include "engine/backend/GlApi.h"

namespace engine {
namespace {

// Shaders: GLSL 3.30 written within the OpenGL ES 3.0 subset (no features beyond it), so the
// same source serves phones with only the version line changed.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vShadow;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vUv = aUv;
    vColor = aColor;
    vShadow = uShadowMatrix * world;
    gl_Position = uViewProjection * world;
}
)";

// Lights one pixel of a mesh. uSunDirection is the way the light travels, hence the minus signs. A
// local light at 5 of a range of 10 fades to 0.5 * 0.5 = 0.25. The sun's shadow averages nine
// comparisons: with 3 of 9 lit and a strength of 0.6, 0.6 of the sunlight remains. The depth bias
// grows as the surface turns away from the sun, where one shadow texel spans more depth. Fog keeps
// exp(-d * d) of the colour, so about 37% where distance times density is 1. The light arrays hold
// four entries, which bounds uLightCount.
constexpr const char* kMeshFragment = R"(#version 330 core
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform sampler2D uTexture;
// OpenGL ES gives shadow samplers no default precision.
uniform highp sampler2DShadow uShadowMap;
uniform float uShadowStrength;
uniform float uShadowTexel;  // one texel of the shadow map, in 0..1 units
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
uniform int uLightCount;
uniform vec3 uLightPosition[4];
uniform vec3 uLightDirection[4];
uniform vec3 uLightColor[4];
uniform float uLightRange[4];
uniform float uLightCone[4];  // cosine of half the spot's opening; -1 for a point light
out vec4 fragColor;

// Point and spot lights: fading with the square of the distance's share of the range, a
// spot's edge softened over a few degrees.
vec3 LocalLights(vec3 normal) {
    vec3 sum = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
        vec3 toLight = uLightPosition[i] - vWorld;
        float distance = length(toLight);
        vec3 direction = toLight / max(distance, 0.0001);
        float fade = clamp(1.0 - distance / uLightRange[i], 0.0, 1.0);
        float cone = uLightCone[i] < -0.5 ? 1.0
            : smoothstep(uLightCone[i], mix(uLightCone[i], 1.0, 0.15),
                         dot(-direction, uLightDirection[i]));
        sum += uLightColor[i] * max(dot(normal, direction), 0.0) * fade * fade * cone;
    }
    return sum;
}

float SunVisibility(vec3 normal) {
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (uShadowStrength <= 0.0 || p.x < 0.0 || p.x > 1.0 || p.y < 0.0 || p.y > 1.0 || p.z > 1.0) {
        return 1.0;
    }
    float slope = 1.0 - max(dot(normal, -uSunDirection), 0.0);
    p.z -= 0.0008 + 0.002 * slope;
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z));
        }
    }
    return mix(1.0, lit / 9.0, uShadowStrength);
}

void main() {
    vec4 albedo = vColor * texture(uTexture, vUv);
    vec3 normal = normalize(vNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    float facing = max(dot(normal, -uSunDirection), 0.0);
    float sun = facing > 0.0 ? facing * SunVisibility(normal) : 0.0;
    // Cool sky light from above, warm light bounced off the ground from below.
    vec3 ambient = uAmbient * mix(vec3(0.8, 0.76, 0.68), vec3(1.0, 1.04, 1.12), normal.y * 0.5 + 0.5);
    vec3 color = albedo.rgb * (ambient + uSunColor * sun + LocalLights(normal));
    float distance = length(vWorld - uCameraPosition) * uFogDensity;
    color = mix(uFogColor, color, exp(-distance * distance));
    fragColor = vec4(color, albedo.a);
}
)";

// Uses the same attribute locations as the mesh program, because both passes draw from the same
// vertex arrays. The matrix set here must also be the mesh program's uShadowMatrix, or the lookups
// miss what was drawn.
constexpr const char* kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Writes no colour: the shadow framebuffer has only a depth attachment, which is filled without
// any help from here.
constexpr const char* kShadowFragment = R"(#version 330 core
precision mediump float;
void main() {}
)";

// One triangle over the screen; the sky colour follows the view direction of each pixel.
constexpr const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vNdc = corner * 2.0 - 1.0;
    gl_Position = vec4(vNdc, 1.0, 1.0);
}
)";

// Finds each pixel's view direction by taking its point on the far plane back to world space and
// subtracting the camera position. Below the horizon the ground colour is reached at up = -1/6,
// about 10 degrees down. The haze is 80% fog colour at the horizon and about 24% at up = 0.1. The
// power of 900 gives a small sun disc, the power of 12 a wide glow around it.
constexpr const char* kSkyFragment = R"(#version 330 core
precision highp float;
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uFogColor;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - uCameraPosition);
    float up = direction.y;
    vec3 color = up >= 0.0 ? mix(uHorizonColor, uTopColor, pow(up, 0.6))
                           : mix(uHorizonColor, uGroundColor, min(-up * 6.0, 1.0));
    // Haze thickens towards the horizon so distant fog meets the sky without a seam.
    color = mix(color, uFogColor, exp(-abs(up) * 12.0) * 0.8);
    float toSun = max(dot(direction, -uSunDirection), 0.0);
    color += uSunColor * (pow(toSun, 900.0) * 2.0 + pow(toSun, 12.0) * 0.18);
    fragColor = vec4(color, 1.0);
}
)";

// Takes positions in pixels from the top left corner and flips y for GL. On an 800 x 600 screen
// (0, 0) becomes (-1, 1), (400, 300) the centre and (800, 600) becomes (1, -1).
constexpr const char* kGuiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0,
                       1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Leaves the blending to DrawGui. With uAlphaOnly a texel whose red is 0.5 gives the vertex colour
// at half its alpha; the flag has to match a texture uploaded as one red channel.
constexpr const char* kGuiFragment = R"(#version 330 core
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform bool uAlphaOnly;  // a font atlas: coverage in red, drawn as white with that alpha
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vColor * (uAlphaOnly ? vec4(1.0, 1.0, 1.0, texel.r) : texel);
}
)";

// One size serves the depth texture, the viewport it is drawn with and the texel step in the mesh
// shader; they must agree.
constexpr GLsizei kShadowMapSize = ShadowPass::kMapSize;
constexpr GLuint kInstanceAttribute = 3;  // model columns 3..6, colour 7
constexpr size_t kFramesInFlight = 2;     // handed over and not yet drawn, at most
// ns: a device that hangs does not hang the game
constexpr GLuint64 kLongestFrameWait = 1000000000;
#ifdef __EMSCRIPTEN__
constexpr bool kFramesWaitOnDevice = false;  // the page paces the frames; WebGL may not wait
#else
constexpr bool kFramesWaitOnDevice = true;
#endif

// Handles given to meshes and textures carry the renderer's generation in the top bits, so
// a handle left behind by an earlier renderer (another context) is never taken for one of ours.
constexpr uint32_t kSlotBits = 20;
// Starts at 1 and grows with each Resources made. A handle has room for the low 12 bits only,
// which is why SlotOf masks the generation before comparing.
uint32_t nextGeneration = 1;

// The shaders are written for GLSL 3.30; OpenGL ES takes them under its own version line.
GLuint Compile(GLenum kind, const char* source, std::string& error) {
    constexpr std::string_view kDesktopVersion = "#version 330 core";
    std::string text = source;
    if (GlIsEs() && text.starts_with(kDesktopVersion)) {
        text.replace(0, kDesktopVersion.size(), "#version 300 es");
    }
    const char* shaderSource = text.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &shaderSource, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader did not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 with `error` set by whichever step failed first. The fragment shader is not compiled
// after a failed vertex shader, so the first message is kept; deleting shader 0 does nothing.
GLuint Link(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, error);
    const GLuint fragment = vertex ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!fragment) {
        glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The shaders stay attached, so GL only marks them here and frees them together with the
    // program. This covers the failed link below as well.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader program did not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// This and the two setters below write to the program in use, so glUseProgram has to come first.
// Alpha is dropped.
void SetColor(GLint location, Color color) {
    glUniform3f(location, color.r, color.g, color.b);
}

void SetVector(GLint location, Vector3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}

// GL_FALSE hands the sixteen floats over untransposed, which means the matrix data must be stored
// column by column.
void SetMatrix(GLint location, const Matrix4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.data());
}

// The mesh program with its uniform locations, which hold nothing usable until Find has run on a
// linked `id`.
struct MeshProgram {
    GLuint id = 0;
    GLint viewProjection, shadowMatrix, texture, shadowMap, shadowStrength, shadowTexel,
        sunDirection, sunColor, ambient, skyColor, groundColor, fogColor, fogDensity,
        cameraPosition, lightCount, lightPosition, lightDirection, lightColor, lightRange,
        lightCone;

    // A uniform that the linker dropped gets location -1, which the glUniform calls ignore, so no
    // result needs checking.
    void Find() {
        viewProjection = glGetUniformLocation(id, "uViewProjection");
        shadowMatrix = glGetUniformLocation(id, "uShadowMatrix");
        texture = glGetUniformLocation(id, "uTexture");
        shadowMap = glGetUniformLocation(id, "uShadowMap");
        shadowStrength = glGetUniformLocation(id, "uShadowStrength");
        shadowTexel = glGetUniformLocation(id, "uShadowTexel");
        sunDirection = glGetUniformLocation(id, "uSunDirection");
        sunColor = glGetUniformLocation(id, "uSunColor");
        ambient = glGetUniformLocation(id, "uAmbient");
        skyColor = glGetUniformLocation(id, "uSkyColor");
        groundColor = glGetUniformLocation(id, "uGroundColor");
        fogColor = glGetUniformLocation(id, "uFogColor");
        fogDensity = glGetUniformLocation(id, "uFogDensity");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        lightCount = glGetUniformLocation(id, "uLightCount");
        lightPosition = glGetUniformLocation(id, "uLightPosition");
        lightDirection = glGetUniformLocation(id, "uLightDirection");
        lightColor = glGetUniformLocation(id, "uLightColor");
        lightRange = glGetUniformLocation(id, "uLightRange");
        lightCone = glGetUniformLocation(id, "uLightCone");
    }

    // The frame's point and spot lights, as arrays.
    void SetLocalLights(const std::vector<LocalLight>& lights) const {
        // Three floats a light, packed without gaps: light 2 has its position at indices 6, 7 and
        // 8. Entries without a light stay zero.
        std::array<float, 3 * RenderFrame::kMaxLocalLights> positions{}, directions{}, colors{};
        std::array<float, RenderFrame::kMaxLocalLights> ranges{}, cones{};
        // Lights beyond the maximum are left out, in list order. kMaxLocalLights must not exceed
        // the four entries of the shader's arrays, or its loop would run past them.
        const size_t count = std::min(lights.size(), RenderFrame::kMaxLocalLights);
        const auto put = [](auto& to, size_t i, float a, float b, float c) {
            to[3 * i] = a;
            to[3 * i + 1] = b;
            to[3 * i + 2] = c;
        };
        for (size_t i = 0; i < count; ++i) {
            const LocalLight& light = lights[i];
            put(positions, i, light.position.x, light.position.y, light.position.z);
            put(directions, i, light.direction.x, light.direction.y, light.direction.z);
            put(colors, i, light.color.r, light.color.g, light.color.b);
            ranges[i] = light.range;
            cones[i] = light.cosHalfAngle;
        }
        // The arrays are sent at full length whatever the count; the shader stops at uLightCount
        // and does not read the zero entries. The mesh program must be in use.
        const auto n = static_cast<GLsizei>(RenderFrame::kMaxLocalLights);
        glUniform1i(lightCount, static_cast<GLint>(count));
        glUniform3fv(lightPosition, n, positions.data());
        glUniform3fv(lightDirection, n, directions.data());
        glUniform3fv(lightColor, n, colors.data());
        glUniform1fv(lightRange, n, ranges.data());
        glUniform1fv(lightCone, n, cones.data());
    }
};

// As with MeshProgram, Find must follow a successful link before the locations are used.
struct SkyProgram {
    GLuint id = 0;
    GLint inverseViewProjection, cameraPosition, topColor, horizonColor, groundColor, fogColor,
        sunDirection, sunColor;

    void Find() {
        inverseViewProjection = glGetUniformLocation(id, "uInverseViewProjection");
        cameraPosition = glGetUniformLocation(id, "uCameraPosition");
        topColor = glGetUniformLocation(id, "uTopColor");
        horizonColor = glGetUniformLocation(id, "uHorizonColor");
        groundColor = glGetUniformLocation(id, "uGroundColor");
        fogColor = glGetUniformLocation(id, "uFogColor");
        sunDirection = glGetUniformLocation(id, "uSunDirection");
        sunColor = glGetUniformLocation(id, "uSunColor");
    }
};

// The device copy of one mesh. `owner` is there to be compared with the mesh asking, so that a
// slot is used only by the object it was made for.
struct GlMesh {
    const Mesh* owner = nullptr;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
};

// The device copy of one texture. A null owner marks a free slot, whose index waits in
// freeTextureSlots.
struct GlTexture {
    const Texture2D* owner = nullptr;
    GLuint name = 0;
};

// The renderer whose textures a dying texture hands back.
GlRenderer::Resources* current = nullptr;

}  // namespace

// The GL objects of one renderer and the bookkeeping around them. Handles stored in meshes and
// textures are indices into the two vectors, so entries must not shift: a released texture slot is
// blanked and reused, not erased.
struct GlRenderer::Resources {
    uint32_t generation = nextGeneration++;
    MeshProgram mesh;
    GLuint shadowProgram = 0;
    GLint shadowViewProjection = -1;
    SkyProgram sky;
    GLuint guiProgram = 0;
    GLint guiScreenSize = -1;
    GLint guiTexture = -1;
    GLint guiAlphaOnly = -1;
    GLuint emptyVertexArray = 0;  // the sky draws from gl_VertexID alone
    GLuint instanceBuffer = 0;
    size_t instanceCapacity = 0;  // bytes
    GLuint guiVertexArray = 0;
    GLuint guiVertexBuffer = 0;
    GLuint guiIndexBuffer = 0;
    size_t guiCapacity = 0;  // quads
    GLuint shadowFramebuffer = 0;
    GLuint shadowMap = 0;  // made at the first frame with a shadow-casting sun
    bool shadowMapTried = false;
    bool shadowMapReady = false;
    // In the order of first use; a mesh's position here is the slot in its handle.
    std::vector<GlMesh> meshes;
    std::vector<GlTexture> textures;
    std::vector<uint32_t> freeTextureSlots;
    // Kept between calls so that a growing GUI reuses the memory while the index pattern is
    // rebuilt.
    std::vector<uint32_t> guiIndices;
    GLsync framesInFlight[kFramesInFlight] = {};  // each done once the device has drawn it
    size_t frameCount = 0;

    // Also runs after a Create that failed halfway: GL ignores names of 0 and null fences, so
    // nothing has to be tested. The context must still be current.
    ~Resources() {
        for (GLsync frame : framesInFlight) {
            glDeleteSync(frame);
        }
        for (const GlMesh& mesh : meshes) {
            glDeleteVertexArrays(1, &mesh.vertexArray);
            glDeleteBuffers(1, &mesh.vertexBuffer);
            glDeleteBuffers(1, &mesh.indexBuffer);
        }
        for (const GlTexture& texture : textures) {
            glDeleteTextures(1, &texture.name);
        }
        glDeleteProgram(mesh.id);
        glDeleteProgram(shadowProgram);
        glDeleteProgram(sky.id);
        glDeleteProgram(guiProgram);
        glDeleteVertexArrays(1, &emptyVertexArray);
        glDeleteVertexArrays(1, &guiVertexArray);
        glDeleteBuffers(1, &instanceBuffer);
        glDeleteBuffers(1, &guiVertexBuffer);
        glDeleteBuffers(1, &guiIndexBuffer);
        glDeleteFramebuffers(1, &shadowFramebuffer);
        glDeleteTextures(1, &shadowMap);
    }

    // A new frame is handed over once the device has drawn the one two before it: frames made
    // faster than the device draws them would otherwise pile up in the driver (a software one
    // keeps each frame's sorted triangles), costing memory and adding lag.
    GLsync& OldestFrame() { return framesInFlight[frameCount % kFramesInFlight]; }
    // With frameCount at 5 the slot is 5 % 2 = 1, which holds the fence of frame 3, while frame 4
    // may still be drawing. During the first two frames the slots are null and nothing waits.
    void WaitForOldestFrame() {
        if (GLsync& oldest = OldestFrame(); kFramesWaitOnDevice && oldest) {
            // The flush bit sends the pending commands to the device; without it the fence itself
            // might never get there and the wait would last its full second. The result is not
            // looked at: after a timeout the fence is dropped and drawing goes on.
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kLongestFrameWait);
            glDeleteSync(oldest);
            oldest = nullptr;
        }
    }
    // Must follow this frame's WaitForOldestFrame, which emptied the slot; storing over a live
    // fence would leak it. Advancing the count makes the other slot the oldest.
    void MarkFrameHandedOver() {
        if (kFramesWaitOnDevice) {
            OldestFrame() = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
            ++frameCount;
        }
    }

    // The slot is stored plus one, so the low bits of a handle are never zero. Generation 1 with
    // slot 0 gives 1048576 + 1 = 1048577.
    uint32_t Handle(uint32_t slot) const { return (generation << kSlotBits) | (slot + 1); }
    // The slot of a handle this renderer gave out, or -1.
    int64_t SlotOf(uint32_t handle) const {
        // Zero stands for no handle. The shift in Handle drops all but the low 12 bits of the
        // generation, so the same bits are compared here.
        if (handle == 0 || (handle >> kSlotBits) != (generation & ((1u << (32 - kSlotBits)) - 1))) {
            return -1;
        }
        // Undoes Handle: 1048577 has the low bits 1, hence slot 0.
        return static_cast<int64_t>(handle & ((1u << kSlotBits) - 1)) - 1;
    }

    // Finds the mesh's device copy or makes it. The data is uploaded once, so changes to the mesh
    // afterwards do not reach the device through here. The reference is good until the next new
    // mesh, as adding one may move the vector.
    const GlMesh& MeshFor(const Mesh& mesh) {
        const int64_t slot = SlotOf(mesh.gpuHandle());
        // All three tests are needed: the handle may be zero or from another renderer, the slot
        // out of range, or the slot made for a different mesh object.
        if (slot >= 0 && static_cast<size_t>(slot) < meshes.size() && meshes[slot].owner == &mesh) {
            return meshes[slot];
        }
        GlMesh made{&mesh};
        glGenVertexArrays(1, &made.vertexArray);
        glBindVertexArray(made.vertexArray);
        glGenBuffers(1, &made.vertexBuffer);
        // Each attribute pointer set below remembers the buffer bound at this moment, so this has
        // to come before them.
        glBindBuffer(GL_ARRAY_BUFFER, made.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(MeshVertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        // The four model columns and the colour advance once per instance instead of once per
        // vertex. Their pointers are left to DrawBatches, since they depend on the batch.
        for (GLuint i = 0; i < 5; ++i) {
            glEnableVertexAttribArray(kInstanceAttribute + i);
            glVertexAttribDivisor(kInstanceAttribute + i, 1);
        }
        glGenBuffers(1, &made.indexBuffer);
        // The index buffer binding is part of the vertex array, so it is made while that is bound.
        // Unbinding the vertex array afterwards keeps later index buffer bindings from changing
        // it.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, made.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        glBindVertexArray(0);
        meshes.push_back(made);
        mesh.SetGpuHandle(Handle(static_cast<uint32_t>(meshes.size() - 1)));
        return meshes.back();
    }

    // Pictures on meshes get mipmaps, seen at every distance; GUI pictures and font atlases are
    // drawn near their own size and go without (less memory, and no mipmap pass on the first
    // frame). A picture keeps what its first use gave it.
    GLuint TextureFor(const Texture2D& texture, bool mipmapped) {
        // `mipmapped` counts only when this lookup fails; a texture found here is returned as it
        // was first made.
        const int64_t slot = SlotOf(texture.gpuHandle());
        if (slot >= 0 && static_cast<size_t>(slot) < textures.size() &&
            textures[slot].owner == &texture) {
            return textures[slot].name;
        }
        GlTexture made{&texture};
        glGenTextures(1, &made.name);
        glBindTexture(GL_TEXTURE_2D, made.name);
        if (texture.isAlphaOnly()) {
            // Rows of one byte a pixel need not start on four-byte boundaries.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, texture.width(), texture.height(), 0, GL_RED,
                         GL_UNSIGNED_BYTE, texture.pixels().data());
            // Back to GL's default, so the setting does not leak into other uploads.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, texture.pixels().data());
        }
        if (mipmapped) {
            // Has to follow the upload of level 0, from which the smaller levels are computed.
            glGenerateMipmap(GL_TEXTURE_2D);
        }
        // Only after glTexImage2D, which has copied the pixels by the time it returns.
        texture.ReleasePixels();  // the device holds them now
        // Must be set in both cases: GL's default filter expects mipmaps, and a texture without
        // them would then be incomplete and not sample its picture.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                        texture.isPlaceholder() ? GL_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        uint32_t index = 0;
        // Released slots are used first, so the vector grows only when more textures are alive at
        // once than before.
        if (freeTextureSlots.empty()) {
            index = static_cast<uint32_t>(textures.size());
            textures.push_back(made);
        } else {
            index = freeTextureSlots.back();
            freeTextureSlots.pop_back();
            textures[index] = made;
        }
        texture.SetGpuHandle(Handle(index));
        return made.name;
    }

    // Reached from the hook that Create installs. Handles from another renderer, out of range or
    // already released are ignored, so a second release cannot free a slot twice.
    void Release(uint32_t handle) {
        const int64_t slot = SlotOf(handle);
        if (slot < 0 || static_cast<size_t>(slot) >= textures.size() || !textures[slot].owner) {
            return;
        }
        glDeleteTextures(1, &textures[slot].name);
        // Clearing the owner is what makes later lookups and releases of this slot fail until it
        // is reused.
        textures[slot] = GlTexture{};
        freeTextureSlots.push_back(static_cast<uint32_t>(slot));
    }

    // Puts the frame's instances, for the shadow and camera passes alike, into one buffer. Must
    // run before any batch is drawn.
    void UploadInstances(const RenderFrame& frame) {
        const size_t bytes = frame.instances.size() * sizeof(MeshInstance);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
        // Grows to at least double, so a slowly rising count does not reallocate every frame: from
        // 1000 bytes, a need of 1200 gives 2000 and a need of 3000 gives 3000. The buffer never
        // shrinks.
        if (bytes > instanceCapacity) {
            instanceCapacity = std::max(bytes, instanceCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr,
                         GL_STREAM_DRAW);
        }
        if (bytes > 0) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes),
                            frame.instances.data());
        }
    }

    // Each batch reads its instances from its own place in the one instance buffer.
    void DrawBatches(const RenderFrame& frame, uint32_t first, uint32_t count, bool textured,
                     GLuint whiteTexture) {
        for (uint32_t b = first; b < first + count; ++b) {
            const DrawBatch& batch = frame.batches[b];
            // May create the mesh and so bind other buffers and vertex arrays; that is why the
            // bindings below come after it.
            const GlMesh& mesh = MeshFor(*batch.mesh);
            glBindVertexArray(mesh.vertexArray);
            glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
            const auto stride = static_cast<GLsizei>(sizeof(MeshInstance));
            // Where the batch starts in the buffer, in bytes. OpenGL 3.3 and ES 3.0 have no draw
            // call that takes a first instance, so the pointers are moved for each batch instead.
            const size_t base = batch.firstInstance * sizeof(MeshInstance);
            for (GLuint column = 0; column < 4; ++column) {
                // A column is 4 floats, so column 2 starts 32 bytes into the model matrix.
                glVertexAttribPointer(kInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<void*>(base + offsetof(MeshInstance, model) +
                                                              column * 4 * sizeof(float)));
            }
            glVertexAttribPointer(kInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(base + offsetof(MeshInstance, color)));
            // The shadow pass skips this: its program samples nothing, and it passes 0 for the
            // white texture.
            if (textured) {
                // Selected before TextureFor, which binds a new texture to the active unit and
                // would otherwise replace the shadow map on unit 1.
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D,
                              batch.texture ? TextureFor(*batch.texture, true) : whiteTexture);
            }
            glDrawElementsInstanced(
                GL_TRIANGLES, static_cast<GLsizei>(batch.mesh->indices().size()), GL_UNSIGNED_INT,
                nullptr, static_cast<GLsizei>(batch.instanceCount));
        }
        glBindVertexArray(0);
    }

    // The 2048² depth map exists only once a scene has a shadow-casting sun. A device that
    // cannot draw into it draws without shadows and says so once. Sixteen bits a texel (8 MB,
    // half of what 24 take once padded to 32): over the sun's depth range at the default shadow
    // distance (216 m) a step is 3 mm, far under the comparison's bias of 17 cm.
    bool EnsureShadowMap() {
        // One attempt per renderer: a failure is remembered too, so neither the work nor the
        // warning repeats each frame.
        if (shadowMapTried) {
            return shadowMapReady;
        }
        shadowMapTried = true;
        glGenTextures(1, &shadowMap);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Sampling now returns the result of a comparison, 1 where the pixel is no farther from
        // the sun than the stored depth. With linear filtering GL may blend the neighbouring
        // results, which softens the edge.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
        // There is no colour attachment, so colour drawing and reading are turned off; desktop GL
        // can otherwise report the framebuffer as incomplete.
        glDrawBuffers(0, nullptr);
        glReadBuffer(GL_NONE);
        const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        shadowMapReady = status == GL_FRAMEBUFFER_COMPLETE;
        if (!shadowMapReady) {
            Log::Warning("Render: the shadow map cannot be drawn into (framebuffer status ", status,
                         "); drawing without shadows");
        }
        return shadowMapReady;
    }

    // Does not create the map, so the answer holds only after DrawShadowMap has run for the frame.
    bool DrawsShadows(const RenderFrame& frame) const {
        return frame.shadow.enabled && shadowMapReady;
    }

    // Renders the depth of the shadow batches as seen from the sun. It changes the viewport and
    // leaves that to Draw, which sets it again straight afterwards.
    void DrawShadowMap(const RenderFrame& frame) {
        if (!frame.shadow.enabled || !EnsureShadowMap()) {
            return;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glViewport(0, 0, kShadowMapSize, kShadowMapSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowProgram);
        SetMatrix(shadowViewProjection, frame.shadow.viewProjection);
        // Pushes the stored depth away from the sun, more on steep surfaces, so that a surface
        // does not shadow itself through rounding.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        // Both sides cast, so an open or one-sided mesh blocks the sun whichever way it faces.
        glDisable(GL_CULL_FACE);
        DrawBatches(frame, frame.shadow.firstBatch, frame.shadow.batchCount, false, 0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }

    void DrawSky(const RenderFrame& frame, const CameraPass& pass) {
        glUseProgram(sky.id);
        SetMatrix(sky.inverseViewProjection, pass.inverseViewProjection);
        SetVector(sky.cameraPosition, pass.position);
        SetColor(sky.topColor, frame.look.skyTopColor);
        SetColor(sky.horizonColor, frame.look.skyHorizonColor);
        SetColor(sky.groundColor, frame.look.groundColor);
        SetColor(sky.fogColor, frame.look.fogColor);
        SetVector(sky.sunDirection, frame.sunDirection);
        SetColor(sky.sunColor, frame.sunColor);
        // Drawn after the scene at the far plane, so the depth test leaves it only the pixels
        // nothing covers instead of shading the whole screen first.
        glDepthMask(GL_FALSE);
        // The triangle runs counterclockwise on screen, which counts as a back face under Draw's
        // clockwise rule, so culling would remove the sky.
        glDisable(GL_CULL_FACE);
        // A core profile context refuses to draw without a vertex array, even when no attribute is
        // read.
        glBindVertexArray(emptyVertexArray);
        // Ids 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3), a triangle that covers
        // the whole viewport.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glEnable(GL_CULL_FACE);
        // Needed before the next pass: glClear obeys the depth mask, so leaving it off would keep
        // the depth buffer from being cleared.
        glDepthMask(GL_TRUE);
    }

    // Turns the pass's viewport, given as fractions of the screen, into pixels and draws the view
    // inside it.
    void DrawCamera(const RenderFrame& frame, const CameraPass& pass, GLuint whiteTexture,
                    int width, int height) {
        // The viewport, and the scissor that keeps its clearing inside it.
        const int x = static_cast<int>(std::lround(pass.viewportMin.x * static_cast<float>(width)));
        const int y =
            static_cast<int>(std::lround(pass.viewportMin.y * static_cast<float>(height)));
        // Both edges are rounded and then subtracted, so neighbouring views meet without gap or
        // overlap. A screen 101 wide split at 0.5 has its edge at 51: one view gets 0 to 51, the
        // other starts at 51 and is 50 wide.
        const int w =
            static_cast<int>(std::lround(pass.viewportMax.x * static_cast<float>(width))) - x;
        const int h =
            static_cast<int>(std::lround(pass.viewportMax.y * static_cast<float>(height))) - y;
        // A view that rounds to nothing is skipped; GL rejects negative sizes.
        if (w <= 0 || h <= 0) {
            return;
        }
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        DrawView(frame, pass, whiteTexture);
        // Clearing obeys the scissor, so it must not stay on for the next frame's shadow map or
        // for a full-screen clear.
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
    }

    // Clears as the camera asks, draws its batches and finishes with the sky. The viewport and
    // scissor are already set by DrawCamera.
    void DrawView(const RenderFrame& frame, const CameraPass& pass, GLuint whiteTexture) {
        switch (pass.clearFlags) {
            case CameraClearFlags::Skybox:
                glClear(GL_DEPTH_BUFFER_BIT);  // the sky follows the scene
                break;
            case CameraClearFlags::SolidColor:
                glClearColor(pass.backgroundColor.r, pass.backgroundColor.g, pass.backgroundColor.b,
                             1);
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                break;
            // The colour of earlier cameras stays and this one draws over it, unhindered by their
            // depth.
            case CameraClearFlags::Depth:
                glClear(GL_DEPTH_BUFFER_BIT);
                break;
            case CameraClearFlags::Nothing:
                break;
        }
        glUseProgram(mesh.id);
        SetMatrix(mesh.viewProjection, pass.viewProjection);
        SetMatrix(mesh.shadowMatrix, frame.shadow.viewProjection);
        // A strength of 0 makes the shader return full sunlight before it samples, which is what
        // lets a frame without a usable shadow map go through the same program.
        glUniform1f(mesh.shadowStrength, DrawsShadows(frame) ? frame.look.shadowStrength : 0.0f);
        SetVector(mesh.sunDirection, frame.sunDirection);
        SetColor(mesh.sunColor, frame.sunColor);
        SetColor(mesh.ambient, frame.look.ambientLight);
        SetColor(mesh.skyColor, frame.look.skyTopColor);
        SetColor(mesh.groundColor, frame.look.groundColor);
        SetColor(mesh.fogColor, frame.look.fogColor);
        glUniform1f(mesh.fogDensity, frame.look.fogDensity);
        SetVector(mesh.cameraPosition, pass.position);
        mesh.SetLocalLights(frame.localLights);
        // Unit 1 is the one Create gave to uShadowMap; DrawBatches uses unit 0 for the pictures.
        // The name is 0 while no map has been made.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        DrawBatches(frame, pass.firstBatch, pass.batchCount, true, whiteTexture);
        if (pass.clearFlags == CameraClearFlags::Skybox) {
            DrawSky(frame, pass);
        }
    }

    // Draws one overlay, four vertices a quad, in the order of its batches: with no depth test,
    // later quads cover earlier ones.
    void DrawGui(const GuiDrawList& gui, int width, int height) {
        const std::vector<GuiVertex>& vertices = gui.vertices();
        if (vertices.empty()) {
            return;
        }
        const size_t quads = vertices.size() / 4;
        glBindVertexArray(guiVertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, guiVertexBuffer);
        // Both buffers grow together, because the indices are the same pattern for every quad and
        // depend only on the capacity. From room for 100 quads, a need of 150 makes room for 200.
        if (quads > guiCapacity) {
            guiCapacity = std::max(quads, guiCapacity * 2);
            glBufferData(GL_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(guiCapacity * 4 * sizeof(GuiVertex)), nullptr,
                         GL_STREAM_DRAW);
            guiIndices.clear();
            for (uint32_t q = 0; q < guiCapacity; ++q) {
                const uint32_t v = q * 4;
                // Two triangles that share a diagonal: quad 1 uses vertices 4, 5, 6 and 4, 6, 7.
                guiIndices.insert(guiIndices.end(), {v, v + 1, v + 2, v, v + 2, v + 3});
            }
            // Goes to the GUI vertex array bound above, which already holds this buffer.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, guiIndexBuffer);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                         static_cast<GLsizeiptr>(guiIndices.size() * sizeof(uint32_t)),
                         guiIndices.data(), GL_STATIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0,
                        static_cast<GLsizeiptr>(vertices.size() * sizeof(GuiVertex)),
                        vertices.data());
        glUseProgram(guiProgram);
        glUniform2f(guiScreenSize, static_cast<float>(width), static_cast<float>(height));
        glDisable(GL_DEPTH_TEST);
        // Quads may wind either way, so none is culled.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha is blended with its own factors so that an opaque screen stays opaque:
        // half-transparent over 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
        for (const GuiBatch& batch : gui.batches()) {
            const Texture2D& texture = batch.texture ? *batch.texture : *Texture2D::White();
            glBindTexture(GL_TEXTURE_2D, TextureFor(texture, false));
            glUniform1i(guiAlphaOnly, texture.isAlphaOnly() ? 1 : 0);
            // The offset is in bytes: a batch starting at quad 2 begins at index 12, byte 48.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(batch.firstQuad * 6 * sizeof(uint32_t)));
        }
        // Puts back what the 3D passes expect, since cameras above the GUI are drawn next.
        glDisable(GL_BLEND);
        glEnable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glBindVertexArray(0);
    }
};

GlRenderer::GlRenderer() : gl_(std::make_unique<Resources>()) {}

// Runs before gl_ is destroyed, so a texture that dies later no longer calls into freed Resources.
// If a newer renderer has taken over the hook, it is left alone.
GlRenderer::~GlRenderer() {
    if (current == gl_.get()) {
        current = nullptr;
        Texture2D::releaseGpuHandle = nullptr;
    }
}

// Needs a current context. Returns null with `error` set when the version is too low or a program
// does not build; an unfinished renderer then cleans up after itself through Resources.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    if (GlVersion() < GlVersionNeeded()) {
        error = std::string(GlIsEs() ? "OpenGL ES " : "OpenGL ") +
                std::to_string(GlVersionNeeded() / 10) + "." +
                std::to_string(GlVersionNeeded() % 10) + " is needed, the context offers " +
                std::to_string(GlVersion() / 10) + "." + std::to_string(GlVersion() % 10);
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    Resources& gl = *renderer->gl_;
    // Each program is built only if the one before it was, so the last one is 0 after any failure
    // and `error` still holds the first message.
    gl.mesh.id = Link(kMeshVertex, kMeshFragment, error);
    gl.shadowProgram = gl.mesh.id ? Link(kShadowVertex, kShadowFragment, error) : 0;
    gl.sky.id = gl.shadowProgram ? Link(kSkyVertex, kSkyFragment, error) : 0;
    gl.guiProgram = gl.sky.id ? Link(kGuiVertex, kGuiFragment, error) : 0;
    if (!gl.guiProgram) {
        return nullptr;
    }
    gl.mesh.Find();
    // Uniform values belong to the program and last, so the texture units and texel step are set
    // once here and not per frame. glUniform needs the program in use.
    glUseProgram(gl.mesh.id);
    glUniform1i(gl.mesh.texture, 0);
    glUniform1i(gl.mesh.shadowMap, 1);
    glUniform1f(gl.mesh.shadowTexel, 1.0f / static_cast<float>(kShadowMapSize));
    gl.shadowViewProjection = glGetUniformLocation(gl.shadowProgram, "uViewProjection");
    gl.sky.Find();
    gl.guiScreenSize = glGetUniformLocation(gl.guiProgram, "uScreenSize");
    gl.guiAlphaOnly = glGetUniformLocation(gl.guiProgram, "uAlphaOnly");
    glUseProgram(gl.guiProgram);
    glUniform1i(glGetUniformLocation(gl.guiProgram, "uTexture"), 0);
    glUseProgram(0);

    glGenVertexArrays(1, &gl.emptyVertexArray);
    glGenBuffers(1, &gl.instanceBuffer);
    glGenVertexArrays(1, &gl.guiVertexArray);
    glGenBuffers(1, &gl.guiVertexBuffer);
    glGenBuffers(1, &gl.guiIndexBuffer);
    // The vertex array keeps the index buffer and the layout below. DrawGui later resizes the
    // buffers under the same names, so this setup stays valid.
    glBindVertexArray(gl.guiVertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl.guiVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.guiIndexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(GuiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GuiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(GuiVertex, u)));
    glEnableVertexAttribArray(2);
    // Colours are bytes, normalised on the way in: 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(GuiVertex, r)));
    glBindVertexArray(0);

    // Only now that everything has succeeded, so a failed Create leaves an earlier renderer
    // registered.
    current = renderer->gl_.get();
    Texture2D::releaseGpuHandle = [](uint32_t handle) {
        if (current) {
            current->Release(handle);
        }
    };
    return renderer;
}

// Draws one frame into the default framebuffer. The order matters: instances before any batch, the
// shadow map before the cameras that sample it, and the GUI between the two groups of cameras.
void GlRenderer::Draw(const RenderFrame& frame, GuiOverlays overlays, int width, int height) {
    Resources& gl = *gl_;
    gl.WaitForOldestFrame();
    // Made before anything else asks for it, so this first use decides that it has mipmaps; the
    // GUI then shares the same copy.
    const GLuint white = gl.TextureFor(*Texture2D::White(), true);
    glEnable(GL_DEPTH_TEST);
    // Equality must pass, because the sky is drawn exactly at the cleared depth of 1.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Triangles wind clockwise on screen when seen from their front in this left-handed frame.
    glFrontFace(GL_CW);
    gl.UploadInstances(frame);
    gl.DrawShadowMap(frame);
    glViewport(0, 0, width, height);
    // Without a camera nothing else would clear, and the GUI would be drawn over what an earlier
    // frame left behind.
    if (frame.cameras.empty()) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (const CameraPass& pass : frame.cameras) {
        if (!pass.overUi) {
            gl.DrawCamera(frame, pass, white, width, height);
        }
    }
    for (const GuiDrawList* overlay : overlays) {
        gl.DrawGui(*overlay, width, height);
    }
    // These come after the overlays and cover them where they draw; their own clear flags decide
    // whether the GUI stays visible behind them.
    for (const CameraPass& pass : frame.cameras) {
        if (pass.overUi) {
            gl.DrawCamera(frame, pass, white, width, height);
        }
    }
    gl.MarkFrameHandedOver();
}

// Blocks until the device has carried out all commands so far, whereas Draw can return with its
// frame still in flight.
void GlRenderer::Finish() const {
    glFinish();
}

// Reads the bottom left width x height pixels of the screen as RGBA, resizing `rgba` to fit. GL
// finishes the pending drawing before it hands the pixels over.
void GlRenderer::ReadPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first; pictures keep the top row first.
    std::vector<uint8_t> swap(row);
    // Swaps rows from the outside in. With a height of 5, rows 0 and 4 and rows 1 and 3 change
    // places and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* bottom = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
        std::copy_n(top, row, swap.data());
        std::copy_n(bottom, row, top);
        std::copy_n(swap.data(), row, bottom);
    }
    for (size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;  // the screen is opaque whatever the blending left in alpha
    }
}

bool GlRenderer::SavePng(const std::string& path, int width, int height, std::string& error) const {
    std::vector<uint8_t> rgba;
    ReadPixels(width, height, rgba);
    // Encoded in memory and written here, so a full disk or a closed device is noticed: the
    // encoder's own file writing does not check its writes.
    std::vector<char> png;
    // The encoder may deliver the file in several pieces, so each is added at the end.
    const auto append = [](void* out, void* data, int size) {
        auto& bytes = *static_cast<std::vector<char>*>(out);
        const char* from = static_cast<const char*>(data);
        bytes.insert(bytes.end(), from, from + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) {
        error = "cannot encode the screenshot " + path;
        return false;
    }
    // Cleared so that the message below does not report an error left by some earlier call.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closed before the check, because buffered bytes may be written only now and a failure then
    // shows in the stream's state.
    out.close();
    if (!out) {
        error = "cannot write the screenshot " + path;
        if (errno != 0) {
            error.append(": ").append(std::strerror(errno));
        }
        return false;
    }
    return true;
}

}  // namespace engine
