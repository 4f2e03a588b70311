#include "platform/app/app.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/app/frame_loop.h"
#include "platform/app/gamepads.h"
#include "platform/app/script_runner.h"
#include "platform/app/sdl_keys.h"
#include "platform/app/window_control.h"
#include "platform/audio/audio.h"
#include "platform/services/game_network.h"
#include "platform/services/social.h"
#include "platform/web/web.h"
#include "platform/input/keyboard_focus.h"
#include "platform/input/touch_dispatcher.h"
#include "platform/render/picture_file.h"
#include "platform/render/renderer.h"
#include "platform/runtime/random.h"
#include "platform/runtime/runtime.h"

namespace sluice::platform {
namespace {
// The headless wall clock starts here unless --clock says otherwise, so runs repeat exactly.
constexpr int64_t kHeadlessEpoch = 1767225600;  // 2026-01-01 00:00:00 UTC
}

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
    script_.reset();
    gamepads_.reset();
    if (platform_) platform_->setWindow(nullptr);
    windowControl_.reset();
    if (handCursor_) SDL_FreeCursor(handCursor_);
    composers_.reset();
    facebook_.reset();
    gameNetwork_.reset();
    web_.reset();
    audio_.reset();
    runtime_.reset();
    renderer_.reset();
    platform_.reset();
    window_.reset();
    if (sdlStarted_) SDL_Quit();
}

bool App::start(std::string& error) {
    if (options_.headless) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // No sound card is assumed: headless runs mix into the dummy driver unless the
        // environment names another (the disk driver, to listen in a test).
        if (!SDL_getenv("SDL_AUDIODRIVER")) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    }
    const Uint32 systems = options_.headless ? SDL_INIT_EVENTS : (SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_Init(systems) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;

    std::vector<ScriptStep> steps;
    if (options_.script) {
        std::ifstream in(*options_.script, std::ios::binary);
        if (!in) {
            error = "cannot read script " + options_.script->string();
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = parseScript(text.str(), error);
        if (!parsed) {
            error = options_.script->string() + ": " + error;
            return false;
        }
        steps = std::move(*parsed);
    }

    platform_ = std::make_unique<Platform>(FileAreas(FileAreas::resolve(options_.res, options_.home),
                                                     options_.res.value_or(std::filesystem::path())),
                                           options_.deviceProfile(), options_.headless);
    RuntimeOptions ro;
    ro.contentWidth = platform_->content().width;
    ro.contentHeight = platform_->content().height;
    ro.virtualClock = options_.headless;
    ro.epochSeconds = options_.headless ? options_.clockStart.value_or(kHeadlessEpoch) : static_cast<int64_t>(std::time(nullptr));
    runtime_ = std::make_unique<Runtime>(ro);
    platform_->setRuntime(runtime_.get());
    Random::instance().setFixedSeed(options_.seed);

    idle_ = options_.idle.value_or(!options_.headless);
    if (options_.headless) {
        renderer_ = Renderer::createOffscreen(options_.screenWidth, options_.screenHeight);
    } else if (!openWindow(error)) {
        return false;
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
    renderer_->redrawAlways = !idle_;
    runtime_->setSkipIdleFrames(options_.headless && idle_);
    // Headless, plays last their length on the virtual clock, as everything else does there.
    audio_ = options_.headless ? createClockedAudio(*runtime_) : createAudio(runtime_->mainQueue());
    platform_->setAudio(audio_.get());
    if (const std::string problem = audio_->outputProblem(); !problem.empty()) platform_->reportProblem(problem);
    web_ = std::make_unique<Web>(runtime_->mainQueue(), options_.headless);
    platform_->setWeb(web_.get());
    // The desktop is the simulator: no game-network login, simulated Facebook, mail as a link.
    gameNetwork_ = std::make_unique<DesktopGameNetwork>();
    platform_->setGameNetwork(gameNetwork_.get());
    facebook_ = std::make_unique<SimulatedFacebook>(*runtime_);
    platform_->setFacebook(facebook_.get());
    composers_ = std::make_unique<DesktopComposers>(*web_);
    platform_->setComposers(composers_.get());
    // Headless runs keep the clipboard in memory: a test never touches the desktop's.
    if (!options_.headless) platform_->setClipboard(createSystemClipboard());
    platform_->setScreenCapture([this](const std::string& path) { return screenshot(path); });
    if (programMayQuit()) platform_->setQuitHandler([this] { quit(exitCode_); });
    // Headless runs hear only the virtual pads of scripts, and start them on the first pad step.
    gamepads_ = std::make_unique<Gamepads>(*runtime_, options_.headless);
    if (!options_.headless && !gamepads_->start()) SDL_LogInfo(SDL_LOG_CATEGORY_INPUT, "no game pads: %s", SDL_GetError());
    if (options_.script) script_ = std::make_unique<ScriptRunner>(*this, std::move(steps));
    return true;
}

bool App::openWindow(std::string& error) {
    RendererKind requested = options_.renderer.value_or(RendererKind::Auto);
    if (!options_.renderer) {
        if (const char* env = SDL_getenv("SLUICE_RENDERER"); env && *env) {
            if (auto kind = rendererKindFromName(env)) requested = *kind;
            else platform_->reportProblem(std::string("SLUICE_RENDERER=") + env + " is not auto, software or opengl: auto is used");
        }
    }
    // Settled before the window is made, so that it is made once, with the flags its renderer needs.
    const RendererKind kind = settleRendererChoice(requested, GraphicsFacts::probe());
    SDL_DisplayMode mode;
    double fit = 1.0;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
        fit = std::min({1.0, 0.88 * mode.h / options_.screenHeight, 0.88 * mode.w / options_.screenWidth});
    }
    // Hidden until the loop starts, so that the game can first put it where it stood last time.
    window_.reset(SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(1, static_cast<int>(options_.screenWidth * fit)),
                                   std::max(1, static_cast<int>(options_.screenHeight * fit)),
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN | Renderer::windowFlags(kind)));
    if (!window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    setWindowIcon();
    renderer_ = Renderer::createForWindow(window_.get(), kind);
    if (renderer_) SDL_LogInfo(SDL_LOG_CATEGORY_RENDER, "drawing with the %s renderer", renderer_->kindName());
    windowControl_ = createWindowControl(window_.get());
    platform_->setWindow(windowControl_.get());
    // Completions posted by worker threads wake the loop from its sleep.
    wakeEvent_ = SDL_RegisterEvents(1);
    if (wakeEvent_ != static_cast<uint32_t>(-1)) {
        runtime_->mainQueue().setWakeup([this] {
            if (wakePending_.exchange(true)) return;
            SDL_Event e{};
            e.type = wakeEvent_;
            // Not queued (a full queue): the next post tries again.
            if (SDL_PushEvent(&e) <= 0) wakePending_ = false;
        });
    }
    return true;
}

void App::setWindowIcon() {
    if (options_.windowIcon.empty()) return;
    const std::filesystem::path file = platform_->files().pathFor(FileArea::Resource, "res/" + options_.windowIcon);
    const SurfacePtr icon = decodePictureFile(file);
    if (!icon) {
        platform_->reportProblem("the window icon " + file.string() + " cannot be loaded");
        return;
    }
    SDL_SetWindowIcon(window_.get(), icon.get());
}

void App::quit(int exitCode) {
    quitting_ = true;
    exitCode_ = exitCode;
}

bool App::screenshot(const std::string& path) {
    // A window keeps no picture once it is presented: draw it again to read it.
    if (window_) renderer_->invalidate();
    const bool drew = renderer_->render(*runtime_, false);
    const bool ok = renderer_->savePNG(path);
    if (drew) renderer_->present();
    return ok;
}

void App::reportFirstFrame() {
    if (!options_.readyFd) return;
    const char byte = 1;
    (void)!::write(*options_.readyFd, &byte, 1);
    ::close(*options_.readyFd);
    options_.readyFd.reset();
}

void App::pressKey(const KeyEvent& key) {
    const bool fullscreenKey = key.is(Key::F11) || key.is(Key::Return, {.alt = true});
    if (fullscreenKey && windowControl_) {
        // Held down, the key switches once.
        if (!key.repeat) windowControl_->toggleFullscreen();
        return;
    }
    runtime_->keyboard().pressKey(key);
}

void App::pointerAt(double cx, double cy) { showHandCursor(runtime_->touches().hover(cx, cy)); }

void App::showHandCursor(bool hand) {
    if (!window_ || hand == handShown_) return;
    if (hand && !handCursor_) handCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    SDL_SetCursor(hand && handCursor_ ? handCursor_ : SDL_GetDefaultCursor());
    handShown_ = hand;
}

int App::run() {
    sendSystemEvent(SystemEvent::Start);
    const int code = options_.headless ? runHeadless() : runWindow();
    sendSystemEvent(SystemEvent::Exit);
    return code;
}

int App::runHeadless() {
    // Without a script the first frame is all there is; with one, only a start-up measurement
    // wants it before the script.
    if (!script_ || options_.readyFd) {
        runtime_->runFrameAt(0);
        renderer_->render(*runtime_);
        reportFirstFrame();
    }
    if (!script_) return exitCode_;
    bool more = script_->update(runtime_->now());
    while (more && !quitting_) {
        const uint64_t framesBefore = runtime_->framesRun();
        gamepads_->pump();
        gamepads_->afterEvents();
        runtime_->advance(Runtime::kFrameMs);
        more = script_->update(runtime_->now());
        // Asked for either way, frames are drawn as in a window: after every frame that ran (when
        // its picture changed, on the idle path). Otherwise only captures draw.
        if (options_.idle && runtime_->framesRun() != framesBefore && !quitting_) renderer_->render(*runtime_);
    }
    if (script_->failed()) {
        SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", script_->error().c_str());
        return 2;
    }
    return exitCode_;
}

void App::windowToContent(int wx, int wy, double& cx, double& cy) const {
    int winW = 1, winH = 1;
    SDL_GetWindowSize(window_.get(), &winW, &winH);
    const double px = wx * static_cast<double>(renderer_->pixelWidth()) / std::max(1, winW);
    const double py = wy * static_cast<double>(renderer_->pixelHeight()) / std::max(1, winH);
    const Letterbox box = renderer_->letterbox(runtime_->contentWidth(), runtime_->contentHeight());
    cx = (px - box.offsetX) / box.scale;
    cy = (py - box.offsetY) / box.scale;
}

bool App::pollWindowEvents() {
    // Any event may change what is shown, so every one but SDL's end-of-poll marker runs a frame:
    // a handler added here needs no word of its own to wake the loop. A frame whose drawing came
    // out the same draws and presents nothing, so a wasted one costs only the walk of the tree.
    bool changes = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_POLLSENTINEL) continue;
        changes = true;
        double cx = 0, cy = 0;
        if (e.type == wakeEvent_) {
            // Cleared before the queue is looked at, so a later post wakes the loop again.
            wakePending_ = false;
            continue;
        }
        switch (e.type) {
            case SDL_QUIT: quit(exitCode_); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    windowToContent(e.button.x, e.button.y, cx, cy);
                    mouseDown_ = true;
                    runtime_->touches().touch(TouchPhase::Began, cx, cy);
                }
                break;
            case SDL_MOUSEMOTION:
                windowToContent(e.motion.x, e.motion.y, cx, cy);
                if (mouseDown_) runtime_->touches().touch(TouchPhase::Moved, cx, cy);
                else pointerAt(cx, cy);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    windowToContent(e.button.x, e.button.y, cx, cy);
                    mouseDown_ = false;
                    runtime_->touches().touch(TouchPhase::Ended, cx, cy);
                    // The press may have opened something else under the pointer.
                    pointerAt(cx, cy);
                }
                break;
            case SDL_MOUSEWHEEL: {
                int mx = 0, my = 0;
                SDL_GetMouseState(&mx, &my);
                windowToContent(mx, my, cx, cy);
                const double flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0 : 1.0;
                runtime_->touches().wheel(cx, cy, flip * e.wheel.preciseX, flip * e.wheel.preciseY);
                break;
            }
            case SDL_TEXTINPUT: runtime_->keyboard().typeText(e.text.text); break;
            case SDL_KEYDOWN:
                if (const KeyEvent key = keyEventOf(e.key); key.key != Key::Other) pressKey(key);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_MINIMIZED: sendSystemEvent(SystemEvent::Suspend); break;
                    case SDL_WINDOWEVENT_RESTORED: sendSystemEvent(SystemEvent::Resume); break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                        // The window lost its pixels: draw it afresh.
                        renderer_->invalidate();
                        break;
                    case SDL_WINDOWEVENT_LEAVE:
                        runtime_->touches().hoverEnded();
                        showHandCursor(false);
                        break;
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        renderer_->invalidate();
                        if (windowControl_) windowControl_->windowChanged();
                        break;
                    case SDL_WINDOWEVENT_MOVED:
                        if (windowControl_) windowControl_->windowChanged();
                        break;
                    default: break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET: renderer_->invalidate(); break;
            case SDL_APP_WILLENTERBACKGROUND: sendSystemEvent(SystemEvent::Suspend); break;
            case SDL_APP_DIDENTERFOREGROUND: sendSystemEvent(SystemEvent::Resume); break;
            default: gamepads_->handle(e); break;
        }
    }
    gamepads_->afterEvents();
    return changes;
}

int App::runWindow() {
    SDL_ShowWindow(window_.get());
    nextFrame_ = 0;
    scripted_ = script_ != nullptr;
    changes_ = true;  // the first frame runs and is drawn
    drawnOnce_ = false;
    return runFrameLoop(*this);
}

std::optional<double> App::windowPass(double nowMs) {
    if (quitting_) return std::nullopt;
    if (pollWindowEvents()) changes_ = true;
    if (quitting_) return std::nullopt;
    // At most 30 frames a second; events that come meanwhile are handled at once.
    if (nowMs + 0.5 < nextFrame_) return nextFrame_ - nowMs;
    // A script steps the clock frame by frame (below); without one, nothing moving means sleep
    // until an event or until the clock has work again.
    if (idle_ && !scripted_ && !changes_ && !runtime_->hasWorkAt(nowMs)) {
        const double wake = runtime_->nextWorkTime();
        return std::isinf(wake) ? wake : std::max(1.0, wake - nowMs);
    }
    changes_ = false;
    // While a script runs, the clock steps one frame at a time, as headless: never ahead of
    // real time, but on a slow machine it falls behind instead of skipping frames, so the
    // script meets the same frames however loaded the machine. Then it follows real time.
    const double frameTime = scripted_ ? static_cast<double>(runtime_->frameCount()) * Runtime::kFrameMs : nowMs;
    runtime_->runFrameAt(frameTime);
    // Frames keep their cadence; one that comes late (after a sleep, on a busy machine) starts a new one.
    nextFrame_ = scripted_                                ? frameTime + Runtime::kFrameMs
                 : nextFrame_ + Runtime::kFrameMs > nowMs ? nextFrame_ + Runtime::kFrameMs
                                                          : nowMs + Runtime::kFrameMs;
    if (scripted_) {
        scripted_ = script_->update(runtime_->now());
        if (script_->failed()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", script_->error().c_str());
            quit(2);
            return std::nullopt;
        }
    }
    if (quitting_) return std::nullopt;
    if (renderer_->render(*runtime_) && !drawnOnce_) {
        drawnOnce_ = true;
        reportFirstFrame();
    }
    // Events that came in during the frame are read before any wait.
    return 0.0;
}

}  // namespace sluice::platform
