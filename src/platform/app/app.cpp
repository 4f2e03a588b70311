#include "platform/app/app.h"

#include <SDL.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <sstream>

#include "platform/app/frame_loop.h"
#include "platform/app/script_runner.h"
#include "platform/app/sdl_keys.h"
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
    const Uint32 systems = options_.headless ? (SDL_INIT_TIMER | SDL_INIT_EVENTS) : (SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS);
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

    if (options_.headless) {
        renderer_ = Renderer::createOffscreen(options_.screenWidth, options_.screenHeight);
    } else {
        SDL_DisplayMode mode;
        double fit = 1.0;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.h > 0) {
            fit = std::min({1.0, 0.88 * mode.h / options_.screenHeight, 0.88 * mode.w / options_.screenWidth});
        }
        window_.reset(SDL_CreateWindow(options_.windowTitle.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       std::max(1, static_cast<int>(options_.screenWidth * fit)),
                                       std::max(1, static_cast<int>(options_.screenHeight * fit)),
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        setWindowIcon();
        renderer_ = Renderer::createForWindow(window_.get());
    }
    if (!renderer_) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return false;
    }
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
    if (options_.script) script_ = std::make_unique<ScriptRunner>(*this, std::move(steps));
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
    renderer_->render(*runtime_, false);
    const bool ok = renderer_->savePNG(path);
    renderer_->present();
    return ok;
}

int App::run() {
    sendSystemEvent(SystemEvent::Start);
    const int code = options_.headless ? runHeadless() : runWindow();
    sendSystemEvent(SystemEvent::Exit);
    return code;
}

int App::runHeadless() {
    if (!script_) {
        runtime_->runFrameAt(0);
        renderer_->render(*runtime_);
        return exitCode_;
    }
    bool more = script_->update(runtime_->now());
    while (more && !quitting_) {
        runtime_->advance(Runtime::kFrameMs);
        more = script_->update(runtime_->now());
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

void App::pollWindowEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        double cx = 0, cy = 0;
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
                if (mouseDown_) {
                    windowToContent(e.motion.x, e.motion.y, cx, cy);
                    runtime_->touches().touch(TouchPhase::Moved, cx, cy);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    windowToContent(e.button.x, e.button.y, cx, cy);
                    mouseDown_ = false;
                    runtime_->touches().touch(TouchPhase::Ended, cx, cy);
                }
                break;
            case SDL_TEXTINPUT: runtime_->keyboard().typeText(e.text.text); break;
            case SDL_KEYDOWN:
                if (const KeyEvent key = keyEventOf(e.key); key.key != Key::Other) runtime_->keyboard().pressKey(key);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) sendSystemEvent(SystemEvent::Suspend);
                else if (e.window.event == SDL_WINDOWEVENT_RESTORED) sendSystemEvent(SystemEvent::Resume);
                break;
            case SDL_APP_WILLENTERBACKGROUND: sendSystemEvent(SystemEvent::Suspend); break;
            case SDL_APP_DIDENTERFOREGROUND: sendSystemEvent(SystemEvent::Resume); break;
            default: break;
        }
    }
}

int App::runWindow() {
    nextFrame_ = 0;
    scripted_ = script_ != nullptr;
    return runFrameLoop(*this);
}

std::optional<double> App::windowPass(double nowMs) {
    if (quitting_) return std::nullopt;
    pollWindowEvents();
    if (nowMs + 0.5 < nextFrame_) return nextFrame_ - nowMs;
    // While a script runs, the clock steps one frame at a time, as headless: never ahead of
    // real time, but on a slow machine it falls behind instead of skipping frames, so the
    // script meets the same frames however loaded the machine. Then it follows real time.
    const double frameTime = scripted_ ? static_cast<double>(runtime_->frameCount()) * Runtime::kFrameMs : nowMs;
    runtime_->runFrameAt(frameTime);
    nextFrame_ = scripted_ ? frameTime + Runtime::kFrameMs : std::max(nextFrame_ + Runtime::kFrameMs, nowMs);
    if (scripted_) {
        scripted_ = script_->update(runtime_->now());
        if (script_->failed()) {
            SDL_LogError(SDL_LOG_CATEGORY_APPLICATION, "%s", script_->error().c_str());
            quit(2);
            return std::nullopt;
        }
    }
    if (quitting_) return std::nullopt;
    renderer_->render(*runtime_);
    // Events that came in during the frame are read before any wait.
    return 0.0;
}

}  // namespace sluice::platform
