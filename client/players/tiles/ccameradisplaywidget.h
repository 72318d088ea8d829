#pragma once

#include "aivideoinstruction.h"
#include "net/request.h"
#include "net/response.h"
#include "records/ktuserinfo.h"
#include "tablemiccontroller.h"
#include "tipswidget.h"

#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;
class CCameraHoverPraiseArrowWidget;
class CCameraHoverToolArrowWidget;
class CElidedLabel;
class CImageWidget;
class CKtVoPlayer;
class CLabelHead;
class CPriseBtn;

// The video tile of one classroom user: the last frame (or a placeholder),
// the name, the microphone button over a ten-bar level and, by kind of tile
// and own role, praise, camera, mirror and beauty buttons, the raised-hand
// mark and the device-fault marks. Its buttons send the microphone and camera
// requests and update the media bridge's subscriptions. Main thread only.
class CCameraDisplayWidget : public QWidget {
    Q_OBJECT

public:
    // isStudentTile: 1 student, 0 lecturer; positionKind: 0 stage row, 1 wall.
    // mainWindow may be null (recorded-lesson room).
    CCameraDisplayWidget(int isStudentTile, int positionKind, const KtUserInfo& user,
                         QWidget* mainWindow, QWidget* parent = nullptr);
    ~CCameraDisplayWidget() override;

    void lessonStateChange(bool bInit);
    void refreshUserInfo();
    void setDeviceMuted(int type, bool muted);
    void setDeviceState(const DeviceState& state);
    void renderVideoFrame(const QString& userId, const QImage& frame);
    void setAudioVolume(int volume);
    void updateRaiseHandIcon();
    void updateBackgroundStyle();
    void setStudentBackground(const QString& color, bool dark);
    void setTileSize(int w, int h);
    void applyPositionSize();
    void updateWindowMode();
    void setInDrillRoom(bool in);
    void setLocalVideoEnabled(bool on);
    bool isLocalVideoOn() const;
    void turnOnMic();
    void setAutoScreenshotTaken(bool taken) { m_autoScreenshotTaken = taken; }
    void setFirstImageNoticeOff(bool off) { m_firstImageNoticeOff = off; }
    // Puts the tile back where the last press found it.
    void restorePosition();

    // The AI-lesson video: the server's play, sync and switch instructions
    // (URL and progress in the record), a stop by hand, and the window's
    // show, mute and may-play-again switches.
    void handleAiVideoPlay(const AiVideoInstruction& info);
    void syncAiVideo(const AiVideoInstruction& info);
    void switchAiVideo(const AiVideoInstruction& info);
    void stopAiVideo();
    void showOrHidePlayer(bool show);
    void setAiVideoMute(bool mute);
    void setAiVideoStopped(bool stopped) { m_aiVideoStopped = stopped; }
    bool isAiVideoStopped() const { return m_aiVideoStopped; }
    CKtVoPlayer* aiPlayer() const { return m_aiPlayer; }

    // No longer waiting for a first frame.
    bool isFirstImageShown() const { return !m_waitingFirstFrame; }
    bool isAutoScreenshotTaken() const { return m_autoScreenshotTaken; }
    int positionKind() const { return m_positionKind; }
    // The owner's move between the row (0) and the wall (1); the caller
    // applies the size and window mode of the new place.
    void setPositionKind(int kind) { m_positionKind = kind; }
    QString userId() const { return m_userInfo.userId; }
    QString userName() const { return m_userInfo.name; }
    const KtUserInfo& userInfo() const { return m_userInfo; }
    // The shown record, for the window's own updates (online, praise, hand).
    KtUserInfo& userInfo() { return m_userInfo; }
    bool isStudentTile() const { return m_isStudentTile == 1; }
    bool isInDrillRoom() const { return m_inDrillRoom; }
    bool isToolWindowMode() const { return m_toolWindowMode; }
    // The level last shown, 0 to 10.
    int volumeLevel() const { return m_volumeLevel; }
    bool isPressed() const { return m_pressed; }
    bool isDragging() const { return m_dragging; }
    // 0 none, 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right.
    int resizeEdge() const { return m_resizeEdge; }
    QWidget* beautyPanel() const { return m_beautyPanel; }

    // Children, for the owner's placement and for tests; any may be null.
    CImageWidget* frameView() const { return m_frameView; }
    QPushButton* micButton() const { return m_btMic; }
    QPushButton* cameraButton() const { return m_btCamera; }
    QPushButton* mirrorButton() const { return m_btMirror; }
    QPushButton* beautyButton() const { return m_btBeauty; }
    CPriseBtn* praiseButton() const { return m_btPraise; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QWidget* raiseHandFrame() const { return m_raiseHandFrame; }
    QLabel* audioAlarm() const { return m_audioAlarm; }
    QLabel* videoAlarm() const { return m_videoAlarm; }
    CTipsWidget* alarmTip() const { return m_alarmTip; }
    CCameraHoverToolArrowWidget* hoverTool() const { return m_hoverTool; }
    CCameraHoverPraiseArrowWidget* praisePopup() const { return m_praisePopup; }
    QList<QLabel*> volumeBars() const { return m_volumeBars; }
    QLabel* placeholder() const;
    QLabel* drillRoomImage() const;

signals:
    void sigMoveToListEnd(QString userId);
    void sigLayoutTopStudentCamera();
    void sigMicStateChange();
    void sigUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos,
                       QString type = QString());
    void sigOpenUserMic(QString userId);
    void sigStartOrStopAiRecord(bool bStart);
    void sigFirstImageDisplay(VoClientGlobal::StepUpType type, QString uid);

public slots:
    void onBtStepDownClicked();
    void onBtPraiseClicked();
    void onHoverToolPraiseClicked();
    void onHoverToolRedPacketClicked();
    void onBtMicClicked();
    void onBtCameraClicked();
    void onBtMirrorClicked();
    void onBtBeautyClicked();
    void onEnableMirrorRequestFinished(const KtVoCore::Request& request,
                                       const KtVoCore::Response& response);
    // The classroom window's sigHideBeautyPanel: the panel goes, the next
    // click makes a new one.
    void onHideBeautyPanel();
    void onPraiseIconAnimation();
    // The first-image notice, two seconds after the first frame.
    void onFirstImageNotice();
    // The held-back progress request after repeated player errors.
    void onAiProgressRetry();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createChildren();
    void placeStudentPlaceholder();
    void applyWindowMode();
    void scheduleFirstImageNotice();
    void updateMicButton();
    void updateCameraButton();
    void updateNameLabel();
    void setPraiseEnabled(bool online);
    void setVolumeBarsVisible(bool visible);
    void setMicOn(bool on);
    void setCameraOn(bool on);
    bool aiVideoPlaying() const;
    void setToolWindow(bool tool);
    void updateResizeEdge(const QPoint& localPos);
    void resizeByDrag(const QPoint& globalPos);
    int clampWallWidth(int width) const;
    void placeOnWall(bool justPlaced);
    void dropTile();
    void arrive();
    bool mouseMovesBlocked() const;
    bool mayMoveUsers() const;
    void showHoverTool();
    void onPraiseChosen(const QString& gift);
    void setUpAiPlayer();
    void releaseAiPlayer();
    void onAiPlayerError(const QString& error);
    void askAiProgress();
    bool isRobotStudent() const { return m_isStudentTile == 1 && m_userInfo.robot; }

    int m_positionKind = 0;
    KtUserInfo m_userInfo;
    bool m_pressed = false;
    bool m_dragging = false;
    bool m_toolWindowMode = false;
    bool m_waitingFirstFrame = false;
    bool m_autoScreenshotTaken = false;
    bool m_firstImageNoticeOff = false;
    bool m_aiVideoStopped = false;
    bool m_inDrillRoom = false;
    int m_isStudentTile = 0;
    DeviceState m_deviceState;
    int m_resizeEdge = 0;
    QPoint m_pressGlobalPos;
    QPoint m_lastGlobalPos;
    QWidget* m_background = nullptr;
    CLabelHead* m_placeholder = nullptr;
    QLabel* m_avatarRing = nullptr;
    QLabel* m_avatarMask = nullptr;
    QLabel* m_logoLabel = nullptr;
    CImageWidget* m_frameView = nullptr;
    QWidget* m_bottomShade = nullptr;
    QPushButton* m_btMic = nullptr;
    QPushButton* m_btCamera = nullptr;
    QPushButton* m_btMirror = nullptr;
    QPushButton* m_btBeauty = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    CPriseBtn* m_btPraise = nullptr;
    QWidget* m_volumeFrame = nullptr;
    QLabel* m_audioAlarm = nullptr;
    QLabel* m_videoAlarm = nullptr;
    QPointer<CTipsWidget> m_alarmTip;
    QLabel* m_raiseHandIcon = nullptr;
    QWidget* m_raiseHandFrame = nullptr;
    CCameraHoverToolArrowWidget* m_hoverTool = nullptr;
    CCameraHoverPraiseArrowWidget* m_praisePopup = nullptr;
    QPoint m_pressOffset{-1, -1};
    QPoint m_pressTopLeft;
    QPoint m_posInParent;
    QRect m_pressGeometry;
    QPointer<QWidget> m_mainWindow;
    QList<QLabel*> m_volumeBars;
    QPointer<QWidget> m_beautyPanel;
    CKtVoPlayer* m_aiPlayer = nullptr;
    QString m_backgroundColor;
    QString m_studentBackgroundImage;
    int m_volumeLevel = 0;
    // Player errors ask the server for the progress at most once in 10 s; a
    // later one waits on the timer.
    QElapsedTimer m_aiProgressAsked;
    // The URL last handed to the player, for the switch and stop logs.
    QString m_aiVideoUrl;
    QTimer* m_aiProgressRetry = nullptr;
};
