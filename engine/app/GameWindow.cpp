/*
 * Opens an SDL window with an OpenGL ES 3 context and turns SDL's event stream into calls on the
 * engine's InputSystem and Runtime. Open starts video, then creates the window and the context,
 * storing each handle in the private state as soon as it exists so that the destructor can undo a
 * partial start. PumpEvents passes the drawable size to the renderer, maps positions to logical
 * screen pixels and feeds the InputSystem. Those input calls only queue events, which take effect
 * when InputSystem::OnInput runs.
 */
#include "engine/app/GameWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/app/Input.h"
#include "engine/app/WindowPointers.h"
#include "engine/core/Runtime.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

namespace {

// Turns an unset variable into an empty string, so callers handle unset and set-but-empty with one
// empty() test.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Gives nullopt for a key not listed here. The three range checks rely on SDL's symbols and the
// KeyCode enumerators running in the same order without gaps: SDLK_c minus SDLK_a is 2, and
// KeyCode::A plus 2 is KeyCode::C. A new enumerator inside the letters, digits or F1 to F12 would
// shift the results.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return std::nullopt;
    }
}

}  // namespace

// A null handle or a false videoStarted means that step of Open has not succeeded, and the
// destructor reads them that way. mouseDown and fingers carry pointer state from one PumpEvents
// call to the next.
struct GameWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::string driver;
    bool videoStarted = false;
    bool mouseDown = false;
    FingerPointers fingers;
};

// Defined here and not in the header because unique_ptr needs the complete State to create and
// delete it.
GameWindow::GameWindow() : state_(std::make_unique<State>()) {}

// Tears down in the reverse order of Open: the context belongs to the window, and both need the
// video subsystem running.
GameWindow::~GameWindow() {
    if (state_->context) SDL_GL_DeleteContext(state_->context);
    if (state_->window) SDL_DestroyWindow(state_->window);
    if (state_->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Looks only at environment variables and starts nothing in SDL, so a true result does not promise
// that the driver works; Open finds that out. With both display variables set the answer is x11.
bool GameWindow::DisplayAvailable(std::string& driver, std::string& why) {
    driver = Env("SDL_VIDEODRIVER");
    if (!driver.empty()) return true;
    if (!Env("DISPLAY").empty()) return (driver = "x11"), true;
    if (!Env("WAYLAND_DISPLAY").empty()) return (driver = "wayland"), true;
    why = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
    return false;
}

// The order of steps is fixed: hints, video subsystem, GL attributes, window, context. When an SDL
// step fails, error gets SDL's own message, and whatever was already created stays in the state
// for the destructor.
bool GameWindow::Open(const WindowOptions& options, std::string& error) {
    std::string driver = "offscreen", why;
    if (!options.offscreen && !DisplayAvailable(driver, why)) return (error = why), false;
    // SDL chooses its video driver inside SDL_InitSubSystem, so the hint has to come before that
    // call.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    // Touches stay touches and the mouse stays the mouse: no events made up from the other.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // By default SDL asks X11 window managers to suspend compositing for its window; 0 turns that
    // request off.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return (error = "cannot start the \"" + driver + "\" video driver: " + SDL_GetError()), false;
    // Set only after a successful start, because the destructor answers it with one
    // SDL_QuitSubSystem call.
    state_->videoStarted = true;
    state_->driver = driver;

    // SDL uses these attributes while creating the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    int w = options.screenWidth, h = options.screenHeight;
    const bool offscreen = driver == "offscreen";
    if (!offscreen) {
        // Scale down by whole steps until the window fits the usable part of the display.
        SDL_Rect usable{0, 0, 1280, 720};
        SDL_GetDisplayUsableBounds(0, &usable);
        // Dividing both sides by the same number keeps the aspect ratio, apart from rounding down.
        // For 1080 by 1920 in a usable area of 1280 by 720, divisors 1 and 2 give heights of 1920
        // and 960, and 3 gives 360 by 640, which fits under 720 minus 40. If even 8 is too large,
        // the size for 8 is used.
        for (int divisor = 1; divisor <= 8; ++divisor) {
            w = options.screenWidth / divisor;
            h = options.screenHeight / divisor;
            if (w <= usable.w && h <= usable.h - 40) break;
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!offscreen) flags |= SDL_WINDOW_RESIZABLE;
    state_->window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!state_->window) return (error = std::string("cannot open a window: ") + SDL_GetError()), false;
    state_->context = SDL_GL_CreateContext(state_->window);
    if (!state_->context)
        return (error =
                    std::string(
                        "cannot create an OpenGL ES 3.0 context (is Mesa's libgl1-mesa-dri installed?): ") +
                    SDL_GetError()),
               false;
    SDL_GL_MakeCurrent(state_->window, state_->context);
    return true;
}

bool GameWindow::isOpen() const {
    return state_->window != nullptr;
}

const std::string& GameWindow::driver() const {
    return state_->driver;
}

// Counts real pixels, which can exceed the window's own size on high-density displays; 0 when
// there is no window.
int GameWindow::drawableWidth() const {
    int w = 0, h = 0;
    if (state_->window) SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return w;
}

int GameWindow::drawableHeight() const {
    int w = 0, h = 0;
    if (state_->window) SDL_GL_GetDrawableSize(state_->window, &w, &h);
    return h;
}

// Acts on the GL context that is current, so it has to follow a successful Open.
void GameWindow::SetSwapInterval(int interval) {
    SDL_GL_SetSwapInterval(interval);
}

void GameWindow::Present() {
    if (state_->window) SDL_GL_SwapWindow(state_->window);
}

void GameWindow::PumpEvents(Runtime& runtime, SceneRenderer& renderer) {
    InputSystem& input = runtime.Get<InputSystem>();
    State& s = *state_;
    int windowW = 1, windowH = 1;
    SDL_GetWindowSize(s.window, &windowW, &windowH);
    // Clamping to 1 keeps a zero size away from the renderer and the geometry.
    const int drawW = std::max(1, drawableWidth()), drawH = std::max(1, drawableHeight());
    renderer.SetDrawableSize(drawW, drawH);
    // Built once after the renderer has its new size, so all events of this call share one
    // mapping. Window and drawable sizes are both needed because SDL reports the mouse in window
    // units, not in pixels.
    const WindowGeometry geometry{{static_cast<float>(windowW), static_cast<float>(windowH)},
                                  {static_cast<float>(drawW), static_cast<float>(drawH)},
                                  renderer.screenViewport(),
                                  {static_cast<float>(runtime.options().screenWidth),
                                   static_cast<float>(runtime.options().screenHeight)}};
    auto toScreen = [&](float wx, float wy) { return geometry.ToScreen({wx, wy}); };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Passing the current exit code back keeps a code that was set earlier.
                runtime.Quit(runtime.exitCode());
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const Vector2 p =
                        toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    if (down) {
                        input.PointerDown(0, p);
                    } else {
                        input.PointerUp(0, p);
                    }
                    // Remembered for the finger branch below, because the left button occupies
                    // pointer 0.
                    s.mouseDown = down;
                } else {
                    // The right button is 1; the middle button and any extra ones all share 2.
                    const int button = e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
                    if (down) {
                        input.MouseButtonDown(button);
                    } else {
                        input.MouseButtonUp(button);
                    }
                }
                break;
            }
            case SDL_MOUSEMOTION:
                input.PointerMove(0,
                                  toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives touch positions as fractions of the window, so 0.5 in a window 360
                // wide becomes 180 before the mapping.
                const Vector2 p = toScreen(e.tfinger.x * windowW, e.tfinger.y * windowH);
                const int64_t finger = e.tfinger.fingerId;
                if (e.type == SDL_FINGERDOWN) {
                    // A negative pointer means this touch is not forwarded.
                    if (const int pointer = s.fingers.Down(finger, s.mouseDown); pointer >= 0)
                        input.PointerDown(pointer, p);
                } else if (e.type == SDL_FINGERMOTION) {
                    if (const int pointer = s.fingers.Find(finger); pointer >= 0)
                        input.PointerMove(pointer, p);
                } else if (const int pointer = s.fingers.Up(finger); pointer >= 0) {
                    input.PointerUp(pointer, p);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Leaves only the switch, so polling goes on with the next event.
                if (e.key.repeat) break;
                if (auto key = KeyOf(e.key.keysym.sym)) {
                    if (e.type == SDL_KEYDOWN) {
                        input.KeyDown(*key);
                    } else {
                        input.KeyUp(*key);
                    }
                }
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // The matching up events may never reach a window without focus, so everything
                    // held is released now. The finger table and mouseDown are reset with it to
                    // stay in step with the InputSystem.
                    input.ReleaseAll();
                    s.fingers.Clear();
                    s.mouseDown = false;
                    runtime.SendApplicationFocus(false);
                    runtime.SendApplicationPause(true);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    runtime.SendApplicationFocus(true);
                    runtime.SendApplicationPause(false);
                }
                break;
            default:
                break;
        }
    }
}

}  // namespace engine
