#include "engine/app/window_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/input_script.h"
#include "engine/app/notices.h"
#include "engine/app/runtime.h"
#include "engine/render/frame_drawer.h"
#include "engine/render/gl_window.h"

namespace vorgo {

namespace {

// Key names as Input knows them; physical positions, so WASD stays put on any layout.
const char* keyName(SDL_Scancode sc) {
    static const std::map<SDL_Scancode, const char*> named = {
        {SDL_SCANCODE_SPACE, "Space"},       {SDL_SCANCODE_RETURN, "Return"},     {SDL_SCANCODE_ESCAPE, "Escape"},
        {SDL_SCANCODE_TAB, "Tab"},           {SDL_SCANCODE_BACKSPACE, "Backspace"}, {SDL_SCANCODE_LALT, "LeftAlt"},
        {SDL_SCANCODE_RALT, "RightAlt"},     {SDL_SCANCODE_LSHIFT, "LeftShift"},  {SDL_SCANCODE_RSHIFT, "RightShift"},
        {SDL_SCANCODE_LCTRL, "LeftCtrl"},    {SDL_SCANCODE_RCTRL, "RightCtrl"},   {SDL_SCANCODE_UP, "Up"},
        {SDL_SCANCODE_DOWN, "Down"},         {SDL_SCANCODE_LEFT, "Left"},         {SDL_SCANCODE_RIGHT, "Right"},
        {SDL_SCANCODE_DELETE, "Delete"},     {SDL_SCANCODE_F1, "F1"},             {SDL_SCANCODE_F2, "F2"},
        {SDL_SCANCODE_F3, "F3"},             {SDL_SCANCODE_F4, "F4"},             {SDL_SCANCODE_F5, "F5"},
        {SDL_SCANCODE_F6, "F6"},             {SDL_SCANCODE_F7, "F7"},             {SDL_SCANCODE_F8, "F8"},
        {SDL_SCANCODE_F9, "F9"},             {SDL_SCANCODE_F10, "F10"},           {SDL_SCANCODE_F11, "F11"},
        {SDL_SCANCODE_F12, "F12"},           {SDL_SCANCODE_KP_ENTER, "Return"},
    };
    static const char* letters[26] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                      "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    static const char* digits[10] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return letters[sc - SDL_SCANCODE_A];
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0) return digits[sc - SDL_SCANCODE_1];
    auto it = named.find(sc);
    return it == named.end() ? nullptr : it->second;
}

// Look pixels for each unit of relative mouse motion: at the default look sensitivity a
// sweep of the mouse across a 1280 pixel window turns the view about half round.
constexpr float kLookPixelsPerMouseUnit = 0.5f;

std::string timestamp() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

class Loop {
public:
    Loop(Runtime& rt, const WindowRunOptions& o) : rt_(rt), o_(o) {}

    int run() {
        // Touch and mouse stay apart: we route both into one pointer model ourselves.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        WindowSettings ws;
        ws.width = o_.width;
        ws.height = o_.height;
        ws.vsync = o_.vsync;
        WindowResult w = GlWindow::create(ws);
        if (!w.window) {
            std::fprintf(stderr, "vorgo: %s\n", w.error.c_str());
            return 1;
        }
        window_ = std::move(w.window);
        // Without vsync nothing paces the loop: then we pace it ourselves.
        paced_ = o_.vsync && window_->setVsync(true);
        SDL_StopTextInput();
        rt_.input().cursor().setSupported(true);
        windowedW_ = o_.width;
        windowedH_ = o_.height;
        if (o_.fullscreen) toggleFullscreen();
        RendererSettings rs;
        rs.checkGlErrors = true;  // a glGetError per pass costs little and finds bad scenes
        FrameDrawerResult d = FrameDrawer::create(rt_.contentDir(), rs);
        if (!d.drawer) {
            std::fprintf(stderr, "vorgo: %s\n", d.error.c_str());
            return 1;
        }
        drawer_ = std::move(d.drawer);
        rt_.world().log().diag("window: " + window_->glDescription());
        int code = loop();
        if (showStats_ && !readings_.empty()) {
            // What F3 showed, for scripts that measure a level: the last reading and the
            // median of all of them after the first.
            std::vector<float> r(readings_.begin() + (readings_.size() > 1 ? 1 : 0), readings_.end());
            std::nth_element(r.begin(), r.begin() + r.size() / 2, r.end());
            std::fprintf(stderr, "vorgo: F3: %s; median %.2f ms over %zu readings\n", statsText_.c_str(),
                         r[r.size() / 2], r.size());
        }
        setCaptured(false);
        drawer_.reset();
        window_.reset();
        return code;
    }

private:
    int loop() {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        for (long frame = 0; !o_.frames || frame < *o_.frames; ++frame) {
            rt_.input().beginFrame();
            // Before the events: they come as motion from here on, or as positions again.
            setCaptured(rt_.input().cursor().captured());
            if (!pumpEvents()) return 0;
            DrawableSize size = window_->drawableSize();
            rt_.ui().setScreenSize(size.width, size.height);
            if (o_.script) o_.script->apply(frame, rt_.world(), rt_.input(), rt_.ui());
            // The window's own keys, read from Input so that scripts can press them too.
            if (rt_.input().getKeyDown("F11")) toggleFullscreen();
            if (rt_.input().getKeyDown("F12")) wantShot_ = true;
            if (rt_.input().getKeyDown("F3")) showStats_ = !showStats_;

            auto now = Clock::now();
            float real = std::chrono::duration<float>(now - last).count();
            last = now;
            measure(real);
            float dt = o_.fixedDt ? *o_.fixedDt : std::clamp(real, 0.0f, o_.maxFrameTime);
            rt_.frame(dt);
            if (rt_.world().quitRequested()) return 0;

            drawer_->renderer().setRenderScale(rt_.world().services().settings.renderScale);
            // Debug lines (sight rays and the like) belong to the F3 view, not to play.
            drawer_->draw(rt_.world(), rt_.ui(), rt_.renderSettings(), showStats_ ? &rt_.debugDraw() : nullptr,
                          size.width, size.height, hudText(now));
            for (auto& p : drawer_->takeProblems()) rt_.world().log().diag(p);
            bool final = o_.frames && frame + 1 == *o_.frames;
            // F12's shot may fail and play goes on; one the command line asked for ends the run.
            std::vector<std::pair<std::filesystem::path, bool>> shots;
            if (wantShot_) shots.emplace_back(o_.dataDir / ("screenshot-" + timestamp() + "-" + std::to_string(frame) + ".png"), false);
            if (final && o_.screenshot) shots.emplace_back(*o_.screenshot, true);
            for (const auto& [at, path] : o_.shots)
                if (at == frame + 1) shots.emplace_back(path, true);
            wantShot_ = false;
            for (const auto& [path, asked] : shots) {
                std::string error;
                std::error_code ec;
                if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
                if (!savePng(drawer_->capture(), path.string(), &error)) {
                    std::fprintf(stderr, "vorgo: screenshot: %s\n", error.c_str());
                    if (asked) return 1;
                } else {
                    rt_.world().log().diag("screenshot: " + path.string());
                }
            }
            window_->swap();
            if (!paced_ && !o_.fixedDt) {
                // About 144 frames a second at most, so a driver without vsync does not spin.
                auto spent = Clock::now() - now;
                auto budget = std::chrono::microseconds(6944);
                if (spent < budget)
                    SDL_Delay(static_cast<Uint32>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(budget - spent).count()));
            }
        }
        return 0;
    }

    // The newest engine notice for a few seconds, then the F3 figures if they are on.
    std::string hudText(std::chrono::steady_clock::time_point now) {
        const auto& notices = rt_.world().log().notices();
        if (notices.size() > noticesSeen_) {
            noticesSeen_ = notices.size();
            noticeText_ = noticeText(notices.back(), rt_.world().services().language);
            noticeUntil_ = now + std::chrono::seconds(6);
        }
        std::string hud = now < noticeUntil_ ? noticeText_ : std::string();
        if (showStats_) hud += (hud.empty() ? "" : "   ") + statsText_;
        return hud;
    }

    void measure(float real) {
        frameTimes_ += real;
        ++frameCount_;
        // Twice a second, and a first reading soon after start.
        if (frameTimes_ >= 0.5f || (!measured_ && frameCount_ >= 10)) {
            measured_ = true;
            char buf[64];
            std::snprintf(buf, sizeof buf, "%.0f fps  %.2f ms", frameCount_ / frameTimes_, 1000.0f * frameTimes_ / frameCount_);
            statsText_ = buf;
            if (showStats_) readings_.push_back(1000.0f * frameTimes_ / frameCount_);
            frameTimes_ = 0;
            frameCount_ = 0;
        }
    }

    void toggleFullscreen() {
        SDL_Window* w = window_->sdlWindow();
        bool on = (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN) != 0;
        if (!on) SDL_GetWindowSize(w, &windowedW_, &windowedH_);
        SDL_SetWindowFullscreen(w, on ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        // Without a window manager nothing gives the old size back.
        if (on) SDL_SetWindowSize(w, windowedW_, windowedH_);
    }

    // Window coordinates to drawable pixels (they differ on high-density screens).
    Vec2 toPixels(float x, float y) const {
        int ww = 1, wh = 1;
        SDL_GetWindowSize(window_->sdlWindow(), &ww, &wh);
        DrawableSize d = window_->drawableSize();
        return {x * static_cast<float>(d.width) / static_cast<float>(std::max(ww, 1)),
                y * static_cast<float>(d.height) / static_cast<float>(std::max(wh, 1))};
    }

    int fingerId(SDL_FingerID f, bool make) {
        auto it = fingers_.find(f);
        if (it != fingers_.end()) return it->second;
        if (!make) return -1;
        // The smallest free id from 1: ids stay small and are reused like a phone's.
        int id = 1;
        for (bool taken = true; taken; ) {
            taken = false;
            for (auto& [k, v] : fingers_)
                if (v == id) { taken = true; ++id; break; }
        }
        fingers_[f] = id;
        return id;
    }

    void setCaptured(bool on) {
        if (on == captured_) return;
        if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) != 0) {
            // No capture on this display: the game goes on with the mouse as a pointer.
            rt_.world().log().diag(std::string("window: cannot capture the mouse: ") + SDL_GetError());
            rt_.input().cursor().setSupported(false);
            return;
        }
        captured_ = on;
        if (!on) {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            mousePos_ = toPixels(static_cast<float>(x), static_cast<float>(y));
        }
    }

    Vec2 viewCentre() const {
        DrawableSize d = window_->drawableSize();
        return {static_cast<float>(d.width) / 2, static_cast<float>(d.height) / 2};
    }

    void pointer(PointerEvent::Kind kind, int id, Vec2 pos) {
        rt_.input().pointer({kind, id, pos});
    }

    void releaseAll() {
        for (const std::string& k : keysDown_) rt_.input().keyUp(k);
        keysDown_.clear();
        if (mouseHeld_) pointer(PointerEvent::Kind::Up, 0, mousePos_);
        mouseHeld_ = false;
    }

    bool pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: return false;
                case SDL_KEYDOWN:
                case SDL_KEYUP: {
                    if (e.key.repeat) break;
                    bool down = e.type == SDL_KEYDOWN;
                    if (const char* k = keyName(e.key.keysym.scancode)) {
                        if (down) {
                            rt_.input().keyDown(k);
                            keysDown_.insert(k);
                        } else {
                            rt_.input().keyUp(k);
                            keysDown_.erase(k);
                        }
                    }
                    break;
                }
                case SDL_WINDOWEVENT:
                    // Keys and buttons let go while another window has the focus never
                    // come back up here: release them, or the player keeps walking.
                    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                        releaseAll();
                        setCaptured(false);
                        rt_.input().cursor().focusLost();
                    }
                    break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    if (e.button.which == SDL_TOUCH_MOUSEID) break;
                    // The right button is a key to the game ("Mouse1"), not a pointer.
                    if (e.button.button == SDL_BUTTON_RIGHT) {
                        if (e.type == SDL_MOUSEBUTTONDOWN) rt_.input().keyDown("Mouse1");
                        else rt_.input().keyUp("Mouse1");
                        break;
                    }
                    if (e.button.button != SDL_BUTTON_LEFT) break;
                    mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
                    // A captured cursor has no place of its own: it stays in the middle.
                    mousePos_ = captured_ ? viewCentre()
                                          : toPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                    pointer(mouseHeld_ ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, 0, mousePos_);
                    break;
                case SDL_MOUSEMOTION:
                    if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                    if (captured_) {
                        rt_.input().cursor().motion(
                            Vec2{static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)} * kLookPixelsPerMouseUnit);
                        break;
                    }
                    mousePos_ = toPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                    pointer(PointerEvent::Kind::Move, 0, mousePos_);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    DrawableSize d = window_->drawableSize();
                    Vec2 pos{e.tfinger.x * static_cast<float>(d.width), e.tfinger.y * static_cast<float>(d.height)};
                    int id = fingerId(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                    if (id < 0) break;
                    auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                         : PointerEvent::Kind::Move;
                    pointer(kind, id, pos);
                    if (kind == PointerEvent::Kind::Up) fingers_.erase(e.tfinger.fingerId);
                    break;
                }
                default: break;
            }
        }
        return true;
    }

    Runtime& rt_;
    const WindowRunOptions& o_;
    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<FrameDrawer> drawer_;
    std::map<SDL_FingerID, int> fingers_;
    std::set<std::string> keysDown_;
    bool mouseHeld_ = false;
    bool captured_ = false;   // relative mouse mode is on
    Vec2 mousePos_;
    bool wantShot_ = false;
    bool showStats_ = false;
    bool paced_ = true;
    int windowedW_ = 1280, windowedH_ = 720;
    bool measured_ = false;
    std::string statsText_ = "...";
    size_t noticesSeen_ = 0;
    std::string noticeText_;
    std::chrono::steady_clock::time_point noticeUntil_{};
    float frameTimes_ = 0;
    int frameCount_ = 0;
    std::vector<float> readings_; // F3's frame times (ms) while it shows
};

} // namespace

int runWindowed(Runtime& runtime, const WindowRunOptions& options) { return Loop(runtime, options).run(); }

} // namespace vorgo
