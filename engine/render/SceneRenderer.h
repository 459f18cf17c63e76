#pragma once
// SceneRenderer: draws one Runtime's scene with OpenGL ES 3 into the current GL context — every
// enabled camera by depth (opaque meshes in instanced batches, then transparent meshes back to
// front, then lines, trails and particles), then the UI canvases by sorting order. It only reads
// the scene; nothing it does changes the game.
//
// The app layer owns the window and its GL context and makes the context current before
// Initialise; the renderer owns its GL objects and frees them when destroyed, which must happen
// while that context is still current (the app destroys the renderer before the context).
//
// The logical screen (Screen::width × Screen::height, what the UI is laid out for) fills the
// largest rectangle of the drawable with the same shape, centred (the rest is black). In headless
// screenshot runs the renderer draws only on request (DrawFrame); in windowed runs it draws at the
// render phase of every frame the app asks it to (SetDrawEveryFrame).

#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/math/Rect.h"
#include "engine/render/Bitmap.h"

namespace engine {

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
};

class SceneRenderer : public RuntimeSubsystem {
public:
    explicit SceneRenderer(Runtime& runtime);
    ~SceneRenderer() override;

    // Sets up shaders and buffers on the current context. False with `error` (one line saying what
    // is missing) when the context cannot run them.
    bool Initialise(std::string& error);
    bool initialised() const;

    // The drawable's size in pixels (the window's, which may differ from the logical screen).
    void SetDrawableSize(int width, int height);
    // Where the logical screen lands in the drawable, in drawable pixels (origin bottom-left).
    Rect screenViewport() const;

    void SetDrawEveryFrame(bool draw) { drawEveryFrame_ = draw; }
    // Skip drawing at the next render phase only (the window's catch-up frames).
    void SkipNextFrame() { skipNext_ = true; }

    // Draws the scene now.
    void DrawFrame();
    // Waits until the GPU has drawn everything asked of it (for timing frames).
    void Finish();
    // The logical screen's pixels as last drawn (the viewport area of the drawable).
    Bitmap ReadScreen() const;
    // Draw calls and triangles of the last DrawFrame.
    const FrameStats& lastFrame() const { return stats_; }

    void OnRender() override;
    void OnShutdown() override;
    int Order() const override { return 100; }

    struct Impl;

private:
    Runtime& runtime_;
    std::unique_ptr<Impl> impl_;
    bool drawEveryFrame_ = false;
    bool skipNext_ = false;
    FrameStats stats_;
};

}  // namespace engine
