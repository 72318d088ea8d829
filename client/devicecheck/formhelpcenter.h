#pragma once

#include <QWidget>

class FormCommonQuestion;
class FormDeviceInfo;
class FormOnlineHelp;
class QStackedLayout;

// The classroom's help window: a 650 x 502 frame on a dimming mask that holds
// the device info, common questions and online help pages, opens a student
// on the common questions and a teacher or tutor on the device info, and
// moves between the pages when they ask. It never closes itself: any page's
// close request becomes sigClose for its opener. Main thread.
class FormHelpCenter : public QWidget {
    Q_OBJECT

public:
    explicit FormHelpCenter(QWidget* parent = nullptr);
    ~FormHelpCenter() override;

signals:
    void sigClose();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void showDeviceInfoPage();
    void showCommonQuestionPage(bool ok);
    void showOnlineHelpPage(bool ok);

private:
    friend struct HelpCenterTestAccess;

    void initUi();
    void centreOverHost();

    QStackedLayout* m_stackedLayout = nullptr;
    FormDeviceInfo* m_deviceInfoPage = nullptr;
    FormCommonQuestion* m_commonQuestionPage = nullptr;
    FormOnlineHelp* m_onlineHelpPage = nullptr;
    bool m_placed = false;
};
