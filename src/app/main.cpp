// Trainspin: start the game.
#include "app/app.h"

int main(int argc, char** argv) {
    return app::run(argc, argv);
}
