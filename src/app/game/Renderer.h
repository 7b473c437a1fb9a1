#pragma once
// Draws a DrawList with OpenGL 3.3 core, shaders kept inside what GLES 3.0 offers: flat-shaded lit
// shapes with one sun, soft sky/ground ambient and a shadow map, drawn instanced (one draw per
// mesh and pass, see ShapeBatches.h); outlines; particle sprites; the 2D layer.
#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/frontend/DrawList.h"
#include "app/frontend/FontAtlas.h"
#include "app/frontend/ShapeBatches.h"

namespace App {

class Renderer {
public:
    /// Shadow map edge length in texels.
    static constexpr int SHADOW_SIZE = 2048;

    Renderer() = default;
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Compiles the shaders and builds the shape meshes; needs a current GL context. On failure
    /// returns false with the reason in `error`. A missing font only leaves text out.
    bool Init(const std::string& fontPath, std::string& error);
    /// Draws one frame into the window's framebuffer of `width` x `height` pixels.
    void Draw(const DrawList& list, int width, int height);
    /// RGBA bytes of the frame just drawn, top row first.
    std::vector<std::uint8_t> ReadPixels(int width, int height) const;
    /// Draw calls and triangles of the frame just drawn.
    const FrameCost& LastFrameCost() const { return cost; }
    FontAtlas& Font() { return font; }

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ebo = 0;
        GLsizei count = 0;
    };
    struct Program {
        GLuint id = 0;
        GLint Uniform(const char* name) const { return glGetUniformLocation(id, name); }
    };

    bool BuildPrograms(std::string& error);
    void BuildMeshes();
    bool BuildShadowMap(std::string& error);
    void DrawShadows(const Mat4& lightViewProj, const DrawList& list);
    void DrawShapes(const DrawList& list, const Mat4& lightViewProj, int width, int height);
    void DrawOutlines(const DrawList& list, int width, int height);
    void DrawSprites(const DrawList& list);
    void DrawUi(const DrawList& list, int width, int height);
    /// One instanced draw per run of the pass, with the program in use.
    void DrawPass(const DrawList& list, const ShapePass& pass);

    Program lit, depth, outline, sprite, ui;
    Mesh meshes[static_cast<int>(ShapeKind::Count)];
    GLuint shadowFbo = 0, shadowTexture = 0;
    GLuint spriteVao = 0, spriteVbo = 0;
    GLuint uiVao = 0, uiVbo = 0;
    GLuint fontTexture = 0;
    FontAtlas font;
    GLuint instanceVbo = 0;
    std::vector<float> scratch;
    std::vector<float> instances;
    ShapeBatches batches;
    FrameCost cost;
};

}  // namespace App
