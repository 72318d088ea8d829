/*
 * Builds the settings popup and applies its four switches in three ways. The praise switch flips
 * its flag in the shared AppConfig at once, sends the change and takes it back if the service
 * refuses. The loopback switch goes straight to the Agora control and sends no request from here.
 * The two chat bans first send the wanted value, and one common reply function then moves flag and
 * switch together.
 */
#include "csettingwidget.h"

#include "api/ktnetworkrequest.h"
#include "cktagoracontrol.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "switchbutton.h"
#include "toastmessage.h"
#include "trackreporter.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QPainter>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// In this file type 1 goes with a stored change and type 0 with a failed one. The window is null
// if the main window is not a widget.
void toast(const QString& text, int type) {
    auto* window = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
    CToastMessage::showToast(text, type, window, 3000, QString());
}

// The returned layout has no parent until the caller passes it to addLayout, which takes it over.
// The label is a child of the panel, not of the layout, so a caller that wants to hide the row
// needs the label through labelOut.
QHBoxLayout* row(QWidget* parent, const char* labelName, const QString& text, CSwitchButton* button,
                 QLabel** labelOut = nullptr) {
    auto* layout = new QHBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(labelName));
    layout->addWidget(label);
    layout->addStretch();
    layout->addWidget(button, 0, Qt::AlignVCenter);
    if (labelOut) *labelOut = label;
    return layout;
}

}  // namespace

CSettingWidget::CSettingWidget(QWidget* parent) : QWidget(parent) {
    // As a Qt::Popup the panel closes on a click outside it, and WA_DeleteOnClose then deletes it.
    // Code that keeps a pointer to it must expect it to vanish.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    // The widgets must exist before the note can be found and measured below, and the style must
    // be set by then, since it decides the font.
    initUI();
    initStyle();
    // The loopback note wraps to three lines in the fonts here: it takes the
    // height of its lines (at most the style's 60 px), so none is cut off.
    if (auto* note = findChild<QLabel*>(QStringLiteral("loopback_explain_label"))) {
        // Polishing applies the style sheet's 12 px font now. Otherwise heightForWidth would
        // measure with the font the label had before. The width is 224 - 10 - 10 = 204 px; a text
        // that needs 54 px gets 54, one that needs 72 is held to 60.
        note->ensurePolished();
        const QMargins m = layout()->contentsMargins();
        note->setMinimumHeight(qMin(60, note->heightForWidth(224 - m.left() - m.right())));
    }
}

CSettingWidget::~CSettingWidget() = default;

// Silences only the toasts of the two chat-ban replies; flag and switch follow the reply either
// way.
void CSettingWidget::setShowTips(bool show) {
    if (m_showTips != show) m_showTips = show;
}

// The state is set here, before initUI connects the switches, so filling in the stored value
// cannot reach a click handler and send a request. The track has the same colour on and off; only
// the handle's colour tells the states apart.
CSwitchButton* CSettingWidget::createSwitch(const char* name, bool on) {
    auto* button = new CSwitchButton(this);
    button->setObjectName(QLatin1String(name));
    button->setCursor(Qt::PointingHandCursor);
    button->setBgColorOff(QColor(40, 40, 40, 255));
    button->setBgColorOn(QColor(40, 40, 40, 255));
    button->setHandleColorOff(QColor(127, 127, 127, 255));
    button->setHandleColorOn(QColor(239, 76, 79, 255));
    button->setTrackSize(24, 10);
    button->setSpace(1);
    button->setChecked(on);
    return button;
}

void CSettingWidget::initUI() {
    CKtVoCore* core = CKtVoCore::instance();
    const AppConfig& config = core->m_appConfig;
    m_praiseEffectSwitch = createSwitch("enable_praise_effect_button", config.praiseEffectEnabled);
    // The loopback state comes from the Agora control, not from AppConfig like the other three.
    m_loopbackSwitch = createSwitch("enable_loopback_effect_button",
                                    CKtAgoraControl::instance()->isLoopbackEnable());
    m_answerAutoForbidSwitch =
        createSwitch("enable_answer_auto_forbid_chat", config.answerAutoForbidChat);
    m_orxAnswerAutoForbidSwitch =
        createSwitch("enable_orx_answer_auto_forbid_chat", config.orxAnswerAutoForbidChat);
    // The chat bans move when the service has stored them.
    m_answerAutoForbidSwitch->setAutoToggle(false);
    m_orxAnswerAutoForbidSwitch->setAutoToggle(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    auto* effectTitle = new QLabel(tr("Effect setting"), this);
    effectTitle->setObjectName(QStringLiteral("function_setting_label"));
    layout->addWidget(effectTitle);
    layout->addLayout(
        row(this, "enable_praise_effect_label", tr("enable praise effect"), m_praiseEffectSwitch));
    layout->addLayout(
        row(this, "enable_loopback_effect_label", tr("enable loopback effect"), m_loopbackSwitch));
    auto* explain = new QLabel(tr("Playing sound can be synchronized to students classroom"), this);
    explain->setObjectName(QStringLiteral("loopback_explain_label"));
    explain->setWordWrap(true);
    explain->setAlignment(Qt::AlignLeft);
    layout->addWidget(explain);
    layout->addSpacing(4);
    auto* separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("separator_line"));
    layout->addWidget(separator, 0, Qt::AlignHCenter);
    layout->addSpacing(3);
    auto* answerTitle = new QLabel(tr("Answer Setting"), this);
    answerTitle->setObjectName(QStringLiteral("answer_setting_label"));
    answerTitle->setAlignment(Qt::AlignLeft);
    layout->addWidget(answerTitle);
    layout->addLayout(row(this, "auto_forbid_chat_label", tr("answer to auto forbid chat"),
                          m_answerAutoForbidSwitch));
    QLabel* orxLabel = nullptr;
    layout->addLayout(row(this, "orx_auto_forbid_chat_label", tr("ORX answer to auto forbid chat"),
                          m_orxAnswerAutoForbidSwitch, &orxLabel));
    const bool teacher = core->isSelfTeacher();
    // The ORX row is for teachers only. A layout cannot be hidden, so its label and its switch are
    // hidden one by one.
    orxLabel->setVisible(teacher);
    m_orxAnswerAutoForbidSwitch->setVisible(teacher);
    layout->addStretch();

    // Three of these slots leave out the signal's bool and work from the flag in AppConfig
    // instead; only the loopback slot uses the switch's new state.
    connect(m_praiseEffectSwitch, &CSwitchButton::toggled, this,
            &CSettingWidget::onBtEnablePraiseEffectClicked);
    connect(m_loopbackSwitch, &CSwitchButton::toggled, this,
            &CSettingWidget::onBtEnableLoopbackClicked);
    connect(m_answerAutoForbidSwitch, &CSwitchButton::toggled, this,
            &CSettingWidget::onBtEnableAnswerAutoForbidChatClicked);
    connect(m_orxAnswerAutoForbidSwitch, &CSwitchButton::toggled, this,
            &CSettingWidget::onBtEnableORXAnswerAutoForbidChatClicked);
}

void CSettingWidget::initStyle() {
    // The rules find their labels by the object names given in initUI. A name changed in one place
    // only loses its rule without any error.
    setStyleSheet(QStringLiteral(
        "CSettingWidget{min-width:224px;max-width:224px;min-height:151px;max-height:250px;"
        "background:rgba(69, 69, 69, 1);border-radius:4px;}"
        "QLabel#function_setting_label,QLabel#answer_setting_label{min-height:20px;"
        "max-height:20px;font-family:\"Microsoft YaHei\";font-size:14px;font-weight:400;"
        "color:rgba(255, 255, 255, 1);line-height:20px;}"
        "QLabel#enable_praise_effect_label,QLabel#enable_loopback_effect_label,"
        "QLabel#auto_forbid_chat_label,QLabel#orx_auto_forbid_chat_label{min-height:20px;"
        "max-height:20px;font-family:\"Microsoft YaHei\";font-size:14px;font-weight:400;"
        "color:rgba(255, 255, 255, 0.7);line-height:20px;}"
        "QLabel#loopback_explain_label{min-height:20px;max-height:60px;"
        "font-family:\"Microsoft YaHei\";font-size:12px;font-weight:400;"
        "color:rgba(255, 255, 255, 0.5);line-height:18px;}"
        "QLabel#separator_line{min-width:204px;max-width:204px;min-height:1px;max-height:1px;"
        "background:rgba(255, 255, 255, 0.05);border:none;}"));
}

// A QWidget subclass does not draw its style sheet background by itself, so PE_Widget is drawn
// here. Without it the translucent popup would show its labels and switches with no grey, rounded
// panel behind them.
void CSettingWidget::paintEvent(QPaintEvent* event) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    painter.end();
    QWidget::paintEvent(event);
}

void CSettingWidget::onBtEnablePraiseEffectClicked() {
    AppConfig& config = CKtVoCore::instance()->m_appConfig;
    // The flag changes before the service has answered, and the failure reply undoes it by
    // flipping it once more. For example, on becomes off, 0 is sent, and a refusal turns it on
    // again.
    config.praiseEffectEnabled = !config.praiseEffectEnabled;
    const bool on = config.praiseEffectEnabled;
    CTrackReporter::instance()->track(
        on ? QStringLiteral("switch_on_yinxiao") : QStringLiteral("switch_off_yinxiao"),
        QStringLiteral("0090"));
    // SLOT names the reply slot as text in Qt's normalised form, without const and &. The compiler
    // does not check it, so a renamed slot must be changed here too.
    CKtNetworkRequest::instance()->setCommonTeacherProperties(
        QStringLiteral("defaultLikeBeepEnabled"), QJsonValue(on ? 1 : 0), this,
        SLOT(onEnablePraiseEffectRequestFinished(KtVoCore::Request, KtVoCore::Response)));
}

void CSettingWidget::onBtEnableLoopbackClicked(bool bEnable) {
    CKtAgoraControl::instance()->setLoopbackEnable(bEnable);
}

void CSettingWidget::onBtEnableAnswerAutoForbidChatClicked() {
    // The wanted value is the opposite of the stored flag, which stays as it is until the reply.
    // With the flag false, 1 is sent, and a reply with code 0 makes the flag true.
    const bool wanted = !CKtVoCore::instance()->m_appConfig.answerAutoForbidChat;
    CKtNetworkRequest::instance()->setCommonTeacherProperties(
        QStringLiteral("defaultSilentInQuestionHandle"), QJsonValue(wanted ? 1 : 0), this,
        SLOT(onEnableAnswerAutoForbidRequestFinished(KtVoCore::Request, KtVoCore::Response)));
}

void CSettingWidget::onBtEnableORXAnswerAutoForbidChatClicked() {
    // Works as for the other chat ban, but with its own flag, property and reply slot.
    const bool wanted = !CKtVoCore::instance()->m_appConfig.orxAnswerAutoForbidChat;
    CKtNetworkRequest::instance()->setCommonTeacherProperties(
        QStringLiteral("defaultSilentInOrx"), QJsonValue(wanted ? 1 : 0), this,
        SLOT(
            onEnableORXAnswerAutoForbidChatRequestFinished(KtVoCore::Request, KtVoCore::Response)));
}

void CSettingWidget::onEnablePraiseEffectRequestFinished(const KtVoCore::Request& request,
                                                         const KtVoCore::Response& response) {
    // On success nothing is left to do, because the click has already changed the flag.
    if (response.code() == 0) return;
    qDebug().noquote() << "CSettingWidget::onEnablePraiseEffectRequestFinished"
                       << KtVoCore::redactAccessToken(request.url())
                       << " error: " << KtVoCore::logExcerpt(response.message());
    // The service did not store it: flag and switch go back to what it holds.
    AppConfig& config = CKtVoCore::instance()->m_appConfig;
    config.praiseEffectEnabled = !config.praiseEffectEnabled;
    if (m_praiseEffectSwitch) m_praiseEffectSwitch->setChecked(config.praiseEffectEnabled);
}

namespace {

// What differs in wording between the two chat bans. The texts are untranslated literals marked
// with QT_TR_NOOP inside CSettingWidget's methods; applyChatBanReply translates them through
// CSettingWidget::tr, so both use the same context.
struct ChatBanTexts {
    const char* logPrefix;
    const char* opened;
    const char* closed;
    const char* openFailed;
    const char* closeFailed;
};

}  // namespace

// Both chat-ban replies: the flag and the switch follow only a stored change.
static void applyChatBanReply(CSettingWidget* panel, bool& flag, CSwitchButton* button,
                              const KtVoCore::Request& request, const KtVoCore::Response& response,
                              const ChatBanTexts& texts) {
    if (response.code() == 0) {
        // The flag is flipped first, so the toast below is chosen by the new value: false becomes
        // true and gives the "opened" text.
        flag = !flag;
        if (button) button->toggle();
        if (panel->showTips()) toast(CSettingWidget::tr(flag ? texts.opened : texts.closed), 1);
        return;
    }
    // The URL goes through redactAccessToken and the message through logExcerpt before they reach
    // the log. Failures are logged even when tips are off.
    qDebug().noquote() << texts.logPrefix << KtVoCore::redactAccessToken(request.url())
                       << " error: " << KtVoCore::logExcerpt(response.message());
    if (!panel->showTips()) return;
    // On failure the flag still holds the old value, so the choice is reversed: true means that
    // closing was tried and failed.
    QString text = CSettingWidget::tr(flag ? texts.closeFailed : texts.openFailed);
    // The service's own message, if there is one, follows in round brackets directly after the
    // text.
    if (!response.message().isEmpty())
        text += QLatin1Char('(') + response.message() + QLatin1Char(')');
    toast(text, 0);
}

void CSettingWidget::onEnableAnswerAutoForbidRequestFinished(const KtVoCore::Request& request,
                                                             const KtVoCore::Response& response) {
    static const ChatBanTexts texts = {"CSettingWidget::onEnableAnswerAutoForbidRequestFinished",
                                       QT_TR_NOOP("Open answer auto forbid chat success."),
                                       QT_TR_NOOP("Close answer auto forbid chat success"),
                                       QT_TR_NOOP("failed to open answer auto forbid chat"),
                                       QT_TR_NOOP("failed to close answer auto forbid chat")};
    // The flag goes in by reference, so the common function changes the very field in AppConfig
    // that the next click reads.
    applyChatBanReply(this, CKtVoCore::instance()->m_appConfig.answerAutoForbidChat,
                      m_answerAutoForbidSwitch, request, response, texts);
}

void CSettingWidget::onEnableORXAnswerAutoForbidChatRequestFinished(
    const KtVoCore::Request& request, const KtVoCore::Response& response) {
    static const ChatBanTexts texts = {
        "CSettingWidget::onEnableORXAnswerAutoForbidChatRequestFinished",
        QT_TR_NOOP("Open ORX answer auto forbid chat success."),
        QT_TR_NOOP("Close ORX answer auto forbid chat success"),
        QT_TR_NOOP("failed to open ORX answer auto forbid chat"),
        QT_TR_NOOP("failed to close ORX answer auto forbid chat")};
    // Flag, switch and texts must belong to the same ban, since the common function cannot tell
    // the two apart.
    applyChatBanReply(this, CKtVoCore::instance()->m_appConfig.orxAnswerAutoForbidChat,
                      m_orxAnswerAutoForbidSwitch, request, response, texts);
}
