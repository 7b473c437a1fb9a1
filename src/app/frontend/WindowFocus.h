#pragma once
// Whether the game's window has the player's attention. Losing it is the last moment a phone
// promises us before it may kill the game without a word, so every loss saves the progress.
namespace App {

class WindowFocus {
public:
    /// The window lost focus or was minimised: saves the installed preference store once per
    /// loss (a minimise right after a focus loss saves nothing more). True when it had focus.
    bool Lose();
    /// The window has focus again (focus gained or restored).
    void Gain() { focused = true; }
    /// True while the game runs; false while it stands paused.
    bool Focused() const { return focused; }

private:
    bool focused = true;
};

}  // namespace App
