#pragma once

// The view option with render option 3: pictures painted into the window whose
// native id the client gave, on the GUI thread. Conversion to RGBA happens on
// the caller's (decode) thread; the GUI thread only paints.
#include <memory>

#include "mediacore.h"

namespace KtMediaPlayerInternal {

class ViewPainter;
struct ViewImage;

class ViewTarget {
public:
    // Null when there is no GUI application to paint on.
    static std::shared_ptr<ViewTarget> create(int viewId);
    ~ViewTarget();  // the painter leaves the window on the GUI thread
    ViewTarget(const ViewTarget&) = delete;
    ViewTarget& operator=(const ViewTarget&) = delete;

    int viewId() const { return m_viewId; }
    void present(const KtMedia::VideoFrame& frame);

private:
    explicit ViewTarget(int viewId);

    const int m_viewId;
    std::shared_ptr<ViewImage> m_image;
    ViewPainter* m_painter = nullptr;  // lives on the GUI thread
};

}  // namespace KtMediaPlayerInternal
