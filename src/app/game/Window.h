#pragma once
// The game's SDL window with an OpenGL 3.3 core context.
#include <SDL.h>

#include <string>

namespace App {

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Opens a resizable window of `width` x `height` screen units with a GL context made
    /// current; false with the reason in `error`.
    bool Open(const std::string& title, int width, int height, std::string& error);
    /// Switches between a window and desktop-sized fullscreen.
    void ToggleFullscreen();
    /// Shows the frame just drawn.
    void Swap();
    /// Size of the framebuffer in pixels (larger than the window on high-density screens).
    void DrawableSize(int& width, int& height) const;
    /// Size of the window in the units mouse events use.
    void Size(int& width, int& height) const;
    SDL_Window* Handle() const { return window; }

private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

}  // namespace App
