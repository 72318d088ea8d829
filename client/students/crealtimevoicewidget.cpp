#include "crealtimevoicewidget.h"

#include "standincalls.h"

namespace {
constexpr const char* kRealTimeVoiceWidgetClass = "CRealTimeVoiceWidget";
}

CRealTimeVoiceWidget::CRealTimeVoiceWidget(QWidget* parent) : QWidget(parent) {}

void CRealTimeVoiceWidget::updateVoiceUsers(const QList<KtUserInfo>& users) {
    StandinCalls::stub(kRealTimeVoiceWidgetClass, "updateVoiceUsers", users.size());
    m_users = users;
}

void CRealTimeVoiceWidget::updateVoiceUsersInfo(const QList<KtUserInfo>& users) {
    StandinCalls::stub(kRealTimeVoiceWidgetClass, "updateVoiceUsersInfo", users.size());
    for (const KtUserInfo& user : users) {
        const int at = m_users.indexOf(user);
        if (at >= 0) m_users[at] = user;
    }
}

void CRealTimeVoiceWidget::getVoiceUsers(QList<KtUserInfo>& users) const {
    for (KtUserInfo user : m_users) {
        user.onVideo = false;
        users.append(user);
    }
}

void CRealTimeVoiceWidget::clearVoiceUsers() {
    StandinCalls::stub(kRealTimeVoiceWidgetClass, "clearVoiceUsers");
    m_users.clear();
}

const KtUserInfo* CRealTimeVoiceWidget::findVoiceItem(const QString& userId) const {
    for (const KtUserInfo& user : m_users)
        if (user.userId.compare(userId, Qt::CaseInsensitive) == 0) return &user;
    return nullptr;
}

void CRealTimeVoiceWidget::updateUserVolume(const QString& userId, int volume) {
    StandinCalls::stub(kRealTimeVoiceWidgetClass, "updateUserVolume", userId, volume);
}
void CRealTimeVoiceWidget::updateOperationControl() {
    StandinCalls::stub(kRealTimeVoiceWidgetClass, "updateOperationControl");
}
void CRealTimeVoiceWidget::updateTheme() {
    StandinCalls::stub(kRealTimeVoiceWidgetClass, "updateTheme");
}
