#pragma once

#include "cdevicedetectwidget.h"

#include <QWidget>

// The device-check windows the shell opens: the pre-class device check
// (CDeviceDetectWidget) and, until the device check and help area replaces
// them, stand-ins of the older device check, the about and feedback windows
// and the pen-tablet manager: windows that log how they were made and used
// and never show (a shown one would be blank).

// The older device check.
class FormDeviceDetect : public QWidget {
    Q_OBJECT

public:
    // Opens nothing until its area lands: see StandinCalls::keepHidden.
    void setVisible(bool visible) override;
    FormDeviceDetect(bool inClassroom, QWidget* parent = nullptr);
    ~FormDeviceDetect() override;
    void startDetect();
    static int alive();

signals:
    void sigCloseDeviceDetect();

protected:
    void closeEvent(QCloseEvent* event) override;
};

class FormAbout : public QWidget {
    Q_OBJECT

public:
    // Opens nothing until its area lands: see StandinCalls::keepHidden.
    void setVisible(bool visible) override;
    explicit FormAbout(QWidget* parent = nullptr);
    void setUpdateState(bool updateExists);

signals:
    void sigCloseAboutDialog();
    void sigStartUpdateFromAboutDialog();
};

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
