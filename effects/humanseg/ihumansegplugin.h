#pragma once

// Interface of the segmentation engine as the segmentation plug-in calls it
// through the virtual table: the slot order is the contract between the two
// libraries, never reorder. There is no destructor slot: the engine object
// lives until the process ends and callers never delete it.
#include <opencv2/core/mat.hpp>

class IHumanSegPlugin {
public:
    // Model folder ending with a separator, in the file-name encoding.
    virtual bool load(const char* modelDir) = 0;
    // 0: the hardware picks processor and model; any other value: the lightest model.
    virtual void setAlgrithmModule(int mode) = 0;
    virtual void release() = 0;
    // Background image file; empty: the blurred frame itself.
    virtual void setBackground(const char* path) = 0;
    // Background brightness factor, 0.5 leaves the picture as it is.
    virtual void setValue(double value) = 0;
    // One 8-bit B,G,R frame, composited in place when it is 320 x 240.
    virtual bool processVideo(cv::Mat& frame) = 0;

protected:
    ~IHumanSegPlugin() = default;
};

// Exported by plain name from the engine library.
using CreateHumanSegPluginFn = IHumanSegPlugin* (*)();
