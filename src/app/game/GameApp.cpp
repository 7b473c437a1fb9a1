#include "app/game/GameApp.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "app/frontend/FrontEndServices.h"
#include "app/frontend/KeyJoystick.h"
#include "app/frontend/UserDataFolder.h"
#include "app/game/Screenshot.h"

namespace App {

namespace {
constexpr int DEFAULT_WIDTH = 1280;
constexpr int DEFAULT_HEIGHT = 720;
constexpr const char* TITLE = "Soldier Zones";
// While the window has no focus the game stands still and wakes this often to redraw.
constexpr int PAUSED_WAIT_MS = 100;

Mat4 Trs(const Vec3& position, const Vec3& eulerDegrees, const Vec3& scale) {
    Mat4 m = glm::translate(Mat4(1.0f), position);
    m *= glm::mat4_cast(Platform::Math::FromEuler(eulerDegrees));
    return glm::scale(m, scale);
}

double Seconds(std::uint64_t ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

GameApp::GameApp() = default;
GameApp::~GameApp() = default;

bool GameApp::Open() {
    keyboard = InstallServices(RunMode::Windowed);

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Platform::Log(std::string("game: cannot start SDL: ") + SDL_GetError());
        return false;
    }
    std::string error;
    window = std::make_unique<Window>();
    renderer = std::make_unique<Renderer>();
    if (!window->Open(TITLE, DEFAULT_WIDTH, DEFAULT_HEIGHT, error) || !renderer->Init(FontAtlas::FindFontFile(), error)) {
        Platform::Log("game: " + error);
        return false;
    }
    if (!renderer->Font().IsLoaded()) Platform::Log("game: no font found; text is not drawn");
    Platform::Log(std::string("game: window open, ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    scene = std::make_unique<Platform::Scene>();
    return true;
}

int GameApp::Run() {
    if (!Open()) {
        Close();
        return 1;
    }
    std::uint64_t last = SDL_GetPerformanceCounter();
    while (running) {
        const std::uint64_t frameStart = SDL_GetPerformanceCounter();
        HandleEvents();
        if (!running) break;
        const float dt = static_cast<float>(Seconds(frameStart - last));
        last = frameStart;
        if (focused) scene->Tick(dt);
        keyboard->EndFrame();

        int width = 0, height = 0;
        window->DrawableSize(width, height);
        BuildFrame(width, height);
        renderer->Draw(list, width, height);
        if (screenshotWanted) TakeScreenshot(width, height);
        window->Swap();
        ++framesDrawn;
        Pace(frameStart);
    }
    const double perFrame = framesDrawn > 0 ? workSeconds / static_cast<double>(framesDrawn) * 1000.0 : 0.0;
    char summary[128];
    std::snprintf(summary, sizeof summary, "frames drawn: %ld (%.2f ms of work per frame)", framesDrawn, perFrame);
    Platform::Log(summary);
    Close();
    return 0;
}

void GameApp::Close() {
    list.Clear();
    scene.reset();
    renderer.reset();
    window.reset();
    SDL_Quit();
}

void GameApp::HandleEvents() {
    SDL_Event e;
    // Without focus, sleep on the event queue instead of spinning.
    const bool got = focused ? SDL_PollEvent(&e) : SDL_WaitEventTimeout(&e, PAUSED_WAIT_MS);
    if (!got) return;
    do {
        switch (e.type) {
            case SDL_QUIT: running = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    focused = false;
                    pointerHeld = false;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                           e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    focused = true;
                }
                break;
            case SDL_KEYDOWN: HandleKeyDown(e.key); break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    pointerHeld = true;
                    pointerDown = pointerNow = Vec2(e.button.x, e.button.y);
                }
                break;
            case SDL_MOUSEMOTION: pointerNow = Vec2(e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) pointerHeld = false;
                break;
            default: break;
        }
    } while (SDL_PollEvent(&e));
}

void GameApp::HandleKeyDown(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    const auto mapped = KeyFromScancode(key.keysym.scancode);
    if (!mapped) return;
    keyboard->Press(*mapped);
    if (*mapped == Platform::Key::F11) window->ToggleFullscreen();
    if (*mapped == Platform::Key::F12) screenshotWanted = true;
}

void GameApp::TakeScreenshot(int width, int height) {
    screenshotWanted = false;
    const std::filesystem::path folder = UserDataFolder();
    if (folder.empty()) {
        Platform::Log("game: no user data folder for the screenshot (HOME is not set)");
        return;
    }
    const long long now = Platform::Services::Get().clock->NowMilliseconds();
    const std::filesystem::path file = folder / TimestampedName("screenshot", now, ".png");
    if (WritePng(file, renderer->ReadPixels(width, height), width, height))
        Platform::Log("game: screenshot saved to " + file.string());
    else
        Platform::Log("game: cannot write the screenshot " + file.string());
}

void GameApp::Pace(std::uint64_t frameStart) {
    const double work = Seconds(SDL_GetPerformanceCounter() - frameStart);
    workSeconds += work;
    const int target = scene->GetTime().targetFrameRate > 0 ? scene->GetTime().targetFrameRate : 60;
    const double left = 1.0 / target - work;
    if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000.0));
}

void GameApp::BuildFrame(int width, int height) {
    // A fixed check of everything the renderer draws, until the scene is drawn instead.
    list.Clear();
    const float t = static_cast<float>(scene->GetTime().time);
    int ww = 0, wh = 0;
    window->Size(ww, wh);
    const float toPixels = ww > 0 ? static_cast<float>(width) / static_cast<float>(ww) : 1.0f;

    const Vec3 stick = CombinedDeflection(
        pointerHeld, [&] {
            const Vec2 d = (pointerNow - pointerDown) / (60.0f);
            const Vec3 v(d.x, 0.0f, -d.y);
            return glm::length(v) > 1.0f ? glm::normalize(v) : v;
        }(),
        KeyDeflection(HeldFromScancodes(SDL_GetKeyboardState(nullptr), SDL_NUM_SCANCODES)));
    demoPosition += stick * 5.0f * scene->GetTime().deltaTime;

    const Vec3 target = demoPosition + Vec3(0, 1, 0);
    const Vec3 eye = target + Vec3(0.0f, 9.0f, -11.0f);
    list.camera.view = glm::lookAtLH(eye, target, Vec3(0, 1, 0));
    list.camera.projection = glm::perspectiveLH_NO(glm::radians(55.0f),
                                                   static_cast<float>(width) / std::max(height, 1), 0.1f, 300.0f);
    list.camera.position = eye;
    list.lighting.shadowFocus = target;

    list.shapes.push_back({ShapeKind::Plane, Trs({0, 0, 0}, {0, 0, 0}, {4, 1, 4}), {0.45f, 0.62f, 0.38f, 1}});
    for (int i = 0; i < 5; ++i)
        list.shapes.push_back({ShapeKind::Box, Trs({-8.0f + 4.0f * i, 1.0f, 6.0f}, {0, 0, 0}, {3, 2, 0.6f}),
                               {0.75f, 0.70f, 0.62f, 1}});
    list.shapes.push_back({ShapeKind::Box, Trs({6, 0.75f, -1}, {0, 30, 0}, {1.5f, 1.5f, 1.5f}), {0.85f, 0.45f, 0.2f, 1}});
    ShapeItem soldier{ShapeKind::Capsule, Trs(demoPosition + Vec3(0, 1, 0), {0, 0, 0}, {1, 1, 1}),
                      {0.25f, 0.45f, 0.85f, 1}};
    list.shapes.push_back(soldier);
    ShapeItem barrel{ShapeKind::Cylinder, Trs({-4, 0.6f, 1}, {0, 0, 0}, {0.9f, 0.6f, 0.9f}), {0.85f, 0.15f, 0.1f, 1}};
    barrel.outlined = true;
    barrel.outlineColor = {1.0f, 0.95f, 0.3f, 1.0f};
    list.shapes.push_back(barrel);
    ShapeItem ball{ShapeKind::Sphere, Trs({3, 0.6f + 0.3f * std::sin(t * 2.0f), 2}, {0, 0, 0}, {1.2f, 1.2f, 1.2f}),
                   {0.9f, 0.9f, 0.95f, 1}};
    ball.outlined = true;
    list.shapes.push_back(ball);
    list.shapes.push_back({ShapeKind::Box, Trs({0, 1, -4}, {0, 45, 0}, {2, 2, 2}), {0.3f, 0.8f, 1.0f, 0.45f}});

    const float cycle = std::fmod(t, 1.5f) / 1.5f;
    list.particles.push_back({ParticleKind::Burst, {-4, 1.4f, 1}, {1.0f, 0.6f, 0.2f, 1}, 2.0f, cycle, 7, 24});
    list.particles.push_back({ParticleKind::Ring, {3, 0, -2}, {0.4f, 0.9f, 1.0f, 1}, 2.0f, cycle, 1, 0});
    list.particles.push_back({ParticleKind::Glow, {6, 2.2f, -1}, {1.0f, 0.9f, 0.4f, 0.8f}, 0.8f, cycle, 1, 0});

    const float s = toPixels;
    UiItem panel;
    panel.rect = {20 * s, 20 * s, 360 * s, 120 * s};
    panel.color = {0.08f, 0.1f, 0.14f, 0.7f};
    panel.cornerRadius = 14 * s;
    list.ui.push_back(panel);
    UiItem title;
    title.kind = UiItem::Kind::Text;
    title.rect = {36 * s, 28 * s, 328 * s, 40 * s};
    title.text = "Soldier Zones";
    title.fontSize = 30 * s;
    title.horizontal = HorizontalAlign::Left;
    list.ui.push_back(title);
    UiItem bar = panel;
    bar.rect = {36 * s, 80 * s, 328 * s, 18 * s};
    bar.color = {0.2f, 0.22f, 0.25f, 1};
    bar.cornerRadius = 9 * s;
    list.ui.push_back(bar);
    bar.color = {0.95f, 0.75f, 0.2f, 1};
    bar.fillAmount = 0.5f + 0.5f * std::sin(t);
    list.ui.push_back(bar);
    UiItem hint = title;
    hint.rect = {36 * s, 104 * s, 328 * s, 28 * s};
    hint.text = "WASD, arrows or drag to move. F11 fullscreen, F12 screenshot";
    hint.fontSize = 13 * s;
    hint.color = {0.85f, 0.88f, 0.92f, 1};
    list.ui.push_back(hint);
    UiItem radial;
    radial.rect = {static_cast<float>(width) - 110 * s, 20 * s, 90 * s, 90 * s};
    radial.cornerRadius = 45 * s;
    radial.color = {0.3f, 0.9f, 0.5f, 0.9f};
    radial.fillMethod = FillMethod::Radial360;
    radial.fillAmount = cycle;
    list.ui.push_back(radial);

    if (pointerHeld) {
        UiItem ring;
        const Vec2 c = pointerDown * s;
        ring.rect = {c.x - 70 * s, c.y - 70 * s, 140 * s, 140 * s};
        ring.cornerRadius = 70 * s;
        ring.ringWidth = 5 * s;
        ring.color = {1, 1, 1, 0.6f};
        list.ui.push_back(ring);
        Vec2 offset = (pointerNow - pointerDown) * s;
        if (glm::length(offset) > 60 * s) offset = glm::normalize(offset) * 60.0f * s;
        UiItem knob;
        knob.rect = {c.x + offset.x - 30 * s, c.y + offset.y - 30 * s, 60 * s, 60 * s};
        knob.cornerRadius = 30 * s;
        knob.color = {1, 1, 1, 0.85f};
        list.ui.push_back(knob);
    }
}

}  // namespace App
