#pragma once
// The renderer's GL side, shared by its passes (world, UI). Only files in engine/render/gl include
// this header: it is where GL types live.

#include <GLES3/gl3.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/Bitmap.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

class Camera;
class Mesh;
class Material;
class RenderTexture;
class TextureLibrary;
class FontLibrary;
struct GlyphAtlas;

// A compiled program and the locations of the uniforms the passes set.
struct GlProgram {
    GLuint id = 0;
    GLint viewProj = -1, texture = -1, uvTransform = -1, lightDir = -1, ambient = -1, lit = -1, outline = -1,
          outlineColor = -1, topTint = -1, softEdge = -1, radius = -1, colorScale = -1;
    // `defines` ("#define TEXTURED\n") pick a variant of the sources.
    bool Build(const char* vertex, const char* fragment, const std::string& defines, std::string& error);
    void Release();
};

// One mesh uploaded: positions, normals, uvs interleaved, and indices.
struct GlMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = ~0ull;
    float radius = 0;  // largest distance of a vertex from the origin (cones fade toward it)
    int lastUsedFrame = 0;
};

// Vertex of the sprite program: position, uv, colour (lines, trails, particles, UI).
struct SpriteVertex {
    float x, y, z;
    float u, v;
    uint8_t r, g, b, a;
};

// Per-instance data of the mesh program: the object-to-world matrix and the colour.
struct MeshInstance {
    float model[16];
    float color[4];
};

struct GlTarget {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
};

struct SceneRenderer::Impl {
    Runtime& runtime;
    // Mesh program variants: plain, textured, soft edge, textured with soft edge, outline.
    static constexpr int kMeshVariants = 5;
    static constexpr int kOutlineVariant = 4;
    GlProgram meshPrograms[kMeshVariants];
    GlProgram spriteProgram;
    GLuint spriteVao = 0;
    // Vertex and instance data of this frame's draws, one buffer each (see StreamBuffer).
    std::vector<GLuint> streamBuffers;
    size_t streamNext = 0;
    std::unordered_map<const Mesh*, GlMesh> meshes;
    std::map<std::string, GLuint, std::less<>> namedTextures;  // material textures and sprites
    std::map<uint64_t, GLuint> atlasTextures;
    std::map<const RenderTexture*, GlTarget> targets;
    GLuint whiteTexture = 0;
    int frame = 0;
    int drawableWidth = 0, drawableHeight = 0;
    FrameStats stats;

    explicit Impl(Runtime& r) : runtime(r) {}
    ~Impl();

    bool Initialise(std::string& error);
    Rect Viewport() const;

    // Textures by kind; 0 (the white texture) when the name is unknown.
    GLuint MaterialTexture(const std::string& name);
    GLuint SpriteTexture(const std::string& name);
    GLuint AtlasTexture(const GlyphAtlas& atlas);
    static GLuint Upload(const Bitmap& bitmap, bool repeat, bool mipmaps);
    // The texture cached under `key`, uploaded from `find()` the first time (white when it finds
    // nothing).
    GLuint NamedTexture(const std::string& key, const std::function<const Bitmap*()>& find, bool repeat);
    // Uploaded on first use and again whenever the mesh changes.
    GlMesh* MeshFor(const Mesh& mesh);
    GlTarget& TargetFor(const RenderTexture& texture);
    // The GL texture of a render texture named `name` (RawImage), or 0.
    GLuint RenderTextureByName(const std::string& name);

    // A buffer no other draw of this frame uses, bound to GL_ARRAY_BUFFER and filled with `data`.
    GLuint StreamBuffer(const void* data, size_t bytes);
    // Draws `count` instances of `mesh` with the current program; counts the call.
    void DrawMeshInstances(const GlMesh& mesh, const MeshInstance* instances, size_t count);
    // Draws `vertices` (triangles) with the sprite program; counts the call.
    void DrawSprites(const std::vector<SpriteVertex>& vertices, GLuint texture, const Matrix4x4& viewProj);

    // The passes.
    void RenderCamera(Camera& camera, bool toScreen);
    void RenderUi(const Rect& viewport);
    void RenderWorldCanvases(const Matrix4x4& viewProj, Camera& camera);
};

}  // namespace engine
