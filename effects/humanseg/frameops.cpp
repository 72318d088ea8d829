/*
 * Prepares and composes frames for background replacement with OpenCV: cropping to the model's
 * aspect, shifting a picture's brightness and mixing two pictures by a mask. The functions share
 * no state and leave their inputs unmodified.
 */
#include "frameops.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <vector>

namespace {
constexpr double kModelAspect = 1.28;  // 128 / 100
}  // namespace

cv::Mat cropToModelAspect(const cv::Mat& frame) {
    const double r = static_cast<double>(frame.cols) / frame.rows;
    if (r > 1.29) {
        // 1920x1080 has ratio 1.78: 1080 * 1.28 gives 1382, the offset is 269, and 1382 columns
        // remain. The result is a view sharing the frame's pixels.
        const int offset = (frame.cols - static_cast<int>(frame.rows * kModelAspect)) / 2;
        return frame(cv::Range::all(), cv::Range(offset, frame.cols - offset));
    }
    if (r < 1.27) {
        const int offset = (frame.rows - static_cast<int>(frame.cols / kModelAspect)) / 2;
        return frame(cv::Range(offset, frame.rows - offset), cv::Range::all());
    }
    return frame;
}

cv::Mat adjustBackgroundBrightness(const cv::Mat& image, double value) {
    cv::Mat hsv;
    cv::cvtColor(image, hsv, cv::COLOR_BGR2HSV);
    std::vector<cv::Mat> channels;
    cv::split(hsv, channels);
    // 0.5 changes nothing; 0.75 adds 63.75, so V 100 becomes 164 and 200 saturates at 255.
    const double step = std::max(-0.5, std::min(0.5, value - 0.5));
    cv::Mat v;
    channels[2].convertTo(v, CV_32F);
    v += step * 255.0;
    v.convertTo(channels[2], CV_8U);
    cv::merge(channels, hsv);
    cv::Mat out;
    cv::cvtColor(hsv, out, cv::COLOR_HSV2BGR);
    return out;
}

cv::Mat blendWithBackground(const cv::Mat& foreground, const cv::Mat& background,
                            const cv::Mat& mask) {
    cv::Mat fg, bg, alpha;
    foreground.convertTo(fg, CV_32F);
    background.convertTo(bg, CV_32F);
    // Scales 0..255 to 0..1: 255 keeps the foreground, 0 the background.
    mask.convertTo(alpha, CV_32F, 0.00392156862745098);
    std::vector<cv::Mat> fgPlanes, bgPlanes;
    cv::split(fg, fgPlanes);
    cv::split(bg, bgPlanes);
    const cv::Mat inverse = 1.0 - alpha;
    std::vector<cv::Mat> outPlanes(3);
    for (int c = 0; c < 3; ++c)
        outPlanes[c] = fgPlanes.at(c).mul(alpha) + bgPlanes.at(c).mul(inverse);
    cv::Mat merged, out;
    cv::merge(outPlanes, merged);
    merged.convertTo(out, CV_8UC3);
    return out;
}
