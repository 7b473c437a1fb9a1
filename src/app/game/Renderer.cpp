/*
 * Draws one frame from a DrawList with OpenGL: a shadow depth map first, then shapes with
 * outlines, glowing particle sprites and the flat UI on top. Init must succeed once, with a
 * current GL context, before Draw is called; it links the programs and builds the meshes, shadow
 * map, vertex layouts and font texture. In each frame Draw has the batches sort the shapes into
 * passes, and DrawPass turns a pass into instanced draw calls over one shared instance buffer. The
 * passes hand GL state to one another (stencil mask, depth writes, culling, bound framebuffer), so
 * their order and the restoring lines at their ends matter. ReadPixels fetches the drawn picture
 * for saving.
 */
#include "app/game/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "app/frontend/ParticleSprites.h"
#include "app/frontend/ShapeBatches.h"
#include "app/frontend/ShapeMesh.h"

namespace App {

namespace {

// Every shader stays inside GLES 3.0: in/out, layout locations on attributes and outputs only,
// no geometry stages, plain texture() sampling. A phone port swaps the version line and adds
// a default precision.
// Shapes are drawn instanced: each instance brings its model matrix (locations 3 to 6), its colour
// (7), its outline's colour (8), and its outline's width in pixels and its glow (9).
#define INSTANCE_INPUTS \
    "layout(location = 3) in vec4 aModel0;\n" \
    "layout(location = 4) in vec4 aModel1;\n" \
    "layout(location = 5) in vec4 aModel2;\n" \
    "layout(location = 6) in vec4 aModel3;\n" \
    "layout(location = 7) in vec4 aColor;\n" \
    "layout(location = 8) in vec4 aOutlineColor;\n" \
    "layout(location = 9) in vec2 aOutlineWidthGlow;\n" \
    "mat4 Model() { return mat4(aModel0, aModel1, aModel2, aModel3); }\n"

// Places a shape's vertex in the world, and again in the light's clip space so the fragment stage
// can look up its shadow. No normal is passed on, because the fragment stage derives one from
// vWorld.
constexpr const char* LIT_VERTEX = "#version 330 core\n" INSTANCE_INPUTS R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec4 vLight;
out vec4 vColor;
out float vGlow;
void main() {
    vec4 world = Model() * vec4(aPosition, 1.0);
    vGlow = aOutlineWidthGlow.y;
    vWorld = world.xyz;
    vLight = uLightViewProjection * world;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Sun, sky and ground light with a soft shadow. Lit averages nine shadow comparisons around the
// point; points outside the map count as fully lit. The depth bias grows as a facet turns from the
// sun, from 0.0008 when facing it to 0.0028 at a grazing angle, to stop a surface shading itself.
// A glow of 1 shows the plain colour without lighting, though haze still covers it.
constexpr const char* LIT_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec4 vLight;
in vec4 vColor;
in float vGlow;
uniform vec3 uTowardSun;
uniform vec3 uSun;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uCamera;
uniform vec3 uFog;
uniform vec3 uFogRange;  // start, end (metres), density
uniform sampler2DShadow uShadow;
uniform float uShadowTexel;
layout(location = 0) out vec4 outColor;

float Lit(float bias) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadow, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel, p.z - bias));
    return sum / 9.0;
}

void main() {
    // Flat shading: each facet's own normal, turned toward the eye, for the low-poly look.
    vec3 n = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(n, uCamera - vWorld) < 0.0) n = -n;
    float facing = dot(n, uTowardSun);
    float direct = max(facing, 0.0);
    float bias = 0.0008 + 0.002 * (1.0 - clamp(facing, 0.0, 1.0));
    float light = direct > 0.0 ? Lit(bias) : 0.0;
    vec3 ambient = mix(uGround, uSky, n.y * 0.5 + 0.5);
    vec3 color = mix(vColor.rgb * (ambient + uSun * direct * light), vColor.rgb, vGlow);
    // A light haze far away keeps the horizon calm and separates near from far.
    float fog = clamp((length(vWorld - uCamera) - uFogRange.x) / (uFogRange.y - uFogRange.x), 0.0, 1.0) * uFogRange.z;
    outColor = vec4(mix(color, uFog, fog), vColor.a);
}
)";

// Uses the same instance inputs as the lit shader, so DrawPass can feed the shadow pass without a
// layout of its own.
constexpr const char* DEPTH_VERTEX = "#version 330 core\n" INSTANCE_INPUTS R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * Model() * vec4(aPosition, 1.0); }
)";

// The colour goes nowhere, since the shadow framebuffer has no colour attachment; the depth
// written by the rasteriser is the result.
constexpr const char* DEPTH_FRAGMENT = R"(#version 330 core
layout(location = 0) out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// The outline hull: the shape pushed out along its smooth normals by a width in pixels,
// drawn only where the shape itself did not mark the stencil.
constexpr const char* OUTLINE_VERTEX = "#version 330 core\n" INSTANCE_INPUTS R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec3 aSmooth;
uniform mat4 uViewProjection;
uniform vec2 uPixelToClip;
out vec4 vColor;
void main() {
    mat4 model = Model();
    vColor = aOutlineColor;
    vec4 clip = uViewProjection * model * vec4(aPosition, 1.0);
    vec3 normal = transpose(inverse(mat3(model))) * aSmooth;
    vec4 along = uViewProjection * vec4(normalize(normal), 0.0);
    vec2 dir = along.xy;
    float len = length(dir);
    dir = len > 1e-6 ? dir / len : vec2(0.0);
    clip.xy += dir * aOutlineWidthGlow.x * uPixelToClip * clip.w;
    gl_Position = clip;
}
)";

// Paired with the outline vertex shader, whose vColor carries the instance's outline colour rather
// than its fill colour.
constexpr const char* FLAT_FRAGMENT = R"(#version 330 core
in vec4 vColor;
layout(location = 0) out vec4 outColor;
void main() { outColor = vColor; }
)";

// Positions arrive already in world space, because DrawSprites expands each sprite into corners on
// the CPU. vCorner runs from -1 to 1 across the quad and gives the fragment stage its distance
// from the centre.
constexpr const char* SPRITE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aRing;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec4 vColor;
out float vRing;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vRing = aRing;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// Shapes the square quad into a round sprite by the distance r from its centre. A ring fades in
// from 0.62 to 0.8 and out from 0.85 to 1; a glow falls off as (1 - r) to the power 1.6, so about
// 0.33 is left at r = 0.5. Both reach zero at r = 1, which keeps the quad's corners invisible.
constexpr const char* SPRITE_FRAGMENT = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in float vRing;
layout(location = 0) out vec4 outColor;
void main() {
    float r = length(vCorner);
    float a = vRing > 0.5 ? smoothstep(0.62, 0.8, r) * (1.0 - smoothstep(0.85, 1.0, r))
                          : pow(clamp(1.0 - r, 0.0, 1.0), 1.6);
    if (a <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Shape and fill values are the same at all six corners of a quad, so interpolation hands them to
// the fragment stage unchanged.
constexpr const char* UI_VERTEX = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
}
)";

// Draws both text and rounded boxes, so one draw call can mix them. RoundedBox gives the distance
// to the edge in pixels, negative inside, and coverage fades over one pixel around zero. With a
// ring width of 4, pixels deeper than 4.5 inside vanish, leaving a hollow frame. Fill method 0
// reveals from the left, 1 from the bottom, and higher values clockwise from the top: an amount of
// 0.25 shows the upper right quarter.
constexpr const char* UI_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;  // width, height, corner radius, ring width (pixels)
in vec4 vFill;   // method, amount, mode (0 shape, 1 text)
uniform sampler2D uAtlas;
layout(location = 0) out vec4 outColor;

float RoundedBox(vec2 p, vec2 half_, float r) {
    vec2 q = abs(p) - half_ + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

void main() {
    if (vFill.z > 0.5) {
        float a = texture(uAtlas, vUv).r;
        outColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    vec2 size = vShape.xy;
    vec2 p = (vUv - 0.5) * size;
    float r = min(vShape.z, 0.5 * min(size.x, size.y));
    float d = RoundedBox(p, 0.5 * size, r);
    float a = clamp(0.5 - d, 0.0, 1.0);
    if (vShape.w > 0.0) a *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
    float amount = vFill.y;
    if (vFill.x < 0.5) {
        if (vUv.x > amount) a = 0.0;
    } else if (vFill.x < 1.5) {
        if (1.0 - vUv.y > amount) a = 0.0;
    } else {
        float angle = atan(p.x, -p.y);
        if (angle < 0.0) angle += 6.28318530718;
        if (angle / 6.28318530718 > amount) a = 0.0;
    }
    if (a <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Returns 0 on failure, with the driver's log in `error` and the shader object already deleted, so
// the caller has nothing to release.
GLuint Compile(GLenum stage, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit; GL ends the text with a zero within the given size.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Returns 0 on failure with `error` set and its shader objects released. On success the caller
// owns the program.
GLuint Link(const char* vertex, const char* fragment, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here; GL frees them when the program itself is
    // deleted, so this is right for both outcomes of the link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// glm stores matrices column by column as GL expects, hence no transpose.
void SetMat4(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }
// Alpha is dropped, because the shader uniforms set through this are vec3.
void SetRgb(GLint location, const Color& c) { glUniform3f(location, c.r, c.g, c.b); }
void SetVec3(GLint location, const Vec3& v) { glUniform3f(location, v.x, v.y, v.z); }

constexpr int UI_FLOATS = 16;  // position 2, uv 2, colour 4, shape 4, fill 4
constexpr int SPRITE_FLOATS = 10;  // position 3, corner 2, colour 4, ring 1
// One instance takes 112 bytes. The count has to match what DrawPass appends per item; the shaders
// read 26 of the 28 floats and the last two are filler.
constexpr int INSTANCE_FLOATS = 28;  // model 16, colour 4, outline colour 4, outline width 1, glow 1, padding 2
// Locations 0 to 2 belong to the mesh vertex. The shaders spell out 3 to 9 in INSTANCE_INPUTS, so
// changing this number means changing them too.
constexpr GLuint FIRST_INSTANCE_LOCATION = 3;

}  // namespace

// Deletes GL objects, so the context that made them must still be current. GameApp gets this by
// declaring its renderer after its window, which destroys the renderer first.
Renderer::~Renderer() {
    for (Mesh& m : meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }
    for (Program* p : {&lit, &depth, &outline, &sprite, &ui}) glDeleteProgram(p->id);
    glDeleteFramebuffers(1, &shadowFbo);
    glDeleteTextures(1, &shadowTexture);
    glDeleteTextures(1, &fontTexture);
    glDeleteVertexArrays(1, &spriteVao);
    glDeleteBuffers(1, &spriteVbo);
    glDeleteVertexArrays(1, &uiVao);
    glDeleteBuffers(1, &uiVbo);
    glDeleteBuffers(1, &instanceVbo);
}

// Returns false with `error` set when a program does not link or the shadow framebuffer is
// incomplete. A missing font is no failure: an empty path skips loading and the rest still draws.
bool Renderer::Init(const std::string& fontPath, std::string& error) {
    if (!BuildPrograms(error)) return false;
    BuildMeshes();
    if (!BuildShadowMap(error)) return false;

    glGenVertexArrays(1, &spriteVao);
    glGenBuffers(1, &spriteVbo);
    glBindVertexArray(spriteVao);
    // glVertexAttribPointer records the buffer bound at the time of the call into the vertex
    // array, so both must be bound before the layout below is described.
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    const GLsizei spriteStride = SPRITE_FLOATS * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, spriteStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, spriteStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, spriteStride, reinterpret_cast<void*>(5 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, spriteStride, reinterpret_cast<void*>(9 * sizeof(float)));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    const GLsizei uiStride = UI_FLOATS * sizeof(float);
    // Must follow the order in which DrawUi writes a vertex. The sizes add up to UI_FLOATS, giving
    // float offsets 0, 2, 4, 8 and 12.
    const int sizes[] = {2, 2, 4, 4, 4};
    int offset = 0;
    for (int i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, uiStride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += sizes[i];
    }
    glBindVertexArray(0);

    glGenTextures(1, &fontTexture);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only reserves storage, one byte of coverage per texel. DrawUi copies the atlas in whenever
    // the font reports a change.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::ATLAS_SIZE, FontAtlas::ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    if (!fontPath.empty()) font.Load(fontPath);
    return true;
}

// Each link is tried only if the one before it worked, so `error` keeps the first failure and a
// non-zero last id proves that all five programs exist.
bool Renderer::BuildPrograms(std::string& error) {
    lit.id = Link(LIT_VERTEX, LIT_FRAGMENT, error);
    depth.id = lit.id ? Link(DEPTH_VERTEX, DEPTH_FRAGMENT, error) : 0;
    outline.id = depth.id ? Link(OUTLINE_VERTEX, FLAT_FRAGMENT, error) : 0;
    sprite.id = outline.id ? Link(SPRITE_VERTEX, SPRITE_FRAGMENT, error) : 0;
    ui.id = sprite.id ? Link(UI_VERTEX, UI_FRAGMENT, error) : 0;
    return ui.id != 0;
}

// Uploads one static mesh per ShapeKind, indexed by the kind's value, which is how DrawPass finds
// it again.
void Renderer::BuildMeshes() {
    glGenBuffers(1, &instanceVbo);
    for (int k = 0; k < static_cast<int>(ShapeKind::Count); ++k) {
        const MeshData data = BuildShapeMesh(static_cast<ShapeKind>(k), SHAPE_DETAIL);
        Mesh& m = meshes[k];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ebo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        // The index buffer binding is part of the vertex array, so it has to happen while this
        // mesh's array is bound; DrawPass then binds the array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        // Reads MeshVertex as three Vec3 in a row, at byte offsets 0, 12 and 24 for locations 0 to
        // 2. A change to that struct's layout has to be carried over here.
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                                  reinterpret_cast<void*>(a * sizeof(Vec3)));
        }
        m.count = static_cast<GLsizei>(data.indices.size());
        // The per-instance inputs advance once per instance; where they read is set per run.
        for (GLuint a = FIRST_INSTANCE_LOCATION; a <= FIRST_INSTANCE_LOCATION + 6; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }
    // Unbinding keeps later index buffer bindings from altering the last mesh.
    glBindVertexArray(0);
}

// Makes a depth-only framebuffer and leaves the window's framebuffer bound, whether or not it is
// complete.
bool Renderer::BuildShadowMap(std::string& error) {
    glGenTextures(1, &shadowTexture);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, SHADOW_SIZE, SHADOW_SIZE, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Needed by the shader's sampler2DShadow: a lookup returns the result of comparing depths
    // instead of the stored depth. With linear filtering, neighbouring results can be blended,
    // which softens shadow edges.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
    const GLenum none = GL_NONE;
    // With no colour attachment, drawing and reading colour are switched off; desktop GL may
    // otherwise report the framebuffer as incomplete.
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) error = "the shadow framebuffer is incomplete";
    return complete;
}


// Uploads the instance data of the whole pass once, then issues one instanced draw per run of
// equal shape kind. The caller chooses the program and the blend, depth and stencil state
// beforehand. Items keep the pass's order, which the see-through pass relies on for blending.
void Renderer::DrawPass(const DrawList& list, const ShapePass& pass) {
    if (pass.items.empty()) return;
    instances.clear();
    for (const std::uint32_t i : pass.items) {
        const ShapeItem& item = list.shapes[i];
        const float* m = glm::value_ptr(item.model);
        instances.insert(instances.end(), m, m + 16);
        const Color& c = item.color;
        const Color& o = item.outlineColor;
        // The order matches locations 7 to 9 after the matrix, and the two zeros pad the instance
        // to INSTANCE_FLOATS.
        instances.insert(instances.end(), {c.r, c.g, c.b, c.a, o.r, o.g, o.b, o.a, item.outlineWidth, item.glow, 0.0f, 0.0f});
    }
    // Stays bound through the loop below, since binding a vertex array does not change it and each
    // glVertexAttribPointer call captures it.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(float)), instances.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = INSTANCE_FLOATS * sizeof(float);
    for (const ShapeRun& run : pass.runs) {
        const Mesh& mesh = meshes[static_cast<int>(run.kind)];
        glBindVertexArray(mesh.vao);
        // GL 3.3 and GLES 3.0 have no draw call that starts at a given instance, so the attribute
        // pointers are moved to the run's first one instead. A run with first = 5 starts reading
        // at byte 560.
        const std::size_t base = static_cast<std::size_t>(run.first) * stride;
        // Four matrix columns, the colour, the outline colour, then outline width and glow
        // together: 26 floats, with the stride stepping over the padding.
        const int sizes[] = {4, 4, 4, 4, 4, 4, 2};
        std::size_t offset = base;
        for (GLuint a = 0; a < 7; ++a) {
            glVertexAttribPointer(FIRST_INSTANCE_LOCATION + a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(offset));
            offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
        }
        glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(run.count));
    }
}

// Fills the shadow map as seen from the light. It leaves the viewport at the map's size, so
// whatever draws next must set its own.
void Renderer::DrawShadows(const Mat4& lightViewProj, const DrawList& list) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
    glViewport(0, 0, SHADOW_SIZE, SHADOW_SIZE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depth slightly away from the light, more on steep slopes. This works
    // together with the bias in the lit shader to keep surfaces from shadowing themselves.
    glPolygonOffset(1.5f, 2.0f);
    // Both sides of a facet cast a shadow, so the winding order does not matter in this pass.
    glDisable(GL_CULL_FACE);
    glUseProgram(depth.id);
    SetMat4(depth.Uniform("uLightViewProjection"), lightViewProj);
    DrawPass(list, batches.shadow);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws solid shapes, then outlines, then see-through shapes. The shadow map must already hold
// this frame's depth for the same light matrix.
void Renderer::DrawShapes(const DrawList& list, const Mat4& lightViewProj, int width, int height) {
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our world is left-handed: outward faces wind clockwise on screen
    glUseProgram(lit.id);
    const Lighting& l = list.lighting;
    SetMat4(lit.Uniform("uViewProjection"), list.camera.projection * list.camera.view);
    SetMat4(lit.Uniform("uLightViewProjection"), lightViewProj);
    // A sun direction of near zero length cannot be normalised without dividing by zero, so the
    // sun then stands straight overhead.
    SetVec3(lit.Uniform("uTowardSun"), glm::length(l.towardSun) > 1e-6f ? glm::normalize(l.towardSun) : Vec3(0, 1, 0));
    SetRgb(lit.Uniform("uSun"), l.sun);
    SetRgb(lit.Uniform("uSky"), l.skyAmbient);
    SetRgb(lit.Uniform("uGround"), l.groundAmbient);
    SetVec3(lit.Uniform("uCamera"), list.camera.position);
    SetRgb(lit.Uniform("uFog"), list.camera.fogColor);
    // The shader divides by end minus start. Keeping the end at least one metre beyond the start
    // avoids zero: 40 and 40 become 40 and 41.
    glUniform3f(lit.Uniform("uFogRange"), list.camera.fogStart, std::max(list.camera.fogEnd, list.camera.fogStart + 1.0f),
                list.camera.fogDensity);
    glUniform1f(lit.Uniform("uShadowTexel"), 1.0f / SHADOW_SIZE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);
    glUniform1i(lit.Uniform("uShadow"), 0);

    // Solid shapes first; outlined ones mark the stencil so their outline stays outside them. They
    // go before the plain ones: a plain part in front of an outlined one (a belly on a torso)
    // keeps the mark, so no outline is drawn across it.
    glEnable(GL_STENCIL_TEST);
    // The mark is written only where the depth test passes, so the parts of an outlined shape
    // hidden at that moment leave none.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilFunc(GL_ALWAYS, 1, 0xFF);
    glStencilMask(0xFF);
    DrawPass(list, batches.outlinedSolid);
    // Locks the stencil so plain shapes cannot change the marks. The mask is still zero when this
    // method returns, which is why Draw opens it again before clearing.
    glStencilMask(0x00);
    DrawPass(list, batches.solid);
    glDisable(GL_STENCIL_TEST);

    // Runs after the solid shapes have written their depth, so nearer ones hide the outlines
    // behind them.
    DrawOutlines(list, width, height);

    // See-through shapes last, far to near, blended over what is there.
    if (batches.seeThrough.items.empty()) return;
    // DrawOutlines may have switched programs. The uniforms set above are still valid, because
    // they are stored in the program object.
    glUseProgram(lit.id);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so solid shapes still hide these, but without depth writes one
    // see-through shape cannot cut out another.
    glDepthMask(GL_FALSE);
    DrawPass(list, batches.seeThrough);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Relies on DrawShapes for the depth test and the stencil marks, and puts culling and depth writes
// back for the see-through pass.
void Renderer::DrawOutlines(const DrawList& list, int width, int height) {
    if (batches.outlines.items.empty()) return;
    glUseProgram(outline.id);
    SetMat4(outline.Uniform("uViewProjection"), list.camera.projection * list.camera.view);
    // Clip space spans 2 units across the window, so this is the size of one pixel. At 1280 wide,
    // a 3 pixel outline moves a vertex by 3 * 2 / 1280, about 0.0047. The lower limit of 1
    // prevents a division by zero.
    glUniform2f(outline.Uniform("uPixelToClip"), 2.0f / static_cast<float>(std::max(width, 1)),
                2.0f / static_cast<float>(std::max(height, 1)));
    glEnable(GL_STENCIL_TEST);
    // Passes only where no outlined shape left its mark, so the enlarged hull shows up as a rim
    // around the shape and not over it.
    glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
    glStencilMask(0x00);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    DrawPass(list, batches.outlines);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_STENCIL_TEST);
}

// Expands particles into world-space quads on the CPU and draws them in one call. It comes after
// the shapes so their depth can hide sprites behind them.
void Renderer::DrawSprites(const DrawList& list) {
    std::vector<Sprite> sprites;
    for (const ParticleItem& item : list.particles) AppendSprites(item, sprites);
    if (sprites.empty()) return;
    // Camera-facing axes come from the view matrix rows.
    const Mat4& v = list.camera.view;
    // glm indexes by column first, so the fixed second index picks a row of the view matrix.
    const Vec3 right(v[0][0], v[1][0], v[2][0]);
    const Vec3 up(v[0][1], v[1][1], v[2][1]);
    scratch.clear();
    const float corners[6][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    for (const Sprite& s : sprites) {
        // Flat sprites lie in the horizontal XZ plane instead of turning toward the camera.
        const Vec3 ax = s.flat ? Vec3(1, 0, 0) : right;
        const Vec3 ay = s.flat ? Vec3(0, 0, 1) : up;
        for (const auto& c : corners) {
            const Vec3 p = s.centre + (ax * c[0] + ay * c[1]) * s.halfSize;
            scratch.insert(scratch.end(), {p.x, p.y, p.z, c[0], c[1], s.color.r, s.color.g, s.color.b, s.color.a,
                                           s.ring ? 1.0f : 0.0f});
        }
    }
    glUseProgram(sprite.id);
    SetMat4(sprite.Uniform("uViewProjection"), list.camera.projection * list.camera.view);
    glEnable(GL_DEPTH_TEST);
    // Sprites are tested against the scene but do not hide one another. As their light is added
    // up, they need no sorting.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // light adds up: sparks and glows brighten what is behind
    glBindVertexArray(spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / SPRITE_FLOATS));
    ++cost.drawCalls;
    // Ten floats make a vertex and three vertices a triangle: one sprite's 60 floats count as 2.
    cost.triangles += static_cast<long long>(scratch.size() / SPRITE_FLOATS / 3);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Gathers the UI into one vertex buffer and draws it in a single call. Items later in the list
// cover earlier ones, since there is no depth test.
void Renderer::DrawUi(const DrawList& list, int width, int height) {
    if (list.ui.empty()) return;
    scratch.clear();
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, const Color& c,
                    const float shape[4], const float fill[4]) {
        const float pts[6][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1},
                                 {x0, y0, u0, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
        for (const auto& p : pts) {
            scratch.insert(scratch.end(), {p[0], p[1], p[2], p[3], c.r, c.g, c.b, c.a});
            scratch.insert(scratch.end(), shape, shape + 4);
            scratch.insert(scratch.end(), fill, fill + 4);
        }
    };
    for (const UiItem& item : list.ui) {
        // Fully transparent items are skipped before layout, so they cost no vertices.
        if (item.color.a <= 0.0f) continue;
        const PixelRect& r = item.rect;
        if (item.kind == UiItem::Kind::Shape) {
            if (r.width <= 0.0f || r.height <= 0.0f || item.fillAmount <= 0.0f) continue;
            const float shape[4] = {r.width, r.height, std::max(item.cornerRadius, 0.0f), std::max(item.ringWidth, 0.0f)};
            // The third value, 0, selects the shader's shape branch. Amounts above 1 are cut to 1;
            // zero and below were skipped above.
            const float fill[4] = {static_cast<float>(item.fillMethod), std::min(item.fillAmount, 1.0f), 0.0f, 0.0f};
            quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, item.color, shape, fill);
        } else {
            const float shape[4] = {0, 0, 0, 0};
            // The third value, 1, selects the text branch, which ignores the shape values and
            // takes its coverage from the atlas.
            const float fill[4] = {0, 1, 1, 0};
            for (const GlyphQuad& g : font.Layout(item))
                quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, item.color, shape, fill);
        }
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture);
    // Checked after the Layout calls above, so changes they make to the atlas reach the texture
    // before this frame's text is drawn.
    if (font.TakeChanged()) {
        // GL assumes rows padded to 4 bytes by default, while the atlas is handed over as tightly
        // packed single bytes.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::ATLAS_SIZE, FontAtlas::ATLAS_SIZE, GL_RED,
                        GL_UNSIGNED_BYTE, font.Pixels());
    }
    if (scratch.empty()) return;
    glUseProgram(ui.id);
    // Passing the height as bottom and 0 as top puts the origin in the upper left corner with y
    // growing downward, as in the UI rectangles.
    SetMat4(ui.Uniform("uProjection"), glm::orthoRH_NO(0.0f, static_cast<float>(width), static_cast<float>(height),
                                                       0.0f, -1.0f, 1.0f));
    glUniform1i(ui.Uniform("uAtlas"), 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that UI leaves an opaque target opaque: 0.5 over 1 gives 0.5 +
    // 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(scratch.size() / UI_FLOATS));
    ++cost.drawCalls;
    cost.triangles += static_cast<long long>(scratch.size() / UI_FLOATS / 3);
    glDisable(GL_BLEND);
}

// Draws a whole frame into the window's framebuffer; showing it is left to the caller. A size of
// zero or less draws nothing and leaves the previous cost figures in place.
void Renderer::Draw(const DrawList& list, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const Mat4 lightViewProj = App::LightViewProjection(list.lighting);
    // Comes first because the cost and the shape passes, shadows included, read these batches,
    // which refer to shapes by index. The list must not change until the frame is done.
    batches.Build(list);
    // Starts the count afresh with the shapes; DrawSprites and DrawUi add their own calls and
    // triangles.
    cost = ShapeCost(batches);
    DrawShadows(lightViewProj, list);
    glViewport(0, 0, width, height);
    const Color& c = list.camera.clearColor;
    glClearColor(c.r, c.g, c.b, 1.0f);
    // The stencil mask also limits glClear. DrawShapes leaves it at zero, so without this line the
    // last frame's marks would survive and cut holes in the new outlines.
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    DrawShapes(list, lightViewProj, width, height);
    DrawSprites(list);
    DrawUi(list, width, height);
    glBindVertexArray(0);
}

// Returns tightly packed RGBA rows, top row first, or an empty vector for a size that is not
// positive. Call it after Draw and before the window swaps buffers, as the back buffer's contents
// are undefined after a swap.
std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> rows;
    if (width <= 0 || height <= 0) return rows;
    rows.resize(static_cast<std::size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images want the top row first.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // Swaps rows from both ends toward the middle. With a height of 5 it exchanges 0 with 4 and 1
    // with 3, and row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(rows.begin() + y * stride, rows.begin() + (y + 1) * stride,
                         rows.begin() + (height - 1 - y) * stride);
    // Blending see-through shapes also lowers the stored alpha: 0.5 over an opaque pixel leaves
    // 0.75. Setting it to 255 keeps the saved picture opaque.
    for (std::size_t i = 3; i < rows.size(); i += 4) rows[i] = 255;
    return rows;
}

}  // namespace App
