#pragma once

#include <QtPlugin>

// Brings the static "apng" image-format plug-in into a program. Say it once,
// at namespace scope in one source file of the program (next to main()),
// and link ktvo_apng; QMovie and QImageReader then read ".apng" files and
// the format "apng".
#define KTVO_IMPORT_APNG_PLUGIN() Q_IMPORT_PLUGIN(KtVoApngPlugin)
