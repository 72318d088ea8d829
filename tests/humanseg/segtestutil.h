#pragma once

// Shared by the segmentation tests and benchmark: the test models, frames
// with a bright "person" on a dark ground, and the engine log's messages.
#include <opencv2/core/mat.hpp>

#include <QString>
#include <QStringList>

namespace SegTest {

// Folder with the three model files and "not_a_model.dll", made once per
// process by tests/humanseg/make_seg_models.py; empty (with a message on
// stderr) when the script failed.
QString generatedModels();
// Copies the named files of generatedModels() into `folder` (created).
bool copyModels(const QString& folder, const QStringList& names);
QStringList allModelFiles();  // the three model file names

// B,G,R frame of `ground` with a rectangle of `person` brightness.
cv::Mat personFrame(int width, int height, const cv::Rect& person, int ground = 16,
                    int personLevel = 240);
// The rectangle personFrame() uses for a 320 x 240 frame.
cv::Rect standardPerson();
// Seeded colour noise.
cv::Mat noiseImage(int width, int height, unsigned seed);
// 255 where a pixel lies inside `person` shrunk by `margin` (inside), or
// outside it grown by `margin` (not inside); 0 elsewhere.
cv::Mat regionMask(const cv::Size& size, const cv::Rect& person, int margin, bool inside);


// Message texts of "<folder>/KT_Human_Seg.log" in order, preambles removed;
// `levels` gets "INFO" or "ERR" per message when given.
QStringList logMessages(const QString& file, QStringList* levels = nullptr);

}  // namespace SegTest

#include <ostream>

// Readable QString values in test failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
