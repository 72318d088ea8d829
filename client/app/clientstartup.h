#pragma once

class QWidget;

// The client program's start-up: the process set-up, one instance per user,
// the core, the translation, the crash service and the clean-up of old
// files, then the controller and the event loop. Returns the exit code.
int runClient(int argc, char** argv);

// The first visible top-level window of this process that is no tool window
// and has exactly the client's title; null when there is none.
QWidget* findFirstInstanceWindow();
