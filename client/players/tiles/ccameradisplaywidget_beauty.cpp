// The lecturer tile's mirror and beauty buttons: the own picture flipped and
// the choice stored as a teacher property; the beauty panel when the
// computer's OpenGL is new enough, a warning and beauty off otherwise.
#include "aulinbasewindow.h"
#include "ccameradisplaywidget.h"
#include "ccameradisplaywidget_p.h"

#include "api/ktnetworkrequest.h"
#include "cfacebeauty.h"
#include "cktagoracontrol.h"
#include "ktmessagebox.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QJsonValue>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>

namespace {

using CameraTile::core;

// Lives in the user's own INI file, whose path comes from the core.
const char* const kBeautyKey = "user_data/isBeautyOpen";

// Each call makes a new box, and one click on the beauty button can raise two: one for OpenGL, one
// for the Windows version.
void showWarning(QWidget* parent, const QString& text) {
    auto* box = new CKtMessageBox(parent, true, 0);
    box->setContent(text);
    box->setLeftButtonText(QStringLiteral("知道了"));
    box->setRightButtonText(QStringLiteral("继续上课"));
    QObject::connect(box, &KtBaseMsgBox::sigBtRightClicked, box, &QWidget::close);
    box->showMsgBox();
}

// Only Windows 7 and 8 proper; 8.1 and later are not warned about.
bool isWindows7Or8() {
#ifdef Q_OS_WIN
    return QSysInfo::windowsVersion() == QSysInfo::WV_WINDOWS7 ||
           QSysInfo::windowsVersion() == QSysInfo::WV_WINDOWS8;
#else
    // Elsewhere the system version is not looked at, so the second warning does not appear.
    return false;
#endif
}

}  // namespace

void CCameraDisplayWidget::onBtMirrorClicked() {
    if (!m_btMirror) return;
    // The checked state is already the new one when the click arrives, so it is the user's choice
    // and not the state before it.
    const bool on = m_btMirror->isChecked();
    m_btMirror->setText(QString(QChar(ushort(on ? 0xE72D : 0xE72C))));
    CTrackReporter::instance()->track(on ? QStringLiteral("classroom_open_video_mirror")
                                         : QStringLiteral("classroom_close_video_mirror"),
                                      QStringLiteral("0090"));
    // The local setting and the video control change before the request is made, so the picture
    // does not wait for the server. Without a network object only the storing is skipped.
    core()->m_appConfig.videoMirrorEnabled = on;
    CKtAgoraControl::instance()->setVideoMirror(on);
    // The reply slot is named by text, so its signature must match the handler's declaration; a
    // mismatch shows up at run time and not when compiling.
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        api->setCommonTeacherProperties(
            QStringLiteral("defaultMirrorEnabled"), QJsonValue(on ? 1 : 0), this,
            SLOT(onEnableMirrorRequestFinished(const KtVoCore::Request&,
                                               const KtVoCore::Response&)));
}

// Only the server's default failed; the picture stays mirrored as chosen.
void CCameraDisplayWidget::onEnableMirrorRequestFinished(const KtVoCore::Request& request,
                                                         const KtVoCore::Response& response) {
    // Code 0 is success. Any other code is only logged, with the access token removed from the
    // URL.
    if (response.code() == 0) return;
    qDebug() << "CCameraDisplayWidget::onEnableMirrorRequestFinished"
             << KtVoCore::redactAccessToken(request.url()) << "error : " << KtVoCore::logExcerpt(response.message());
}

// The OpenGL version decides between panel and warning. The Windows check and the tracking event
// follow in both cases.
void CCameraDisplayWidget::onBtBeautyClicked() {
    const QString version = VoClientGlobal::openGLVersion();
    qDebug() << "==openglVersion :" << version;
    QWidget* window = qobject_cast<QWidget*>(core()->mainWindow());

    // A text comparison on purpose: "3.2.0" itself does not pass, "3.3.0 Mesa" does.
    if (version > QLatin1String("3.2.0")) {
        // Built on the first click and reused by later ones until onHideBeautyPanel lets go of it.
        if (!m_beautyPanel) {
            auto* panel = new CfaceBeauty(parentWidget());
            m_beautyPanel = panel;
            const UIMessage& ui = core()->m_uiMessage;
            // Placed 12 pixels right of the board and below the tile: with boardRight 1000, a tile
            // 150 high, contentTop3 60 and margin 8 it goes to (1012, 218).
            panel->move(ui.boardRight + 12, height() + ui.contentTop3 + ui.margin);
            if (auto* classroom = qobject_cast<CAulinBaseWindow*>(window))
                connect(classroom, &CAulinBaseWindow::sigHideBeautyPanel, this,
                        &CCameraDisplayWidget::onHideBeautyPanel);
        }
        m_beautyPanel->show();
        m_beautyPanel->activateWindow();
    } else {
        showWarning(window, QStringLiteral("您电脑openGL版本过低, 暂不支持此美颜功能"));
        core()->m_appConfig.beautyEnabled = false;
        QSettings settings(core()->getUserInfoFilePath(), QSettings::IniFormat);
        // Only an existing entry is turned off; a file without the key is left without it.
        if (settings.contains(QLatin1String(kBeautyKey)))
            settings.setValue(QLatin1String(kBeautyKey), false);
        CKtAgoraControl::instance()->onHandleTransForm();
    }

    if (isWindows7Or8()) {
        qDebug() << "==device_win7_win8";
        showWarning(window, QStringLiteral("您电脑系统版本过低，美颜功能可能会受影响"));
    }
    CTrackReporter::instance()->trackWithParams(QStringLiteral("zbj_tea_my"),
                                                {{QStringLiteral("opengl"), version}},
                                                QStringLiteral("0090"));
}

void CCameraDisplayWidget::onHideBeautyPanel() {
    if (!m_beautyPanel) return;
    QWidget* panel = m_beautyPanel;
    // Cleared before closing, so a repeated hide signal returns at the check above and the next
    // beauty click builds a new panel.
    m_beautyPanel.clear();
    panel->close();
}
