#pragma once

#include "frame.h"

#include <QString>
#include <QtGlobal>

struct xcb_connection_t;

namespace KtVoRecorder {

// The recorder's door to the X server named by DISPLAY: reads a window's
// picture (through a shared-memory segment where the server offers MIT-SHM,
// else in the reply) and paints pictures into a window. Used by one thread.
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

    // Whether grabs go through shared memory; off, or where the server has no
    // MIT-SHM, every picture comes in the reply.
    bool sharedMemory() const { return m_shmSegment != 0 || m_shmUsable; }
    void setSharedMemory(bool use);

private:
    bool geometry(quint32 window, int* width, int* height, uint8_t* depth, QString* error) const;
    bool checkLayout(uint8_t depth, QString* error) const;
    bool grabShared(quint32 window, int width, int height, Frame* frame, QString* error);
    bool grabReply(quint32 window, int width, int height, Frame* frame, QString* error);
    void dropSegment();

    xcb_connection_t* m_connection = nullptr;
    QString m_error;
    quint32 m_gcWindow = 0;
    quint32 m_gc = 0;
    bool m_shmUsable = false;  // the server offers MIT-SHM and we did not turn it off
    quint32 m_shmSegment = 0;  // the server's id of our segment
    int m_shmId = -1;
    uint8_t* m_shmData = nullptr;
    size_t m_shmSize = 0;
};

}  // namespace KtVoRecorder
