// The plug-in library's one export.
#include "ckthumansegplugin.h"

extern "C" __attribute__((visibility("default"))) IKtHumanSegPlugin* createKtHumanSegPlugin() {
    return new CKtHumanSegPlugin;
}
