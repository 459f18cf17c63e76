// catgetaway: the game's executable. Everything is in the engine's application layer; the game and
// toolkit layers are linked whole so that their components register themselves.
#include "engine/app/AppMain.h"

int main(int argc, char** argv) {
    return engine::RunMain(argc, argv);
}
