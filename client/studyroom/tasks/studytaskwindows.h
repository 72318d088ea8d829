#pragma once

// Hands the self-study room manager the makers of its task-mode windows. Once
// per process, before a window is shown; again is harmless. Main thread only.
namespace StudyTaskWindows {
void install();
}
