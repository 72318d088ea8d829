// The engine library's one export.
#include "humansegplugin.h"

extern "C" __attribute__((visibility("default"))) IHumanSegPlugin* createHumanSegPlugin() {
    // Made once, safely against concurrent first calls, and never destroyed:
    // callers hold it for the rest of the process.
    static HumanSegPlugin* const engine = new HumanSegPlugin;
    return engine;
}
