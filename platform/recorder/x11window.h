#pragma once

#include "frame.h"

#include <QString>
#include <QtGlobal>

struct xcb_connection_t;

namespace KtVoRecorder {

// The recorder's door to the X server named by DISPLAY: reads a window's
// picture and paints pictures into a window. Used by one thread.
class X11Window {
public:
    X11Window();
    ~X11Window();
    X11Window(const X11Window&) = delete;
    X11Window& operator=(const X11Window&) = delete;

    // False without DISPLAY or when the server refused us (see error()).
    bool connected() const { return m_connection != nullptr; }
    QString error() const { return m_error; }

    // The window's picture; false, with the reason, when it cannot be read
    // (no such window, not mapped, a pixel layout other than 32 bits).
    bool grab(quint32 window, Frame* frame, QString* error);
    // Puts the picture at the window's top left corner.
    bool paint(quint32 window, const Frame& frame, QString* error);

private:
    bool geometry(quint32 window, int* width, int* height, uint8_t* depth, QString* error) const;
    bool checkLayout(uint8_t depth, QString* error) const;

    xcb_connection_t* m_connection = nullptr;
    QString m_error;
    quint32 m_gcWindow = 0;
    quint32 m_gc = 0;
};

}  // namespace KtVoRecorder
