#pragma once

#include "cdevicedetectwidget.h"
#include "formabout.h"
#include "formdevicedetect.h"

#include <QWidget>

// The device-check windows the shell opens: the pre-class device check
// (CDeviceDetectWidget), the older device check (FormDeviceDetect), the
// about dialog (FormAbout) and, until the device check and help area
// replaces them, stand-ins of the feedback window and the pen-tablet manager:
// windows that log how they were made and used and never show (a shown one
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

class CTabletManager {
public:
    static CTabletManager* instance();
    void connectTablets();
    void closeTablets();
    void updateSettings();
};
