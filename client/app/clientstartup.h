#pragma once

class QIcon;
class QTranslator;
class QWidget;

// The client program's start-up: the process set-up, one instance per user,
// the core, the translation, the crash service and the clean-up of old
// files, then the controller and the event loop. Returns the exit code.
int runClient(int argc, char** argv);

// The first visible top-level window of this process that is no tool window
// and has exactly the client's title; null when there is none.
QWidget* findFirstInstanceWindow();

// The client's icon at the sizes of the hicolor theme, for every window
// without an icon of its own.
QIcon clientWindowIcon();

// Loads and installs Qt's own Chinese translation (when the system has it)
// and the client's, which wins where both have a text.
void installTranslators(QTranslator& qtTranslator, QTranslator& clientTranslator);
