#pragma once

// The engine's about boxes: what this engine is, and the FFmpeg it runs on.
#include <QString>

class QWidget;

namespace QtAV {

void about(QWidget* parent = nullptr);
void aboutFFmpeg(QWidget* parent = nullptr);
// The texts the boxes show.
QString aboutText();
QString aboutFFmpegText();

}  // namespace QtAV
