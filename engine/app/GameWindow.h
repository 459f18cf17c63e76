#pragma once
// GameWindow: the SDL2 window with its OpenGL ES 3 context, and the translation of SDL's events
// into the engine's InputSystem and application events. The header names no SDL type; only
// engine/app, engine/audio and engine/render include SDL.
//
// Video drivers are chosen explicitly (SDL would silently fall back to another one): "offscreen"
// when asked for (screenshots, tests, CI: an EGL context on Mesa's software renderer, no display
// needed), else $SDL_VIDEODRIVER when set, else x11 when $DISPLAY is set, else wayland when
// $WAYLAND_DISPLAY is set. With none of them there is no window (DisplayAvailable is false).
//
// The window owns the context: destroy everything drawing with it (the SceneRenderer) first.

#include <memory>
#include <string>

namespace engine {

class Runtime;
class SceneRenderer;

struct WindowOptions {
    // The logical screen the UI is laid out for; the window shows it scaled to fit.
    int screenWidth = 1080;
    int screenHeight = 1920;
    bool offscreen = false;
    std::string title = "Cat Getaway";
};

class GameWindow {
public:
    GameWindow();
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    // Whether a window could be opened without the offscreen driver, and which driver; `why`
    // says what is missing when not.
    static bool DisplayAvailable(std::string& driver, std::string& why);

    // Opens the window (portrait, resizable, the logical screen scaled down by whole steps until
    // it fits the display; exactly the logical size offscreen) with a current GLES 3 context.
    // False with `error`, one line naming what failed.
    bool Open(const WindowOptions& options, std::string& error);
    bool isOpen() const;
    const std::string& driver() const;

    int drawableWidth() const;
    int drawableHeight() const;
    // 1 waits for the display's refresh at each Present, 0 does not.
    void SetSwapInterval(int interval);

    // Handles the events that arrived since the last call: pointer, touch and key events go to
    // the runtime's InputSystem (positions in logical screen pixels, through `renderer`'s
    // viewport); losing focus releases everything and pauses the app, regaining it resumes;
    // closing the window asks the runtime to quit. Resizes reach the renderer.
    void PumpEvents(Runtime& runtime, SceneRenderer& renderer);
    void Present();

    struct State;

private:
    std::unique_ptr<State> state_;
};

}  // namespace engine
