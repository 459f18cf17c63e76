// The world pass of one camera: opaque meshes grouped into instanced batches (one draw call per
// mesh and material look), transparent meshes back to front, then every line and trail in one
// call and every particle in another.

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/render/gl/GlRenderer.h"

namespace engine {

namespace {

// One directional light from the upper left of the screen, a little toward the viewer, and a soft
// ambient term: tops are brightest, faces toward the camera stay readable.
const Vector3 kLightDirection = Vector3{-0.5f, 1.0f, -0.3f}.normalized();
constexpr float kAmbient = 0.62f;
const Color kDefaultOutline{0.12f, 0.1f, 0.12f, 1};

bool Contains(const std::string& s, const char* part) {
    return s.find(part) != std::string::npos;
}

// What the shader needs to know of a material; meshes that share all of it batch together.
struct Look {
    GLuint texture = 0;
    // Scale x and y come first, then offset x and y, the order LookOf fills and setLook uploads.
    float uv[4] = {1, 1, 0, 0};
    bool lit = true;
    bool transparent = false;
    float topTint = 1;
    float outline = 0;
    Color outlineColor = kDefaultOutline;
    float softEdge = 0;
    Color color = Color::white;

    // The colour is left out because it travels with each instance, so red and blue copies of one
    // mesh still share a batch. `transparent` is left out because only opaque looks are batched,
    // and the outline's alpha because setLook sends 1 in its place.
    auto Key() const {
        return std::make_tuple(texture, uv[0], uv[1], uv[2], uv[3], lit, topTint, outline, outlineColor.r,
                               outlineColor.g, outlineColor.b, softEdge);
    }
};

// Without a material the look is the plain white texture with the struct's defaults: lit, opaque
// and white. With one, a property the material lacks keeps its default too.
Look LookOf(const Material* material, SceneRenderer::Impl& gl) {
    Look look;
    if (!material) {
        look.texture = gl.whiteTexture;
        return look;
    }
    look.color = material->color();
    look.texture = gl.MaterialTexture(material->mainTexture());
    const Vector2 scale = material->mainTextureScale(), offset = material->mainTextureOffset();
    look.uv[0] = scale.x, look.uv[1] = scale.y, look.uv[2] = offset.x, look.uv[3] = offset.y;
    const std::string& shader = material->shader;
    look.lit = !Contains(shader, "Unlit");
    // Either the alpha or the shader's name can make a material transparent: alpha 0.99 does so
    // under any shader, while alpha 1 needs one of the two words, matched with case.
    look.transparent = look.color.a < 0.999f || Contains(shader, "Transparent") || Contains(shader, "Fade");
    if (material->HasProperty("_TopTint")) look.topTint = material->GetFloat("_TopTint");
    if (material->HasProperty("_Outline")) look.outline = material->GetFloat("_Outline");
    if (material->HasProperty("_OutlineColor")) look.outlineColor = material->GetColor("_OutlineColor");
    if (material->HasProperty("_SoftEdge")) look.softEdge = material->GetFloat("_SoftEdge");
    return look;
}

// The copy of the look comes from the first renderer that opened the batch, so its colour speaks
// for that one alone; drawing takes colours from `instances`.
struct Batch {
    const Mesh* mesh = nullptr;
    GlMesh* gl = nullptr;
    Look look;
    std::vector<MeshInstance> instances;
};

// Kept one per renderer and drawn singly, since batching by mesh would break the back-to-front
// order between different meshes.
struct TransparentItem {
    const Mesh* mesh;
    GlMesh* gl;
    Look look;
    MeshInstance instance;
    int sortingOrder;
    float distance;
};

MeshInstance InstanceOf(const Matrix4x4& model, const Color& color) {
    MeshInstance i{};
    std::copy(std::begin(model.m), std::end(model.m), i.model);
    i.color[0] = color.r, i.color[1] = color.g, i.color[2] = color.b, i.color[3] = color.a;
    return i;
}

// Colour channels are clamped before the cast, as a value above 255 would wrap round in a byte.
// 1.2 becomes 255, and 0.5 gives 127.5, which rounds to 128.
SpriteVertex Vertex(const Vector3& p, float u, float v, const Color& c) {
    auto byte = [](float x) { return static_cast<uint8_t>(std::lround(std::clamp(x, 0.0f, 1.0f) * 255)); };
    return {p.x, p.y, p.z, u, v, byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// A flat ribbon through `points` facing the camera, `width(t)` wide and coloured `colour(t)` with t
// from 0 at the first point to 1 at the last.
template <class Width, class Colour>
void Ribbon(const std::vector<Vector3>& points, const Vector3& eye, Width width, Colour colour,
            std::vector<SpriteVertex>& out) {
    const size_t n = points.size();
    // A single point has no direction, and returning here also keeps n - 1 from being zero in the
    // divisions below.
    if (n < 2) return;
    std::vector<Vector3> left(n), right(n);
    std::vector<Color> colours(n);
    for (size_t i = 0; i < n; ++i) {
        // Inner points take the direction from their previous to their next neighbour, which
        // smooths the corner. The clamped indices make the first and last point use their one
        // segment.
        const Vector3 tangent = points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0];
        // The cross product is at right angles to both the ribbon's direction and the line to the
        // eye, which turns the flat side to the camera at each point separately.
        Vector3 side = Vector3::Cross(tangent, eye - points[i]).normalized();
        // t counts points, not length: five points get 0, 0.25, 0.5, 0.75 and 1 however unevenly
        // they are spaced.
        const float t = static_cast<float>(i) / static_cast<float>(n - 1);
        side = side * (width(t) * 0.5f);
        left[i] = points[i] - side;
        right[i] = points[i] + side;
        colours[i] = colour(t);
    }
    // Each segment becomes two triangles, so n points append 6 * (n - 1) vertices; four points
    // give 18. Neighbouring segments reuse the same left and right edge points, which leaves no
    // gap at the joints.
    for (size_t i = 0; i + 1 < n; ++i) {
        const float t0 = static_cast<float>(i) / (n - 1), t1 = static_cast<float>(i + 1) / (n - 1);
        out.push_back(Vertex(left[i], t0, 0, colours[i]));
        out.push_back(Vertex(right[i], t0, 1, colours[i]));
        out.push_back(Vertex(right[i + 1], t1, 1, colours[i + 1]));
        out.push_back(Vertex(left[i], t0, 0, colours[i]));
        out.push_back(Vertex(right[i + 1], t1, 1, colours[i + 1]));
        out.push_back(Vertex(left[i + 1], t1, 0, colours[i + 1]));
    }
}

Color Tint(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace

// One walk over the objects fills all the lists before anything is drawn, because batching and
// sorting need the whole set. `toScreen` takes precedence over a target texture; with neither, the
// call returns before touching any GL state.
void SceneRenderer::Impl::RenderCamera(Camera& camera, bool toScreen) {
    // Target and clear.
    if (toScreen) {
        const Rect v = Viewport();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
                   static_cast<GLsizei>(v.height));
        // glClear ignores the viewport but obeys the scissor box, so this keeps the clear inside
        // the camera's rectangle.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
                  static_cast<GLsizei>(v.height));
    } else if (camera.targetTexture) {
        // The scissor test may still be on from an earlier screen camera and would cut both the
        // clear and the drawing to that camera's rectangle.
        GlTarget& target = TargetFor(*camera.targetTexture);
        glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
        glViewport(0, 0, target.width, target.height);
        glDisable(GL_SCISSOR_TEST);
    } else {
        return;
    }
    GLbitfield clear = 0;
    // Skybox is handled as a plain fill with the background colour.
    if (camera.clearFlags == CameraClearFlags::Skybox || camera.clearFlags == CameraClearFlags::SolidColor) {
        const Color c = camera.backgroundColor;
        // On screen the alpha is forced to 1. A texture keeps the camera's own alpha, so its
        // background can stay see-through when the texture is used later.
        glClearColor(c.r, c.g, c.b, toScreen ? 1.0f : c.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    if (camera.clearFlags != CameraClearFlags::Nothing) clear |= GL_DEPTH_BUFFER_BIT;
    // glClear leaves the depth buffer untouched while depth writes are masked off, so the mask has
    // to be on first.
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);

    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();

    // Gather what this camera sees.
    std::vector<Batch> batches;
    // The map holds positions in `batches` rather than pointers, because push_back may move the
    // elements. Meshes are compared by address, so two equal meshes at different addresses do not
    // share a batch.
    std::map<std::tuple<const Mesh*, decltype(Look().Key())>, size_t> batchIndex;
    std::vector<TransparentItem> transparent;
    std::vector<SpriteVertex> ribbons, particles;
    for (GameObject* go : GameObject::AllObjects(false)) {
        if (!camera.cullingMask.Contains(go->layer())) continue;
        for (const auto& component : go->components()) {
            if (!component->enabled()) continue;
            Component* c = component.get();
            if (auto* renderer = dynamic_cast<MeshRenderer*>(c)) {
                auto* filter = go->GetComponent<MeshFilter>();
                if (!filter || !filter->sharedMesh) continue;
                const Mesh& mesh = *filter->sharedMesh;
                GlMesh* glMesh = MeshFor(mesh);
                if (!glMesh) continue;
                Look look = LookOf(renderer->sharedMaterial.get(), *this);
                const Matrix4x4& model = go->transform()->localToWorldMatrix();
                if (look.transparent) {
                    // This is depth along the view direction, not straight-line distance: with the
                    // eye at the origin looking along z, an object at (3, 0, 4) gets 4, not 5. It
                    // is measured at the object's origin.
                    const float distance = Vector3::Dot(model.GetPosition() - eye, forward);
                    transparent.push_back({&mesh, glMesh, look, InstanceOf(model, look.color),
                                           renderer->sortingOrder, distance});
                    continue;
                }
                auto key = std::make_tuple(&mesh, look.Key());
                // For a new key the stored number is the size before the push, which is the place
                // the push then fills: the third distinct key gets 2. For a known key try_emplace
                // changes nothing and returns the earlier place.
                auto [it, added] = batchIndex.try_emplace(key, batches.size());
                if (added) batches.push_back({&mesh, glMesh, look, {}});
                batches[it->second].instances.push_back(InstanceOf(model, look.color));
            } else if (auto* line = dynamic_cast<LineRenderer*>(c)) {
                std::vector<Vector3> points = line->worldPositions();
                // Two points would only run back over themselves, so closing takes at least three.
                // The repeated point counts in t as well, so the end width and colour are reached
                // back at the first point.
                if (line->loop && points.size() > 2) points.push_back(points.front());
                const Color tint = line->sharedMaterial ? line->sharedMaterial->color() : Color::white;
                const float w0 = line->startWidth * line->widthMultiplier,
                            w1 = line->endWidth * line->widthMultiplier;
                Ribbon(
                    points, eye, [&](float t) { return w0 + (w1 - w0) * t; },
                    [&](float t) { return Tint(Color::Lerp(line->startColor, line->endColor, t), tint); },
                    ribbons);
            } else if (auto* trail = dynamic_cast<TrailRenderer*>(c)) {
                // Newest point (and the object itself) first: the trail's start is at the object.
                std::vector<Vector3> points{go->transform()->position()};
                // With no recorded points only the object's position is left, and Ribbon draws
                // nothing from a single point.
                for (auto p = trail->points().rbegin(); p != trail->points().rend(); ++p)
                    points.push_back(p->position);
                const Color tint = trail->sharedMaterial ? trail->sharedMaterial->color() : Color::white;
                const float w0 = trail->startWidth * trail->widthMultiplier,
                            w1 = trail->endWidth * trail->widthMultiplier;
                Ribbon(
                    points, eye, [&](float t) { return w0 + (w1 - w0) * t; },
                    [&](float t) { return Tint(Color::Lerp(trail->startColor, trail->endColor, t), tint); },
                    ribbons);
            } else if (auto* system = dynamic_cast<ParticleSystem*>(c)) {
                // Quads are spanned by the camera's own axes, so they lie parallel to the image
                // plane whatever the camera's rotation.
                const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
                for (const ParticleSystem::Particle& p : system->particles()) {
                    // Particles fade out over the last third of their life.
                    const float life = p.lifetime > 0 ? p.age / p.lifetime : 0;
                    Color colour = p.color;
                    // Up to two thirds of the life the product is 1 or more and the clamp keeps
                    // full alpha; at 0.9 it is 0.3, and at 1 it is 0. A lifetime of zero or less
                    // counts as life 0 and does not fade.
                    colour.a *= std::clamp((1 - life) * 3, 0.0f, 1.0f);
                    const Vector3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
                    const SpriteVertex a = Vertex(p.position - r - u, 0, 0, colour),
                                       b = Vertex(p.position + r - u, 1, 0, colour),
                                       d = Vertex(p.position + r + u, 1, 1, colour),
                                       e = Vertex(p.position - r + u, 0, 1, colour);
                    // The corners go round the quad as a, b, d, e, and the two triangles share the
                    // diagonal from a to d.
                    particles.insert(particles.end(), {a, b, d, a, d, e});
                }
            }
        }
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glActiveTexture(GL_TEXTURE0);

    // The variant a look needs, made current with this camera's uniforms on first use.
    GlProgram* current = nullptr;
    // glUniform calls write to the program in use, so glUseProgram must come first. `current`
    // knows only of switches made here: binding another program between two calls would leave it
    // stale.
    auto use = [&](int variant) -> GlProgram& {
        GlProgram& program = meshPrograms[variant];
        if (current == &program) return program;
        current = &program;
        glUseProgram(program.id);
        glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(program.lightDir, kLightDirection.x, kLightDirection.y, kLightDirection.z);
        glUniform1f(program.ambient, kAmbient);
        glUniform1i(program.texture, 0);
        return program;
    };
    auto setLook = [&](const Look& look, float radius, bool outline) {
        // The variant is a sum of two flags, 1 for a real texture and 2 for a soft edge: a
        // textured look with a soft edge uses 3, a plain white hard one 0. Outlines have a variant
        // of their own and ignore both.
        const int variant =
            outline ? kOutlineVariant : (look.texture != whiteTexture ? 1 : 0) + (look.softEdge > 0 ? 2 : 0);
        GlProgram& p = use(variant);
        glBindTexture(GL_TEXTURE_2D, look.texture);
        glUniform4f(p.uvTransform, look.uv[0], look.uv[1], look.uv[2], look.uv[3]);
        glUniform1f(p.lit, look.lit ? 1.0f : 0.0f);
        glUniform1f(p.topTint, look.topTint);
        glUniform1f(p.softEdge, look.softEdge);
        glUniform1f(p.radius, radius);
        // Surface draws send 0 even when the look has an outline, so the width applies to the
        // outline pass alone.
        glUniform1f(p.outline, outline ? look.outline : 0.0f);
        glUniform4f(p.outlineColor, look.outlineColor.r, look.outlineColor.g, look.outlineColor.b, 1);
    };
    auto draw = [&](GlMesh& mesh, const MeshInstance* instances, size_t count) {
        DrawMeshInstances(mesh, instances, count);
    };

    // Opaque: outlines first (front faces culled, pushed out), then the surfaces.
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The engine's front faces run clockwise seen from the front, and stay clockwise on screen.
    glFrontFace(GL_CW);
    // Small things first and the floor last, so the depth test spares the software renderer from
    // shading floor pixels that walls and characters cover.
    auto area = [](const Batch& b) {
        // Size is judged by the lengths of the model matrix's x and z axes, and the largest
        // instance decides for the batch. A floor scaled 20 by 20 counts 400 and a unit crate 1;
        // the mesh's own dimensions are not considered.
        float largest = 0;
        for (const MeshInstance& i : b.instances) {
            const Vector3 x{i.model[0], i.model[1], i.model[2]}, z{i.model[8], i.model[9], i.model[10]};
            largest = std::max(largest, x.magnitude() * z.magnitude());
        }
        return largest;
    };
    // Sorting moves the batches, so the positions in `batchIndex` no longer hold after this line.
    // Equal areas keep the order in which they were gathered.
    std::stable_sort(batches.begin(), batches.end(),
                     [&](const Batch& a, const Batch& b) { return area(a) < area(b); });
    for (const Batch& b : batches) {
        if (b.look.outline <= 0) continue;
        setLook(b.look, b.gl->radius, true);
        // With front faces culled only the far side of the enlarged shape is drawn, so the surface
        // drawn later covers its middle and leaves a rim.
        glCullFace(GL_FRONT);
        draw(*b.gl, b.instances.data(), b.instances.size());
    }
    glCullFace(GL_BACK);
    for (const Batch& b : batches) {
        setLook(b.look, b.gl->radius, false);
        draw(*b.gl, b.instances.data(), b.instances.size());
    }

    // Transparent: by sorting order, then far to near; back faces culled, so a closed shape is
    // one layer of colour and not two.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const TransparentItem& a, const TransparentItem& b) {
                         // Sorting order outranks depth: an item of order 0 at distance 2 is drawn
                         // before one of order 1 at distance 9.
                         if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                         return a.distance > b.distance;
                     });
    glEnable(GL_BLEND);
    // Alpha has its own source factor so that coverage adds up in a target texture: 0.5 over 0.5
    // gives 0.75, where GL_SRC_ALPHA would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Depth is still tested, so opaque surfaces hide what lies behind them, but transparent things
    // do not block one another or the sprites that follow.
    glDepthMask(GL_FALSE);
    for (const TransparentItem& item : transparent) {
        setLook(item.look, item.gl->radius, false);
        draw(*item.gl, &item.instance, 1);
    }

    // A ribbon's winding on screen depends on which way its points run, so culling would make some
    // of them vanish.
    glDisable(GL_CULL_FACE);
    DrawSprites(ribbons, whiteTexture, viewProj);
    DrawSprites(particles, MaterialTexture("Particle"), viewProj);
    if (toScreen) RenderWorldCanvases(viewProj, camera);

    // Depth writes and blending go back to what opaque drawing expects.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    // Unbinding keeps later index buffer bindings from being recorded in the last vertex array
    // used.
    glBindVertexArray(0);
}

}  // namespace engine
