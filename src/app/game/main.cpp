// build/bin/game: the windowed game.
#include "app/game/GameApp.h"

int main(int, char**) {
    App::GameApp app;
    return app.Run();
}
