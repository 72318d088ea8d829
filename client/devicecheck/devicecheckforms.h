#pragma once

#include "cdevicedetectwidget.h"
#include "formabout.h"
#include "formdevicedetect.h"

#include <QWidget>

// The device-check windows the shell opens: the pre-class device check
// (CDeviceDetectWidget), the older device check (FormDeviceDetect), the
// about dialog (FormAbout), the pen-tablet manager and, until the device
// check and help area replaces it, a stand-in of the feedback window: a
// window that logs how it was made and used and never shows (a shown one
// would be blank).

class FormFeedbackResult : public QWidget {
    Q_OBJECT

public:
    // Opens nothing until its area lands: see StandinCalls::keepHidden.
    void setVisible(bool visible) override;
    FormFeedbackResult(int chatGroupId, QWidget* parent = nullptr);
    int chatGroupId() const { return m_chatGroupId; }

private:
    int m_chatGroupId = 0;
};

// The shell's front of both kinds of pen tablet (RobotPen and Hanvon).
// Main thread only.
class CTabletManager : public QObject {
    Q_OBJECT

public:
    static CTabletManager* instance();
    void connectTablets();
    // The Hanvon side's close result (the RobotPen one is dropped).
    int closeTablets();
    void updateSettings();
};
