/*
 * Draws frames through OpenGL ES 3: it builds the shader programs, keeps GL copies of meshes,
 * textures and render targets in caches, and runs the camera and UI passes in order. Initialise
 * has to succeed first; until then impl_ is null and the drawing entry points return without a GL
 * call. DrawFrame then resets the counters and the stream buffer pool, renders cameras with a
 * target texture, then those on screen, then the UI, and last frees meshes long undrawn. The
 * passes share the Impl's caches, its frame number and the GL state, so what one leaves bound or
 * enabled reaches the next.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Debug.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderState.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureLibrary.h"

namespace engine {

namespace {

// Meshes: lit per vertex with one directional light and an ambient term (the shapes are flat or
// gently round, so per-pixel light would look the same and cost a software renderer far more), or
// unlit. Variants by #define keep each fragment shader to what its draws need: TEXTURED samples
// the material's texture, SOFT_EDGE fades a cone toward its outer edge and lightens it away from
// the guard, OUTLINE pushes the surface out along its normals and paints it one colour (drawn with
// front faces culled, so only the rim shows).
const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec4 uUvTransform;
uniform float uOutline;
uniform vec3 uLightDir;
uniform float uAmbient;
uniform float uLit;
uniform float uTopTint;
out vec2 vUv;
out vec4 vColor;
out vec3 vLocal;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec3 normal = normalize(mat3(model) * aNormal);
  vec4 world = model * vec4(aPosition, 1.0);
#ifdef OUTLINE
  world.xyz += normal * uOutline;
#endif
  float light = 1.0;
  if (uLit > 0.5) {
    light = uAmbient + (1.0 - uAmbient) * max(dot(normal, uLightDir), 0.0);
    if (normal.y > 0.9) light *= uTopTint;
  }
  vColor = vec4(aColor.rgb * light, aColor.a);
  vUv = aUv * uUvTransform.xy + uUvTransform.zw;
  vLocal = aPosition;
  gl_Position = uViewProj * world;
}
)";

const char* kMeshFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
in vec3 vLocal;
uniform sampler2D uTexture;
uniform vec4 uOutlineColor;
uniform float uSoftEdge;
uniform float uRadius;
out vec4 fragColor;
void main() {
#ifdef OUTLINE
  fragColor = uOutlineColor;
#else
  vec4 color = vColor;
#ifdef TEXTURED
  color *= texture(uTexture, vUv);
#endif
#ifdef SOFT_EDGE
  float d = length(vLocal.xz) / max(uRadius, 0.001);
  color.a *= (1.0 - smoothstep(1.0 - uSoftEdge, 1.0, d)) * mix(1.0, 0.7, d);
#endif
  fragColor = color;
#endif
}
)";

// There is no model matrix here: the caller transforms the vertices on the CPU, so quads of
// differently placed objects can share one draw call.
const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Untextured draws use this program too, with the white texture bound: it samples as 1, which
// leaves the vertex colour as it is.
const char* kSpriteFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Returns 0 on failure, with the driver's message in `error` and the shader object already
// deleted, so the caller has nothing to clean up for it.
GLuint Compile(GLenum type, const std::string& defines, const char* source, std::string& error) {
    GLuint shader = glCreateShader(type);
    // GLSL wants #version ahead of everything else, and the defines must precede the #ifdefs that
    // test them. The sources therefore carry no version line of their own.
    const std::string header = "#version 300 es\n" + defines;
    const char* parts[] = {header.c_str(), source};
    // Null for the lengths means both parts are zero-terminated. GL copies the text during this
    // call, so `header` may go out of scope afterwards.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// On a compile error `id` is still 0; on a link error it holds the failed program, which Release()
// deletes later. The uniform locations are filled in only after a successful link.
bool GlProgram::Build(const char* vertex, const char* fragment, const std::string& defines,
                      std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, defines, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, defines, fragment, error);
    if (!fs) {
        // The vertex shader did compile, so it must be deleted here or it would leak.
        glDeleteShader(vs);
        return false;
    }
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Deleting an attached shader only marks it; GL frees it together with the program, so these
    // need no further tracking.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        error = std::string("shaders do not link: ") + log;
        return false;
    }
    // A uniform that the chosen variant does not use gets location -1, and glUniform calls ignore
    // -1. A pass can therefore set a uniform without asking which variant it has.
    viewProj = glGetUniformLocation(id, "uViewProj");
    texture = glGetUniformLocation(id, "uTexture");
    uvTransform = glGetUniformLocation(id, "uUvTransform");
    lightDir = glGetUniformLocation(id, "uLightDir");
    ambient = glGetUniformLocation(id, "uAmbient");
    lit = glGetUniformLocation(id, "uLit");
    outline = glGetUniformLocation(id, "uOutline");
    outlineColor = glGetUniformLocation(id, "uOutlineColor");
    topTint = glGetUniformLocation(id, "uTopTint");
    softEdge = glGetUniformLocation(id, "uSoftEdge");
    radius = glGetUniformLocation(id, "uRadius");
    return true;
}

// Zeroing `id` makes a second Release() do nothing.
void GlProgram::Release() {
    if (id) glDeleteProgram(id);
    id = 0;
}

// Needs the context current that created the objects. After an Initialise that failed for lack of
// a context, the ids are 0 and the maps empty, so no GL call is made here.
SceneRenderer::Impl::~Impl() {
    for (GlProgram& program : meshPrograms)
        program.Release();
    spriteProgram.Release();
    for (auto& [mesh, gl] : meshes) {
        glDeleteVertexArrays(1, &gl.vao);
        glDeleteBuffers(1, &gl.vbo);
        glDeleteBuffers(1, &gl.ibo);
    }
    // Names that were not found share the white texture in this map, so it is skipped here and
    // deleted once further down.
    for (auto& [name, texture] : namedTextures)
        if (texture != whiteTexture) glDeleteTextures(1, &texture);
    for (auto& [id, texture] : atlasTextures)
        glDeleteTextures(1, &texture);
    for (auto& [rt, target] : targets) {
        glDeleteFramebuffers(1, &target.framebuffer);
        glDeleteTextures(1, &target.color);
        glDeleteRenderbuffers(1, &target.depth);
    }
    if (whiteTexture) glDeleteTextures(1, &whiteTexture);
    if (!streamBuffers.empty())
        glDeleteBuffers(static_cast<GLsizei>(streamBuffers.size()), streamBuffers.data());
    if (spriteVao) glDeleteVertexArrays(1, &spriteVao);
}

// On failure the objects made so far stay in the members, and the destructor deletes them.
bool SceneRenderer::Impl::Initialise(std::string& error) {
    // glGetString returns null when no context is current, which makes this the test for one
    // before other GL calls are made.
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return (error = "no OpenGL ES context is current"), false;
    // The match takes 3.0, 3.1 and 3.2 alike; a desktop OpenGL version string lacks these words
    // and is refused.
    if (std::string(version).find("OpenGL ES 3") == std::string::npos)
        return (error = std::string("OpenGL ES 3.0 is needed, the driver gives ") + version), false;
    // The index works as bits: 1 for textured, 2 for soft edge, so both together give 3. Outline
    // stands apart at 4 and must agree with kOutlineVariant.
    const char* variants[kMeshVariants] = {"", "#define TEXTURED\n", "#define SOFT_EDGE\n",
                                           "#define TEXTURED\n#define SOFT_EDGE\n", "#define OUTLINE\n"};
    for (int i = 0; i < kMeshVariants; ++i)
        if (!meshPrograms[i].Build(kMeshVertex, kMeshFragment, variants[i], error)) return false;
    if (!spriteProgram.Build(kSpriteVertex, kSpriteFragment, "", error)) return false;
    // The enabled arrays are stored in the vertex array once; the pointers are set again by
    // DrawSprites, because its data sits in a different buffer from draw to draw.
    glGenVertexArrays(1, &spriteVao);
    glBindVertexArray(spriteVao);
    for (int a = 0; a <= 2; ++a)
        glEnableVertexAttribArray(a);
    glBindVertexArray(0);
    whiteTexture = Upload(Bitmap(2, 2, {255, 255, 255, 255}), false, false);
    return true;
}

// The largest rectangle with the screen's shape that fits the drawable, centred and in whole
// pixels. A screen of 800x600 in a drawable of 1600x900 gives scale min(2, 1.5) = 1.5, so 1200x900
// at x = 200, y = 0. The floor of 1 on the sizes avoids dividing by zero.
Rect SceneRenderer::Impl::Viewport() const {
    const float sw = static_cast<float>(std::max(1, Screen::width()));
    const float sh = static_cast<float>(std::max(1, Screen::height()));
    const float dw = static_cast<float>(std::max(1, drawableWidth));
    const float dh = static_cast<float>(std::max(1, drawableHeight));
    const float scale = std::min(dw / sw, dh / sh);
    const float w = std::floor(sw * scale + 0.5f), h = std::floor(sh * scale + 0.5f);
    return {std::floor((dw - w) * 0.5f), std::floor((dh - h) * 0.5f), w, h};
}

// The caller owns the returned texture, which is left bound to GL_TEXTURE_2D on the active unit.
GLuint SceneRenderer::Impl::Upload(const Bitmap& bitmap, bool repeat, bool mipmaps) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, bitmap.width, bitmap.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 bitmap.pixels.data());
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        // One mip level per pixel: trilinear filtering costs a software renderer twice the reads.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        // GL's default minifying filter reads mip levels. With level 0 alone the texture would
        // count as incomplete and sample as black, so the filter must be set here.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

// A miss is cached as well, as the white texture, so `find` runs once for a key and its first
// result stands. `repeat` likewise matters only on that first upload.
GLuint SceneRenderer::Impl::NamedTexture(const std::string& key, const std::function<const Bitmap*()>& find,
                                         bool repeat) {
    if (auto it = namedTextures.find(key); it != namedTextures.end()) return it->second;
    const Bitmap* bitmap = find();
    GLuint texture = bitmap ? Upload(*bitmap, repeat, true) : whiteTexture;
    namedTextures[key] = texture;
    return texture;
}

// The "t:" and "s:" prefixes keep a material texture and a sprite of the same name apart in the
// shared map; they come from different lookups and differ in wrapping.
GLuint SceneRenderer::Impl::MaterialTexture(const std::string& name) {
    if (name.empty()) return whiteTexture;
    // Material textures repeat (a belt's stripes scroll); sprites stop at their edges.
    return NamedTexture(
        "t:" + name, [&] { return runtime.Get<TextureLibrary>().Texture(name); }, true);
}

GLuint SceneRenderer::Impl::SpriteTexture(const std::string& name) {
    if (name.empty()) return whiteTexture;
    return NamedTexture(
        "s:" + name,
        [&]() -> const Bitmap* {
            const SpriteImage* sprite = runtime.Get<TextureLibrary>().Sprite(name);
            return sprite ? &sprite->bitmap : nullptr;
        },
        false);
}

// Uploaded once per atlas id, so changed glyph pixels show up only under a new id.
GLuint SceneRenderer::Impl::AtlasTexture(const GlyphAtlas& atlas) {
    if (auto it = atlasTextures.find(atlas.id); it != atlasTextures.end()) return it->second;
    GLuint texture = Upload(atlas.bitmap, false, false);
    atlasTextures[atlas.id] = texture;
    return texture;
}

// Returns null for a mesh without vertices or triangles, so callers must check. The pointer leads
// into the map; it survives later insertions but not the removal of the entry at the end of
// DrawFrame.
GlMesh* SceneRenderer::Impl::MeshFor(const Mesh& mesh) {
    if (mesh.triangles().empty() || mesh.vertices().empty()) return nullptr;
    GlMesh& gl = meshes[&mesh];
    // Set before the version check, so that a mesh that is drawn but unchanged also counts as used
    // and is not freed.
    gl.lastUsedFrame = frame;
    // A new entry starts with version ~0, which differs from the mesh's own version and so leads
    // to the first upload.
    if (gl.version == mesh.version()) return &gl;
    if (!gl.vao) {
        glGenVertexArrays(1, &gl.vao);
        glGenBuffers(1, &gl.vbo);
        glGenBuffers(1, &gl.ibo);
    }
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    std::vector<float> data;
    data.reserve(v.size() * 8);
    gl.radius = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        // Normals and uvs may be fewer than the vertices: the rest get an upward normal and uv (0,
        // 0), which keeps the interleaved layout at eight floats per vertex.
        const Vector3 normal = i < n.size() ? n[i] : Vector3::up;
        const Vector2 t = i < uv.size() ? uv[i] : Vector2::zero;
        data.insert(data.end(), {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y});
        gl.radius = std::max(gl.radius, std::sqrt(v[i].x * v[i].x + v[i].z * v[i].z));
    }
    std::vector<GLuint> indices(mesh.triangles().begin(), mesh.triangles().end());
    // The vertex array must be bound first, because the index buffer binding is stored in it. The
    // GL_ARRAY_BUFFER binding is not; it is picked up by the glVertexAttribPointer calls below.
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_DYNAMIC_DRAW);
    // Eight floats make 32 bytes: the position at byte 0, the normal at 12, the uv at 24. This
    // must match the order in which `data` was filled.
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // The instance attributes step once per instance; each draw points them at its own buffer.
    for (int a = 3; a <= 7; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that a later index buffer binding does not change this mesh's array.
    glBindVertexArray(0);
    gl.indexCount = static_cast<GLsizei>(indices.size());
    // Recorded only after the upload, so the next call with the same version returns early.
    gl.version = mesh.version();
    return &gl;
}

// Creates the GL objects on first use and gives them new storage when the size changes, keeping
// their ids. When it has to do so it leaves framebuffer 0 bound, so callers must bind the target
// after this call, not before.
GlTarget& SceneRenderer::Impl::TargetFor(const RenderTexture& texture) {
    GlTarget& t = targets[&texture];
    if (t.framebuffer && t.width == texture.width() && t.height == texture.height()) return t;
    if (!t.framebuffer) {
        glGenFramebuffers(1, &t.framebuffer);
        glGenTextures(1, &t.color);
        glGenRenderbuffers(1, &t.depth);
    }
    t.width = texture.width();
    t.height = texture.height();
    glBindTexture(GL_TEXTURE_2D, t.color);
    // Null data reserves the storage only; its content is undefined until something is drawn or
    // cleared into it.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, t.width, t.height);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return t;
}

// Finds a render texture only once TargetFor has made its target; before that the result is 0 and
// the caller can look elsewhere.
GLuint SceneRenderer::Impl::RenderTextureByName(const std::string& name) {
    for (auto& [rt, target] : targets)
        if (rt->name == name) return target.color;
    return 0;
}

GLuint SceneRenderer::Impl::StreamBuffer(const void* data, size_t bytes) {
    // A software renderer queues a frame's draws and rasterizes them later: refilling a buffer that
    // a queued draw still reads forces it to rasterize everything queued so far first. So every
    // draw of a frame gets a buffer of its own, and the pool is reused from the next frame on.
    if (streamNext == streamBuffers.size()) {
        GLuint buffer = 0;
        glGenBuffers(1, &buffer);
        streamBuffers.push_back(buffer);
    }
    // The first three draws of a frame take buffers 0, 1 and 2; DrawFrame sets streamNext back to
    // 0, and the next frame refills the same three. The pool thus grows to the largest number of
    // draws seen in a frame.
    const GLuint buffer = streamBuffers[streamNext++];
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
    return buffer;
}

// The caller must have the program and its uniforms set. The mesh's vertex array stays bound on
// return.
void SceneRenderer::Impl::DrawMeshInstances(const GlMesh& mesh, const MeshInstance* instances, size_t count) {
    glBindVertexArray(mesh.vao);
    // Must precede the pointer calls: each of them records the buffer bound to GL_ARRAY_BUFFER at
    // that moment.
    StreamBuffer(instances, count * sizeof(MeshInstance));
    // A mat4 does not fit one attribute, so its columns go to locations 3 to 6, at 0, 16, 32 and
    // 48 bytes into `model`. The shader puts them together again as columns, so `model` has to be
    // column-major.
    for (int c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              reinterpret_cast<void*>(offsetof(MeshInstance, model) + c * 4 * sizeof(float)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<void*>(offsetof(MeshInstance, color)));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(count));
    stats.drawCalls += 1;
    // A mesh of 36 indices drawn 10 times counts as 120 triangles.
    stats.triangles += static_cast<int>(mesh.indexCount / 3 * count);
}

// Blending, depth test and scissor are the caller's to set; this only sets what the sprite program
// needs. An empty list returns before it takes a stream buffer.
void SceneRenderer::Impl::DrawSprites(const std::vector<SpriteVertex>& vertices, GLuint texture,
                                      const Matrix4x4& viewProj) {
    if (vertices.empty()) return;
    glUseProgram(spriteProgram.id);
    glUniformMatrix4fv(spriteProgram.viewProj, 1, GL_FALSE, viewProj.m);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : whiteTexture);
    glUniform1i(spriteProgram.texture, 0);
    glBindVertexArray(spriteVao);
    StreamBuffer(vertices.data(), vertices.size() * sizeof(SpriteVertex));
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex), reinterpret_cast<void*>(0));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, u)));
    // GL_TRUE maps the bytes 0 to 255 onto 0 to 1, which lets a colour take four bytes instead of
    // four floats.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVertex),
                          reinterpret_cast<void*>(offsetof(SpriteVertex, r)));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    glBindVertexArray(0);
    stats.drawCalls += 1;
    stats.triangles += static_cast<int>(vertices.size() / 3);
}

SceneRenderer::SceneRenderer(Runtime& runtime) : runtime_(runtime) {}

// Defined here because deleting the Impl needs its complete type, which SceneRenderer's own header
// does not give.
SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::initialised() const {
    return impl_ != nullptr;
}

bool SceneRenderer::Initialise(std::string& error) {
    // Built in a local first: if it fails, impl_ stays as it was and no render handler is
    // installed.
    auto impl = std::make_unique<Impl>(runtime_);
    if (!impl->Initialise(error)) return false;
    impl_ = std::move(impl);
    // Camera::Render (the level-end capture) draws into the camera's texture at once and copies
    // the pixels back, so Texture2D::ReadPixels sees them.
    runtime_.Get<RenderState>().renderHandler = [this](Camera& camera) {
        if (!impl_) return;
        impl_->RenderCamera(camera, false);
        if (camera.targetTexture) {
            RenderTexture& rt = *camera.targetTexture;
            // RenderCamera may have left another framebuffer bound, so the target is looked up and
            // bound again before reading.
            GlTarget& target = impl_->TargetFor(rt);
            rt.Create();
            glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            // Writes width x height x 4 bytes, bottom row first, so pixels() must have that size
            // by now.
            glReadPixels(0, 0, rt.width(), rt.height(), GL_RGBA, GL_UNSIGNED_BYTE, rt.pixels().data());
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        }
    };
    return true;
}

// A size given before Initialise has succeeded is dropped and has to be set again afterwards.
void SceneRenderer::SetDrawableSize(int width, int height) {
    if (!impl_) return;
    impl_->drawableWidth = width;
    impl_->drawableHeight = height;
}

Rect SceneRenderer::screenViewport() const {
    return impl_ ? impl_->Viewport() : Rect();
}

void SceneRenderer::DrawFrame() {
    if (!impl_) return;
    Impl& gl = *impl_;
    gl.stats = {};
    gl.streamNext = 0;
    // Advances before the passes run, since MeshFor stamps the meshes it returns with this number.
    ++gl.frame;
    const Rect viewport = gl.Viewport();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor box but not the viewport, so a box left enabled would keep the
    // bars from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, gl.drawableWidth, gl.drawableHeight);
    std::vector<Camera*> cameras = Camera::allCameras();
    // The bars around a letterboxed screen are black; the screen itself is cleared by its camera
    // (when one clears it).
    const bool cameraClears = std::any_of(cameras.begin(), cameras.end(), [](Camera* c) {
        return !c->targetTexture &&
               (c->clearFlags == CameraClearFlags::SolidColor || c->clearFlags == CameraClearFlags::Skybox);
    });
    if (!cameraClears || viewport.width < gl.drawableWidth || viewport.height < gl.drawableHeight) {
        glClearColor(0, 0, 0, 1);
        // A depth clear has no effect while depth writes are off, and an earlier pass may have
        // turned them off.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Lower depth draws first, so higher ones end up on top. The stable sort keeps cameras of
    // equal depth in the order allCameras() gave, so they do not swap between frames.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Cameras drawing into textures first, so the UI (the skin preview) shows this frame's image.
    for (Camera* camera : cameras)
        if (camera->targetTexture) gl.RenderCamera(*camera, false);
    for (Camera* camera : cameras)
        if (!camera->targetTexture) gl.RenderCamera(*camera, true);
    gl.RenderUi(viewport);

    // Meshes no longer drawn (a destroyed cone's) are freed after a while.
    for (auto it = gl.meshes.begin(); it != gl.meshes.end();) {
        // A mesh last drawn in frame 10 is freed in frame 131, when the difference is 121. This
        // runs after the passes because they hold pointers into the map; a mesh drawn again later
        // is simply uploaded anew.
        if (gl.frame - it->second.lastUsedFrame > 120) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = gl.meshes.erase(it);
        } else {
            ++it;
        }
    }
    stats_ = gl.stats;
}

void SceneRenderer::Finish() {
    if (impl_) glFinish();
}

// Reads the area inside the bars, bottom row first. It must run after the frame is drawn and
// before the buffers are swapped, as a swap may leave the back buffer undefined.
Bitmap SceneRenderer::ReadScreen() const {
    if (!impl_) return {};
    const Rect v = impl_->Viewport();
    Bitmap out(static_cast<int>(v.width), static_cast<int>(v.height));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<GLint>(v.x), static_cast<GLint>(v.y), out.width, out.height, GL_RGBA,
                 GL_UNSIGNED_BYTE, out.pixels.data());
    // Blending leaves varying alpha values in the framebuffer; the picture is meant to be opaque.
    for (Color32& c : out.pixels)
        c.a = 255;
    return out;
}

void SceneRenderer::OnRender() {
    if (!impl_ || !drawEveryFrame_) return;
    // Skips one frame and clears itself. While drawEveryFrame_ is off this is not reached, so a
    // requested skip waits.
    if (skipNext_) {
        skipNext_ = false;
        return;
    }
    DrawFrame();
}

void SceneRenderer::OnShutdown() {
    // The handler captured `this`, so it must be removed before this object goes away.
    if (impl_) runtime_.Get<RenderState>().renderHandler = nullptr;
}

}  // namespace engine
