#pragma once

#include "net/request.h"
#include "net/response.h"

#include <QWidget>

class CSwitchButton;

// The classroom's settings popup: the praise sound, the loopback of the
// computer's sound, and the automatic chat bans while the answer tool or an
// ORX question runs. The chat bans move only when the service has stored
// them. Made anew for every click of the setting button; main thread only.
class CSettingWidget : public QWidget {
    Q_OBJECT

public:
    explicit CSettingWidget(QWidget* parent = nullptr);
    ~CSettingWidget() override;

    void setShowTips(bool show);
    bool showTips() const { return m_showTips; }

    CSwitchButton* praiseEffectSwitch() const { return m_praiseEffectSwitch; }
    CSwitchButton* loopbackSwitch() const { return m_loopbackSwitch; }
    CSwitchButton* answerAutoForbidSwitch() const { return m_answerAutoForbidSwitch; }
    CSwitchButton* orxAnswerAutoForbidSwitch() const { return m_orxAnswerAutoForbidSwitch; }

public slots:
    void onEnablePraiseEffectRequestFinished(const KtVoCore::Request& request,
                                             const KtVoCore::Response& response);
    void onEnableAnswerAutoForbidRequestFinished(const KtVoCore::Request& request,
                                                 const KtVoCore::Response& response);
    void onEnableORXAnswerAutoForbidChatRequestFinished(const KtVoCore::Request& request,
                                                        const KtVoCore::Response& response);

protected slots:
    void onBtEnablePraiseEffectClicked();
    void onBtEnableAnswerAutoForbidChatClicked();
    void onBtEnableORXAnswerAutoForbidChatClicked();
    void onBtEnableLoopbackClicked(bool bEnable);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void initUI();
    void initStyle();
    CSwitchButton* createSwitch(const char* name, bool on);

    CSwitchButton* m_praiseEffectSwitch = nullptr;
    CSwitchButton* m_loopbackSwitch = nullptr;
    CSwitchButton* m_answerAutoForbidSwitch = nullptr;
    CSwitchButton* m_orxAnswerAutoForbidSwitch = nullptr;
    bool m_showTips = true;
};
