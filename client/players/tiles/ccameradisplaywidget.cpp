/*
 * Draws one participant's video tile with its controls and turns clicks into signalling, device
 * and subscription calls. The tile is either a student's or the right panel's, which shows the
 * teacher or the tutor according to the lesson state. m_userInfo says whose tile it is, and frames
 * for any other id are dropped. A checked microphone or camera button means off, and the glyph,
 * volume bars and frame view are derived from that. Which child widgets exist depends on the tile
 * and the viewer's role, so handlers test their pointers.
 */
#include "ccameradisplaywidget.h"
#include "ccameradisplaywidget_p.h"

#include <QDebug>
#include "api/ktnetworkrequest.h"
#include "ccamerahoverpraisearrowwidget.h"
#include "ccamerahovertoolarrowwidget.h"
#include "cimagewidget.h"
#include "cktagoracontrol.h"
#include "cktvoplayer.h"
#include "core/csocketcontrol.h"
#include "cprisebtn.h"
#include "elidedlabel.h"
#include "labelhead.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "trackreporter.h"
#include "videopkgate.h"
#include "voclientglobal.h"

#include <QEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

namespace {

const char* const kButtonStyle =
    "QPushButton{background:transparent;border-style:solid;border-width:0px;"
    "color:rgba(255, 255, 255, 0.8);}";
const char* const kBarOff = "QLabel{background-color:rgba(255,255,255,0.2);}";
const char* const kBarOn = "QLabel{background-color:#44D27D;}";
// The drill room picture is found again by this object name; no member points to it.
const char* const kDrillRoomImage = "drill_room_tip_image";
const int kFirstImageNoticeMs = 2000;

// These code points lie in Unicode's private use area, so they show as icons only in the icon font
// that makeButton sets.
const ushort kGlyphMicOff = 0xE657;
const ushort kGlyphMicOn = 0xE651;
const ushort kGlyphCameraOn = 0xE660;
const ushort kGlyphCameraOff = 0xE663;
const ushort kGlyphMirrorOn = 0xE72D;
const ushort kGlyphMirrorOff = 0xE72C;
const ushort kGlyphBeauty = 0xE72E;
const ushort kGlyphAlarm = 0xE6C5;

QString glyph(ushort code) {
    return QString(QChar(code));
}

// The button takes no keyboard focus, so clicking it leaves the focus where it was. With checkable
// set, Qt flips the checked state before clicked is emitted.
QPushButton* makeButton(QWidget* parent, const QRect& geometry, ushort code, bool checkable) {
    auto* b = new QPushButton(parent);
    b->setGeometry(geometry);
    b->setStyleSheet(QLatin1String(kButtonStyle));
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setCheckable(checkable);
    b->setFont(VoClientGlobal::iconFont(14));
    b->setText(glyph(code));
    return b;
}

using CameraTile::core;
using CameraTile::track;

}  // namespace

CCameraDisplayWidget::CCameraDisplayWidget(int isStudentTile, int positionKind,
                                           const KtUserInfo& user, QWidget* mainWindow,
                                           QWidget* parent)
    : QWidget(parent),
      m_positionKind(positionKind),
      m_userInfo(user),
      m_waitingFirstFrame(isStudentTile == 1),
      m_isStudentTile(isStudentTile),
      m_mainWindow(mainWindow) {
    // The first-image notice crosses queued connections of the window.
    qRegisterMetaType<VoClientGlobal::StepUpType>("VoClientGlobal::StepUpType");
    // The size has to be final before createChildren, which positions the children from width()
    // and height().
    const UIMessage& ui = core()->m_uiMessage;
    if (m_isStudentTile == 1) {
        if (m_positionKind == 1)
            QWidget::resize(ui.smallPanelWidth, ui.smallPanelHeight);
        else
            QWidget::resize(ui.tileWidth, ui.tileHeight);
    } else {
        setFixedSize(ui.rightPanelWidth, ui.rightPanelTileHeight);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    if (m_positionKind == 1 && core()->isUseCefSelfRendering()) applyWindowMode();
    setAttribute(Qt::WA_TranslucentBackground);

    createChildren();

    // Buttons that createChildren left out for this viewer or tile kind are skipped.
    if (m_btMic)
        connect(m_btMic, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtMicClicked);
    if (m_btCamera)
        connect(m_btCamera, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtCameraClicked);
    if (m_btMirror)
        connect(m_btMirror, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtMirrorClicked);
    if (m_btBeauty)
        connect(m_btBeauty, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtBeautyClicked);
    if (m_btPraise)
        connect(m_btPraise, &QPushButton::clicked, this, &CCameraDisplayWidget::onBtPraiseClicked);
    if (m_hoverTool) {
        connect(m_hoverTool, &CCameraHoverToolArrowWidget::sigStepDown, this,
                &CCameraDisplayWidget::onBtStepDownClicked);
        connect(m_hoverTool, &CCameraHoverToolArrowWidget::sigPraise, this,
                &CCameraDisplayWidget::onHoverToolPraiseClicked);
        connect(m_hoverTool, &CCameraHoverToolArrowWidget::sigRedPacket, this,
                &CCameraDisplayWidget::onHoverToolRedPacketClicked);
    }

    if (m_praisePopup)
        connect(m_praisePopup, &CCameraHoverPraiseArrowWidget::sigPraise, this,
                &CCameraDisplayWidget::onPraiseChosen);

    if (core()->isSelfStudent()) {
        if (m_btMic) m_btMic->setEnabled(false);
        if (m_btPraise) m_btPraise->setEnabled(false);
    }

    updateBackgroundStyle();
    // On a student tile this sets the buttons by class holder, replacing the choice made just
    // above; on the right panel it also picks the user to show.
    if (!core()->isRECRoom()) lessonStateChange(false);
    // Needed although lessonStateChange can do it too: that call is skipped in a REC room and
    // returns early for a student tile.
    updateMicButton();
    // Comes last so that its rule, class holder and user online, decides the praise button.
    setPraiseEnabled(m_userInfo.online);
}

CCameraDisplayWidget::~CCameraDisplayWidget() {
    // The AI player is released while the tile's other members still exist.
    releaseAiPlayer();
    if (m_alarmTip) delete m_alarmTip.data();
}

// Siblings created later are stacked above earlier ones, so the order here is also the drawing
// order: background, frame view, shade, then the controls. Moving a block can hide a control
// behind the video.
void CCameraDisplayWidget::createChildren() {
    const int W = width();
    const int H = height();
    const bool student = m_isStudentTile == 1;
    const bool staffViewer = core()->isSelfTeacher() || core()->isSelfTutor();

    m_background = new QWidget(this);
    m_background->setGeometry(0, 0, W, H);

    // A child of the background, so the frame view covers it whenever video is shown and uncovers
    // it when hidden.
    m_placeholder = new CLabelHead(m_background);
    if (student) {
        placeStudentPlaceholder();
    } else {
        // A centred square of 240: in a 400 by 300 tile it starts at (80, 30).
        m_placeholder->setGeometry(W / 2 - 120, H / 2 - 120, 240, 240);
    }

    m_frameView = new CImageWidget(this);
    m_frameView->resize(W, H);
    if (!m_userInfo.onVideo) m_frameView->hide();
    setUpAiPlayer();

    m_bottomShade = new QWidget(this);
    m_bottomShade->setGeometry(0, H - 35, W, 35);
    m_bottomShade->setStyleSheet(QStringLiteral(
        "QWidget{background:transparent;border-style:solid;border-width:0px;border-radius:4px;"
        "background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(0,0,0,0),"
        "stop:1 rgba(0,0,0,0.2));background-repeat:no-repeat;}"));
    // The shade only darkens the lower edge; mouse events pass through it to what lies beneath.
    m_bottomShade->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_btMic = makeButton(this, QRect(6, H - 27, 22, 22), kGlyphMicOn, true);
    // Checked stands for muted, hence the negation.
    m_btMic->setChecked(!m_userInfo.onMic);

    if (staffViewer) {
        m_raiseHandFrame = new QWidget(this);
        // 36 wide at W - 41 leaves a margin of 5 on the right.
        m_raiseHandFrame->setGeometry(W - 41, 5, 36, 36);
        m_raiseHandFrame->setStyleSheet(
            QStringLiteral("QWidget{border-style:solid;border-width:0px;border-radius:18px;"
                           "background-color:rgba(0,0,0,0.5);background-repeat:no-repeat;}"));
        m_raiseHandFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_raiseHandIcon = new QLabel(m_raiseHandFrame);
        m_raiseHandIcon->setGeometry(5, 5, 26, 26);
        m_raiseHandFrame->setVisible(m_userInfo.handsUp);
    }

    m_nameLabel = new CElidedLabel(this);
    // Space kept free at the right of the name: 75 for the camera, mirror and beauty buttons, 40
    // on a student tile, otherwise 5. With W = 320 and staff viewing the right panel, the name is
    // 320 - 33 - 75 = 212 wide.
    const int right = (!student && staffViewer) ? 75 : student ? 40 : 5;
    m_nameLabel->setGeometry(33, H - 25, W - 33 - right, 20);
    m_nameLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-style:solid;border-width:0px;"
                       "font-size:%1px;font-weight:500;color:rgba(255, 255, 255, 1);}")
            .arg(student ? 11 : 14));

    if (!student && staffViewer) {
        m_btCamera = makeButton(this, QRect(W - 27, H - 27, 22, 22), kGlyphCameraOn, true);
        m_btCamera->setChecked(!m_userInfo.onVideo);
        const bool mirrored = core()->m_appConfig.videoMirrorEnabled;
        m_btMirror = makeButton(this, QRect(W - 51, H - 27, 22, 22),
                                mirrored ? kGlyphMirrorOn : kGlyphMirrorOff, true);
        // For the mirror button checked means on, the reverse of the microphone and camera
        // buttons.
        m_btMirror->setChecked(mirrored);
        if (core()->m_appConfig.serverConfig.openBeautyWin && !core()->isSelfStudent())
            m_btBeauty = makeButton(this, QRect(W - 75, H - 27, 22, 22), kGlyphBeauty, false);
    }

    if (student) {
        m_btPraise = new CPriseBtn(this, m_userInfo.thumbUp);
        m_btPraise->setGeometry(W - 49, H - 23, 49, 15);
    }

    // Both predicates hold only on a teacher client without an own role.
    if (core()->isSelfTeacher() && core()->isSelfTutor()) {
        auto makeAlarm = [this](const QRect& geometry) {
            auto* l = new QLabel(this);
            l->setGeometry(geometry);
            l->setStyleSheet(QStringLiteral("background:transparent;color:#ff0000;"));
            l->setFont(VoClientGlobal::iconFont(18));
            l->setText(glyph(kGlyphAlarm));
            l->hide();
            // The labels have no hover handling of their own; eventFilter shows and removes their
            // tip.
            l->installEventFilter(this);
            return l;
        };
        // Lies over the microphone button's corner, so setDeviceState shows one or the other.
        m_audioAlarm = makeAlarm(QRect(6, H - 25, 20, 20));
        m_videoAlarm = makeAlarm(QRect(W - 25, 5, 20, 20));
    }

    if (student) {
        m_praisePopup = new CCameraHoverPraiseArrowWidget(this);
        m_praisePopup->hide();
    }

    m_volumeFrame = new QWidget(this);
    m_volumeFrame->setGeometry(11, H - 70, 10, 42);
    m_volumeFrame->setStyleSheet(QStringLiteral("QWidget{border-style:solid;border-radius:2px;}"));
    VoClientGlobal::setWidgetOpacity(m_volumeFrame, 0.2f);
    // The bars are children of the tile, not of the frame, so the opacity given to the frame is
    // not set on them. Bar 0 is the top one at H - 68 and bar 9 the lowest at H - 32.
    for (int i = 0; i < 10; ++i) {
        auto* bar = new QLabel(this);
        bar->setGeometry(13, H - 68 + 4 * i, 6, 2);
        bar->setStyleSheet(QLatin1String(kBarOff));
        m_volumeBars << bar;
    }

    if (student) {
        m_hoverTool = new CCameraHoverToolArrowWidget(this);
        m_hoverTool->hide();
    }

    if (!student) {
        m_logoLabel = new QLabel(this);
        m_logoLabel->setGeometry(W - 104, 10, 94, 22);
        m_logoLabel->setStyleSheet(
            core()->isRECRoom()
                ? QStringLiteral("QLabel{border-image:url(:res/images/kelmarlogo.png);}")
                : QStringLiteral("QLabel{border-image:url(:res/images/vologo.png);}"));
    }

    if (student) {
        // Without tracking, move events arrive only while a button is pressed. The frame view
        // covers the tile and therefore needs the setting too.
        setMouseTracking(true);
        m_frameView->setMouseTracking(true);
    }
    // A tile made at its final size gets no size change to name its user.
    updateNameLabel();
}

// The square of a student tile's placeholder; a robot's avatar sits in a
// ring under a half-dark mask.
void CCameraDisplayWidget::placeStudentPlaceholder() {
    // The side is 40 percent of the width: a 160 by 90 tile gives S = 64 at (48, 13).
    const int W = width();
    const int H = height();
    const int S = W * 40 / 100;
    const int x = W / 2 - S / 2;
    const int y = H / 2 - S / 2;
    m_placeholder->setGeometry(x, y, S, S);
    if (!m_userInfo.robot) return;
    // Made once and reused, because setTileSize calls this method again for each new size.
    if (!m_avatarRing) m_avatarRing = new QLabel(this);
    if (!m_avatarMask) m_avatarMask = new QLabel(this);
    // Above the placeholder, below the frame view.
    m_avatarRing->stackUnder(m_frameView ? static_cast<QWidget*>(m_frameView) : m_avatarMask);
    // During createChildren the frame view is made after these two and so lands above them. On
    // later calls the ring is put directly under the frame view first and the mask then slips in
    // between, which leaves the mask over the ring. Swapping the two calls would reverse that.
    m_avatarMask->stackUnder(m_frameView ? static_cast<QWidget*>(m_frameView) : m_avatarMask);
    // One pixel larger on each side, with half the side as radius, so it shows as a thin circle: S
    // = 64 gives a ring of 66 with radius 33.
    m_avatarRing->setGeometry(x - 1, y - 1, S + 2, S + 2);
    m_avatarRing->setStyleSheet(
        QStringLiteral(
            "QLabel{border-width:0px;border-radius:%1px;background-color:rgba(255,255,255,0.2);}")
            .arg((S + 2) / 2));
    m_avatarMask->setGeometry(x, y, S, S);
    m_avatarMask->setStyleSheet(
        QStringLiteral(
            "QLabel{border-width:0px;border-radius:%1px;background-color:rgba(0,0,0,0.5);}")
            .arg(S / 2));
    m_placeholder->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    if (CKtNetworkRequest* api = CKtNetworkRequest::instance())
        api->getHeadPicture(m_userInfo.avatar, m_placeholder);
}

QLabel* CCameraDisplayWidget::placeholder() const {
    return m_placeholder;
}

// Null means that no drill room picture is up.
QLabel* CCameraDisplayWidget::drillRoomImage() const {
    return m_background ? m_background->findChild<QLabel*>(QLatin1String(kDrillRoomImage))
                        : nullptr;
}

void CCameraDisplayWidget::applyWindowMode() {
    setToolWindow(m_positionKind == 1 && core()->isUseCefSelfRendering());
}

// Changing the flags hides the tile; the caller shows it again when it should.
void CCameraDisplayWidget::setToolWindow(bool tool) {
    // An unchanged mode returns here, so a visible tile is not hidden for nothing.
    if (tool == m_toolWindowMode) return;
    // Without Qt::Tool the flags name no window type, which makes the tile an ordinary child of
    // its parent again.
    setWindowFlags(tool ? (Qt::Tool | Qt::FramelessWindowHint) : Qt::FramelessWindowHint);
    m_toolWindowMode = tool;
}

void CCameraDisplayWidget::updateWindowMode() {
    applyWindowMode();
    updateBackgroundStyle();
}

void CCameraDisplayWidget::updateBackgroundStyle() {
    const AppTheme& theme = core()->m_appConfig.appTheme;
    if (m_background) {
        // A colour given to setStudentBackground wins over the theme; an empty one falls back to
        // color2.
        m_background->setStyleSheet(
            QStringLiteral("QWidget{border-style:solid;border-radius:4px;background-color:%1;}")
                .arg(m_backgroundColor.isEmpty() ? theme.color2 : m_backgroundColor));
    }
    if (m_raiseHandIcon) {
        m_raiseHandIcon->setStyleSheet(
            QStringLiteral("QLabel{background:transparent;border-image:url(%1);}")
                .arg(theme.raiseHandUpIcon));
    }
    // A robot student's placeholder carries an avatar, which a theme picture must not replace.
    if (isRobotStudent() || !m_placeholder) return;
    QString picture;
    if (m_isStudentTile == 1)
        picture = m_studentBackgroundImage.isEmpty() ? theme.studentBackgroundImg
                                                     : m_studentBackgroundImage;
    else
        picture = theme.teacherBackgroundImg;
    m_placeholder->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(%1);}").arg(picture));
}

void CCameraDisplayWidget::setStudentBackground(const QString& color, bool dark) {
    m_backgroundColor = color;
    m_studentBackgroundImage = dark ? QStringLiteral(":res/images/background/bg_student_dark.png")
                                    : QStringLiteral(":res/images/background/bg_student_light.png");
    updateBackgroundStyle();
}

// Works from m_userInfo as it stands, so the record has to be updated first. Microphone and camera
// state are not touched.
void CCameraDisplayWidget::refreshUserInfo() {
    updateNameLabel();
    if (m_btPraise) m_btPraise->setPriseCnt(m_userInfo.thumbUp);
    setPraiseEnabled(m_userInfo.online);
}

void CCameraDisplayWidget::updateRaiseHandIcon() {
    if (!m_raiseHandFrame) return;
    m_raiseHandFrame->setVisible(m_userInfo.handsUp);
}

// Applies the lesson's progress and stage to the tile. For a student tile only the button
// permissions change. For the right panel it replaces m_userInfo, blanks the picture and then
// shows, hides or resizes the controls for the viewer's role.
void CCameraDisplayWidget::lessonStateChange(bool bInit) {
    CourseInfo& course = core()->m_courseInfo;
    qDebug() << "CCameraDisplayWidget::lessonStateChange- bInit:" << bInit
             << " roleType:" << m_isStudentTile << " progress:" << course.progress
             << " realmStage:" << course.realmStage;

    const bool teacher = core()->isSelfTeacher();
    const bool tutor = core()->isSelfTutor();
    const bool inLesson = course.progress == QLatin1String("IN_LESSON");
    const bool notStarted = course.realmStage == QLatin1String("LESSON_NOT_START");

    if (m_isStudentTile == 1) {
        const bool holder = core()->isSelfClassHolder();
        if (m_btMic) m_btMic->setEnabled(holder);
        if (m_btPraise) m_btPraise->setEnabled(holder);
        return;
    }

    KtUserInfo shown;
    // A teacher client shows the teacher at any time. Others see the tutor until progress is
    // IN_LESSON, and again once it has moved on.
    if (teacher || inLesson) {
        shown = course.teacher;
        shown.robot = false;
    } else {
        shown = course.tutor;
    }
    m_userInfo = shown;

    // Must follow the assignment above, since renderVideoFrame accepts only the id in m_userInfo.
    // The blank picture replaces the last frame of the user shown before.
    renderVideoFrame(m_userInfo.userId,
                     QImage(QStringLiteral(":res/images/background/camera_null.png")));
    // No frame matches until the next state change names the user again.
    if (bInit) m_userInfo.userId.clear();

    // Two cases hide the tile's content while the stage is LESSON_NOT_START: a tutor when progress
    // is already IN_LESSON, and a student at any progress.
    bool bShow = true;
    if (tutor && inLesson && notStarted) bShow = false;
    if (core()->isSelfStudent() && notStarted) bShow = false;

    // For anyone but a teacher, a drill room makes video and microphone count as off, whatever the
    // user record says.
    const bool drillBlocked = m_inDrillRoom && !teacher;
    const bool bDrillRoomVideo = !drillBlocked;
    const bool bDrillRoomMic = !drillBlocked;
    qDebug() << "CCameraDisplayWidget::lessonStateChange::show- bShow:" << bShow
             << " bDrillRoomVideo:" << bDrillRoomVideo << " bDrillRoomMic:" << bDrillRoomMic
             << " onVideo:" << m_userInfo.onVideo << " onMic:" << m_userInfo.onMic;

    const int H = height();
    const int W = width();
    if (bShow) {
        const bool video = m_userInfo.onVideo && bDrillRoomVideo;
        if (m_frameView) m_frameView->setVisible(video);
        if (m_btCamera) m_btCamera->setText(glyph(video ? kGlyphCameraOn : kGlyphCameraOff));
        if (m_btMic) {
            m_btMic->show();
            // The state is set before updateMicButton, which derives the glyph and the volume bars
            // from it.
            m_btMic->setChecked(!(m_userInfo.onMic && bDrillRoomMic));
        }
        updateMicButton();
        if (m_btCamera) m_btCamera->show();
        if (m_btMirror) m_btMirror->show();
        if (m_nameLabel) m_nameLabel->show();
        if (tutor) {
            if (m_nameLabel) {
                const int left = m_nameLabel->x();
                // During the lesson a tutor loses the camera and mirror buttons and the name takes
                // over their space. With W = 320 and left = 33 the name is 282 wide then, and 242
                // otherwise.
                if (inLesson) {
                    if (m_btCamera) m_btCamera->hide();
                    if (m_btMirror) m_btMirror->hide();
                    if (m_btCamera) m_nameLabel->setGeometry(left, H - 25, W - left - 5, 20);
                } else {
                    m_nameLabel->setGeometry(left, H - 25, W - left - 45, 20);
                }
            }
            if (m_btMic) m_btMic->setEnabled(!inLesson);
            if (m_btPraise) m_btPraise->setEnabled(!inLesson);
        }
        updateNameLabel();
    } else {
        if (m_frameView) m_frameView->hide();
        if (m_btMic) {
            m_btMic->hide();
            // Checking the hidden button makes the updateMicButton call below hide the volume bars
            // as well.
            m_btMic->setChecked(true);
        }
        updateMicButton();
        if (m_btCamera) m_btCamera->hide();
        if (m_btMirror) m_btMirror->hide();
        if (m_nameLabel) m_nameLabel->hide();
    }

    if (m_btBeauty) {
        if (teacher)
            m_btBeauty->show();
        else if (tutor)
            m_btBeauty->setVisible(core()->isSelfClassHolder());
    }
}

// True only while a player exists, the lesson is an AI lesson in progress and the server setting
// allows the player window. Live frames and volume levels are ignored for that time.
bool CCameraDisplayWidget::aiVideoPlaying() const {
    return m_aiPlayer && core()->isAiLesson() &&
           core()->m_courseInfo.progress == QLatin1String("IN_LESSON") &&
           core()->m_appConfig.serverConfig.openAiPlayerWin;
}

void CCameraDisplayWidget::renderVideoFrame(const QString& userId, const QImage& frame) {
    if (aiVideoPlaying()) return;
    // An empty id is the cleared one of an initial state change: nothing matches it.
    if (m_userInfo.userId.isEmpty() || userId != m_userInfo.userId) return;
    if (m_frameView) m_frameView->setImage(frame);
    // Only a student tile starts out waiting. A null image does not count as the first frame, so
    // the flag stays set until a real one comes.
    if (m_waitingFirstFrame && !frame.isNull()) {
        m_waitingFirstFrame = false;
        // Once per tile: the sign that its user's video reached it, and where
        // on the screen (the demo's driver clicks the tile there).
        qInfo() << "tile shows the first frame of" << m_userInfo.userId << frame.size() << "at"
                << QRect(mapToGlobal(QPoint(0, 0)), size());
        if (m_frameView) m_frameView->show();
        if (!m_firstImageNoticeOff) scheduleFirstImageNotice();
    }
}

void CCameraDisplayWidget::scheduleFirstImageNotice() {
    // Having the tile as context object cancels the call if the tile is destroyed within the two
    // seconds.
    QTimer::singleShot(kFirstImageNoticeMs, this, &CCameraDisplayWidget::onFirstImageNotice);
}

void CCameraDisplayWidget::onFirstImageNotice() {
    // The position is read when the timer fires, so a tile moved in the meantime reports its new
    // place. Kinds other than 0 and 1 emit nothing.
    if (m_positionKind == 0)
        emit sigFirstImageDisplay(VoClientGlobal::TABLE, m_userInfo.userId);
    else if (m_positionKind == 1)
        emit sigFirstImageDisplay(VoClientGlobal::WALL, m_userInfo.userId);
}

void CCameraDisplayWidget::setAudioVolume(int volume) {
    if (aiVideoPlaying()) return;
    // Maps 0 to 255 onto 0 to 10 lit bars and clamps the rest: 128 gives 5, 300 gives 10.
    const int level = qBound(0, qRound(volume * 10 / 255.0), 10);
    const int before = m_volumeLevel;
    m_volumeLevel = level;
    // Restyling a bar repolishes and repaints it (and the window composes
    // again): only the bars that change colour are touched.
    for (int i = 0; i < m_volumeBars.size(); ++i) {
        // Bars light from the bottom. Going from level 3 to 5 restyles only bars 5 and 6, as 7 to
        // 9 are lit already. This holds only while m_volumeLevel matches what is painted, so no
        // other code should restyle the bars.
        const bool on = i >= 10 - level;
        if (on != (i >= 10 - before))
            m_volumeBars.at(i)->setStyleSheet(QLatin1String(on ? kBarOn : kBarOff));
    }
}

void CCameraDisplayWidget::setVolumeBarsVisible(bool visible) {
    for (QLabel* bar : qAsConst(m_volumeBars)) bar->setVisible(visible);
    if (m_volumeFrame) m_volumeFrame->setVisible(visible);
}

// Reads the button and changes nothing but its glyph and the bars, so it can be repeated freely.
// Call it after each setChecked on the microphone button.
void CCameraDisplayWidget::updateMicButton() {
    if (!m_btMic) return;
    const bool off = m_btMic->isChecked();
    m_btMic->setText(glyph(off ? kGlyphMicOff : kGlyphMicOn));
    setVolumeBarsVisible(!off);
    if (core()->m_courseInfo.progress == QLatin1String("AFTER_LESSON") && core()->isAiLesson() &&
        core()->isSelfStudent()) {
        qDebug() << "after_lesson update mic button" << off;
    }
}

// Besides the glyph this switches the frame view; with the camera off the placeholder shows
// through.
void CCameraDisplayWidget::updateCameraButton() {
    if (!m_btCamera) return;
    const bool off = m_btCamera->isChecked();
    if (m_frameView) m_frameView->setVisible(!off);
    m_btCamera->setText(glyph(off ? kGlyphCameraOff : kGlyphCameraOn));
}

void CCameraDisplayWidget::updateNameLabel() {
    if (!m_nameLabel) return;
    // The elided label takes the point size given as its pixel size.
    QFont f = m_nameLabel->font();
    // The same sizes as in the label's style sheet.
    f.setPointSize(m_isStudentTile == 1 ? 11 : 14);
    m_nameLabel->setFont(f);
    m_nameLabel->setText(m_userInfo.name);
}

void CCameraDisplayWidget::setPraiseEnabled(bool online) {
    if (!m_btPraise) return;
    m_btPraise->setEnabled(core()->isSelfClassHolder() && online);
}

void CCameraDisplayWidget::onBtMicClicked() {
    if (!m_btMic) return;
    // The click has already flipped the button, so unchecked now means the user wants the
    // microphone on.
    const bool on = !m_btMic->isChecked();
    setMicOn(on);
    updateMicButton();
    const bool off = !on;
    if (m_isStudentTile == 1) {
        if (m_positionKind == 1)
            track(off ? "rowofm" : "rowonm");
        else
            track(off ? "rotofm" : "rotonm");
    } else {
        track(off ? "rtoffmic" : "rtonmi");
    }
}

// Sends the change to the class, then adjusts the audio subscription. A student is controlled by
// id over the socket, with MIC_V2 instead of MIC while seated in a running PK. On the right panel
// a teacher client also mutes or unmutes its own device.
void CCameraDisplayWidget::setMicOn(bool on) {
    if (m_isStudentTile == 1) {
        const IVideoPKGate* pk = IVideoPKGate::current();
        const bool pkSeat = pk->isPKInProgress() && pk->isUserInPK(m_userInfo.userId);
        CSocketControl::instance()->mediaControlStudent(
            pkSeat ? KtGlobal::MediaType::MIC_V2 : KtGlobal::MediaType::MIC, !on,
            QList<QString>{m_userInfo.userId}, -1);
        emit sigMicStateChange();
    } else {
        CSocketControl::instance()->mediaControlTeacher(KtGlobal::MediaType::MIC, !on);
        if (core()->isSelfTeacher())
            CKtAgoraControl::instance()->setDeviceMute(KtGlobal::MediaType::MIC, !on);
    }
    // Stored before the subscription call, which is given a copy of this record and must see the
    // new state.
    m_userInfo.onMic = on;
    CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::AUDIO,
                                                  QList<KtUserInfo>{m_userInfo});
}

void CCameraDisplayWidget::onBtCameraClicked() {
    if (!m_btCamera) return;
    const bool on = !m_btCamera->isChecked();
    setCameraOn(on);
    updateCameraButton();
    track(m_btCamera->isChecked() ? "rtoffv" : "rtonv");
}

void CCameraDisplayWidget::setCameraOn(bool on) {
    // A REC room switches the local capture and stops there: no socket message, no subscription,
    // no recording signal.
    if (core()->isRECRoom()) {
        CKtAgoraControl::instance()->enableLocalVideo(on);
        return;
    }
    CSocketControl::instance()->mediaControlTeacher(KtGlobal::MediaType::VIDEO, !on);
    // The copy carries the new state to the subscription. m_userInfo.onVideo itself is not changed
    // here, unlike onMic in setMicOn.
    KtUserInfo copy(m_userInfo);
    copy.onVideo = on;
    CKtAgoraControl::instance()->subscribeControl(KtGlobal::SubscribeType::VIDEO,
                                                  QList<KtUserInfo>{copy});
    if (core()->isSelfTeacher()) emit sigStartOrStopAiRecord(on);
}

// Does what a user's click would, tracking included. setChecked does not emit clicked, so the
// handler is called directly. With the microphone already on, nothing is sent.
void CCameraDisplayWidget::turnOnMic() {
    if (!m_btMic || !m_btMic->isChecked()) return;
    m_btMic->setChecked(false);
    onBtMicClicked();
}

// Takes over a state decided elsewhere: it updates the record and the widgets but sends nothing,
// because setChecked does not trigger the clicked handlers. Types other than MIC and VIDEO are
// ignored.
void CCameraDisplayWidget::setDeviceMuted(int type, bool muted) {
    // In a drill room everyone but a teacher is shown as muted, even when muted is false.
    const bool effective = (!core()->isSelfTeacher() && m_inDrillRoom) ? true : muted;
    if (type == static_cast<int>(KtGlobal::MediaType::MIC)) {
        m_userInfo.onMic = !effective;
        if (m_btMic) {
            m_btMic->setChecked(effective);
            updateMicButton();
        }
    } else if (type == static_cast<int>(KtGlobal::MediaType::VIDEO)) {
        m_userInfo.onVideo = !effective;
        if (m_btCamera) m_btCamera->setChecked(effective);
        if (m_frameView) m_frameView->setVisible(!effective);
        updateCameraButton();
    }
}

void CCameraDisplayWidget::setDeviceState(const DeviceState& state) {
    m_deviceState = state;
    // The alarm takes the microphone button's place while audio is faulty. Without alarm labels
    // the button is left alone.
    if (m_audioAlarm) {
        m_audioAlarm->setVisible(!state.audio);
        if (m_btMic) m_btMic->setVisible(state.audio);
    }
    if (m_videoAlarm) m_videoAlarm->setVisible(!state.video);
}

void CCameraDisplayWidget::setInDrillRoom(bool in) {
    // A repeated entry would otherwise add a second picture.
    if (in == m_inDrillRoom) return;
    m_inDrillRoom = in;
    if (!in) {
        if (QLabel* image = drillRoomImage()) {
            // Renamed so a re-entry before the deferred delete makes a fresh one.
            image->setObjectName(QString());
            image->deleteLater();
        }
    } else if (m_background) {
        // Parented to the background, beneath the frame view and beside the placeholder, which are
        // both hidden below so that it can be seen.
        auto* image = new QLabel(m_background);
        image->setObjectName(QLatin1String(kDrillRoomImage));
        image->setGeometry(width() / 2 - 115, height() / 2 - 97, 231, 194);
        image->setStyleSheet(
            QStringLiteral("QLabel{background:transparent;border-image:url(:res/images/grouproom/"
                           "camera_in_foreground.png);}"));
        // A child added to a parent that is already visible stays hidden until shown.
        image->show();
    }
    if (m_frameView) m_frameView->setVisible(!in);
    if (m_placeholder) m_placeholder->setVisible(!in);
    if (m_btMic) {
        m_btMic->setChecked(in);
        updateMicButton();
    }
}

void CCameraDisplayWidget::setLocalVideoEnabled(bool on) {
    CKtAgoraControl::instance()->enableLocalVideo(on);
    if (m_btCamera) {
        // Keeps the button silent while its state follows the device; the earlier blocking state
        // is put back afterwards.
        const bool blocked = m_btCamera->blockSignals(true);
        m_btCamera->setChecked(!on);
        m_btCamera->setText(glyph(on ? kGlyphCameraOn : kGlyphCameraOff));
        m_btCamera->setVisible(on);
        m_btCamera->blockSignals(blocked);
    }
    if (m_frameView) m_frameView->setVisible(on);
    if (m_btMirror) m_btMirror->setVisible(on);
    if (m_btBeauty) m_btBeauty->setVisible(on);
}

bool CCameraDisplayWidget::isLocalVideoOn() const {
    // isVisible() is also false while the tile or one of its ancestors is hidden, so the answer is
    // then false whatever the camera does.
    return m_btCamera && m_btCamera->isVisible() && !m_btCamera->isChecked();
}

void CCameraDisplayWidget::setTileSize(int w, int h) {
    // An unchanged size skips the whole relayout, including a robot's avatar request.
    if (size() == QSize(w, h)) return;
    // The right panel's size is fixed, so a plain resize could not leave its limits. The children
    // have no layout and are placed by hand below.
    if (m_isStudentTile == 1)
        QWidget::resize(w, h);
    else
        setFixedSize(w, h);
    const int W = w;
    const int H = h;
    if (m_background) m_background->setGeometry(0, 0, W, H);
    if (m_logoLabel) m_logoLabel->setGeometry(W - 104, 10, 94, 22);
    if (m_frameView) m_frameView->resize(W, H);
    if (m_bottomShade) m_bottomShade->setGeometry(0, H - 35, W, 35);
    if (m_aiPlayer) m_aiPlayer->resizePlayer(W, H);
    if (m_btMic) m_btMic->move(6, H - 25);
    if (m_isStudentTile == 1) {
        // Moves a robot's ring and mask along with the placeholder.
        if (m_placeholder) placeStudentPlaceholder();
    } else if (m_placeholder) {
        m_placeholder->setGeometry(W / 2 - 110, H / 2 - 110, 220, 220);
    }
    const int right = m_isStudentTile == 1 ? 40 : 75;
    if (m_nameLabel) m_nameLabel->setGeometry(31, H - 25, W - right - 31, 20);
    if (m_raiseHandFrame) m_raiseHandFrame->move(W - 41, 5);
    if (m_btPraise) m_btPraise->setGeometry(W - 49, H - 23, 49, 15);
    if (m_volumeFrame) m_volumeFrame->move(11, H - 70);
    for (int i = 0; i < m_volumeBars.size(); ++i) m_volumeBars.at(i)->move(13, H - 68 + 4 * i);
    updateNameLabel();
}

void CCameraDisplayWidget::applyPositionSize() {
    if (m_isStudentTile != 1) return;
    const UIMessage& ui = core()->m_uiMessage;
    // Kind 0 takes the table tile size and kind 1 the small panel size; any other kind keeps its
    // present size.
    if (m_positionKind == 0)
        setTileSize(ui.tileWidth, ui.tileHeight);
    else if (m_positionKind == 1)
        setTileSize(ui.smallPanelWidth, ui.smallPanelHeight);
}

// ---- Events -------------------------------------------------------------------

bool CCameraDisplayWidget::eventFilter(QObject* watched, QEvent* event) {
    QLabel* mark = nullptr;
    // The second test stops a null watched object from matching an alarm label that was never
    // created.
    if (watched == m_audioAlarm && m_audioAlarm) mark = m_audioAlarm;
    if (watched == m_videoAlarm && m_videoAlarm) mark = m_videoAlarm;
    if (mark && event->type() == QEvent::Enter) {
        if (!m_alarmTip)
            m_alarmTip = new CTipsWidget(this, false, QStringLiteral("#000000"),
                                         QStringLiteral("#FFFFFF"), 4, false);
        m_alarmTip->setText(mark == m_audioAlarm ? QStringLiteral("学生音频设备异常")
                                                 : QStringLiteral("学生视频设备异常"));
        m_alarmTip->show();
        // The tip is sized to its text before the move, because the position is worked out from
        // its width and height.
        m_alarmTip->adjustSize();
        const QPoint g = mark->mapToGlobal(QPoint(0, 0));
        // Centres the tip above the mark: a mark at x = 500, 20 wide, with a tip 100 wide puts the
        // tip at 460, its lower edge on the mark's top.
        m_alarmTip->move(g.x() + mark->width() / 2 - m_alarmTip->width() / 2,
                         g.y() - m_alarmTip->height());
    } else if (mark && event->type() == QEvent::Leave) {
        // Each hover ends by deleting the tip; the next Enter builds a new one.
        if (m_alarmTip) delete m_alarmTip.data();
    }
    return QWidget::eventFilter(watched, event);
}

void CCameraDisplayWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // As a tool window the tile is not painted by its parent, so the parent is asked to repaint
    // the tile's area at m_posInParent, one pixel larger.
    if (m_toolWindowMode && parentWidget())
        parentWidget()->update(QRect(m_posInParent, size() + QSize(1, 1)));
}

void CCameraDisplayWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Uses the old size, so the area given up by a shrinking tile is repainted too.
    if (m_toolWindowMode && parentWidget())
        parentWidget()->update(QRect(m_posInParent, event->oldSize() + QSize(2, 2)));
}

