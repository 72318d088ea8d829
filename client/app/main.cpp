#include "clientstartup.h"
#include "ktvoapng.h"

// The classroom's animations are APNG files.
KTVO_IMPORT_APNG_PLUGIN()

int main(int argc, char** argv) {
    return runClient(argc, argv);
}
