/*
 * Opens the SDL window and its OpenGL context, then swaps, resizes and measures it. Open has to
 * succeed before drawing; until a window exists the other methods do nothing or report zero sizes.
 */
#include "app/game/Window.h"

namespace App {

Window::~Window() {
    // The context goes before the window it was created for; the null checks cover an Open that
    // never ran or stopped halfway.
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
}

bool Window::Open(const std::string& title, int width, int height, std::string& error) {
    // SDL reads these attributes when it creates the window and context, so they are set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                              SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window, 240, 240);
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        // The window stays set here and is left to the destructor.
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    // Wait for the display where it can; the frame loop paces itself as well.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    return true;
}

void Window::ToggleFullscreen() {
    if (!window) return;
    // The desktop flag contains the plain fullscreen bit, so either fullscreen mode counts as
    // full.
    const bool full = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void Window::Swap() {
    if (window) SDL_GL_SwapWindow(window);
}

void Window::DrawableSize(int& width, int& height) const {
    // Without a window the caller gets 0 x 0, not stale values.
    width = height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
}

void Window::Size(int& width, int& height) const {
    width = height = 0;
    if (window) SDL_GetWindowSize(window, &width, &height);
}

}  // namespace App
