/*
 * Hands the process arguments to runClient and returns its result as the exit code.
 */
#include "clientstartup.h"

int main(int argc, char** argv) {
    return runClient(argc, argv);
}
