#pragma once

// The three frame helpers of the composite: the background crop, its
// brightness step and the mask blend.
#include <opencv2/core/mat.hpp>

// A view of the frame cut to the model's 128:100 aspect, centred: wider than
// 1.29 loses columns, narrower than 1.27 loses rows, anything between stays.
cv::Mat cropToModelAspect(const cv::Mat& frame);

// A copy of the B,G,R image with value + (value - 0.5) x 255 on the HSV value
// channel, the step bounded to +/-0.5 x 255; 0.5 changes nothing.
cv::Mat adjustBackgroundBrightness(const cv::Mat& image, double value);

// foreground x alpha + background x (1 - alpha), alpha = mask / 255; all three
// of one size (throws otherwise).
cv::Mat blendWithBackground(const cv::Mat& foreground, const cv::Mat& background,
                            const cv::Mat& mask);
