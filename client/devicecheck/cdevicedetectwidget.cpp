/*
 * Runs the device checks in one window, either as the user picks them or one after another from a
 * queue. A selection goes through onDeviceBtClicked() and selectCheck() to the engine in
 * m_detection. Engine results and the user's own answers both end in onDetectionFinished(), which
 * shows a result page or starts the next queued check. m_curType is the check on screen.
 * closeDetect() deletes the engine and clears the pointer, so slots that can run later test it
 * first.
 */
#include "cdevicedetectwidget.h"

#include "cdevicedetectbuttongroup.h"
#include "devicedetecttexts.h"
#include "drawingboardwidget.h"
#include "kitgeometry.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "tipswidget.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QCloseEvent>
#include <QDebug>
#include <QLabel>
#include <QLayout>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include <optional>

namespace {

constexpr int kWindowWidth = 760;
constexpr int kWindowHeight = 480;
constexpr int kColumnWidth = 180;
constexpr int kVolumeBarCount = 21;

const char kBarLitStyle[] = "QLabel{border-radius:2px;background-color:#EF4C4F;}";
const char kBarDarkStyle[] = "QLabel{border-radius:2px;background-color:#D8D8D8;}";

// A DetectionType cast from a number can hold any value. The upper limit relies on NETWORK being
// the last type.
bool checkTypeInRange(DetectionType dType) {
    const int type = static_cast<int>(dType);
    return type >= 0 && type <= static_cast<int>(DetectionType::NETWORK);
}

}  // namespace

// The Qt parent is a new mask over `parent`, not `parent` itself. That is why parentWidget() is
// cast to the mask below, while the position is worked out from `parent`.
CDeviceDetectWidget::CDeviceDetectWidget(bool bAutoDetect, bool bZuvevozg, QWidget* parent)
    : QWidget(new CMaskWidget(parent, 0)), m_bAutoDetect(bAutoDetect), m_bZuvevozg(bZuvevozg) {
    // A window first: turning a placed child into a window may lose its place.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // An accepted close deletes the window, so an owner has to hold it in a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWindowWidth, kWindowHeight);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);
    // Over the window it checks for, on the screen.
    std::optional<QRect> parentRect;
    // Taken in screen coordinates, as this is a window of its own. Without a parent the rectangle
    // stays unset.
    if (parent) parentRect = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    move(KitGeometry::msgBoxPosition(parentRect, VoClientGlobal::screenAvailableRect().size(),
                                     size(), 0));

    // The engine's results reach the window queued.
    registerDetectionMetaTypes();
    if (m_bAutoDetect) {
        CTrackReporter::instance()->track(QStringLiteral("stu_pre_class_detect_enter"),
                                          QStringLiteral("0090"));
        // Stays empty when the user picks the checks. The list depends on whether the user is a
        // teacher.
        m_detectQueue = DeviceDetectTexts::checkList(CKtVoCore::instance()->isSelfTeacher());
    }
    qDebug().nospace() << "CDeviceDetectWidget: open, automatic:" << m_bAutoDetect
                       << " in lesson:" << m_bZuvevozg;
    m_detection = new CProClassDetection(m_bAutoDetect, m_bZuvevozg, this);
    connect(m_detection, &CProClassDetection::sigInitFinished, this,
            &CDeviceDetectWidget::onDetectionInitFinished, Qt::QueuedConnection);
    // Queued, since the slot may start the next check: the engine's call that reported the result
    // returns before startDetection() is entered again.
    connect(m_detection, &CProClassDetection::sigDetectionFinished, this,
            &CDeviceDetectWidget::onDetectionFinished, Qt::QueuedConnection);
    connect(m_detection, &CProClassDetection::sigMicVolume, this,
            &CDeviceDetectWidget::onMicVolume);
    connect(m_detection, &CProClassDetection::sigCamareImage, this,
            &CDeviceDetectWidget::onCamareImage);

    m_comboStyle = QStringLiteral(
        "QComboBox{border:1px solid #E5E5E5;border-radius:4px;padding-left:10px;"
        "font-size:14px;color:#333333;background:#FFFFFF;}"
        "QComboBox::drop-down{border:0px;width:24px;}"
        "QComboBox QAbstractItemView{border:1px solid #E5E5E5;background:#FFFFFF;outline:0px;"
        "selection-background-color:#FDEDED;selection-color:#EF4C4F;}");
    m_scrollBarStyle = QStringLiteral(
        "QScrollBar:vertical{width:6px;background:transparent;margin:0px;}"
        "QScrollBar::handle:vertical{background:#D8D8D8;border-radius:3px;min-height:20px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}");

    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setGeometry(0, 0, kWindowWidth, kWindowHeight);
    m_mainWidget->setStyleSheet(
        QStringLiteral("QWidget{border-radius: 10px;background: #FFFFFF;}"));
    const int bodyWidth = m_mainWidget->width();
    const int bodyHeight = m_mainWidget->height();
    // Siblings made later lie on top, so the order here is column, right side, summary cover,
    // close button.
    m_buttonGroup = new CDeviceDetectButtonGroup(m_bAutoDetect, m_mainWidget);
    m_buttonGroup->setGeometry(0, 0, kColumnWidth, bodyHeight);
    connect(m_buttonGroup, &CDeviceDetectButtonGroup::sigDeviceBtClicked, this,
            &CDeviceDetectWidget::onDeviceBtClicked);
    m_rightWidget = new QWidget(m_mainWidget);
    m_rightWidget->setGeometry(kColumnWidth, 0, bodyWidth - kColumnWidth, bodyHeight);
    // Covers the column as well as the right side; onDetectionFinished() shows it when the
    // automatic run ends.
    m_resultMaskWidget = new QWidget(m_mainWidget);
    m_resultMaskWidget->setGeometry(0, 0, bodyWidth, bodyHeight);
    m_resultMaskWidget->hide();
    // Made last, so it stays above the summary.
    auto* closeButton = new QPushButton(m_mainWidget);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // 760 - 32 = 728, which leaves 16 pixels between the 16 pixel wide button and the right edge.
    closeButton->setGeometry(bodyWidth - 32, 16, 16, 16);
    closeButton->setFlat(true);
    closeButton->setFocusPolicy(Qt::NoFocus);
    closeButton->setCursor(Qt::PointingHandCursor);
    VoClientGlobal::loadIconFont();
    closeButton->setFont(VoClientGlobal::iconFont(16));
    closeButton->setText(QString(QChar(0xE653)));
    closeButton->setStyleSheet(
        QStringLiteral("QPushButton{border:0px;background:transparent;color:#999999;}"));
    // Leads to closeDetect() and not to close(): the window stays until the owner reacts to
    // sigCloseDeviceDetect.
    connect(closeButton, &QPushButton::clicked, this, &CDeviceDetectWidget::closeDetect);

    m_movieLabel = new QLabel(m_rightWidget);
    m_movieLabel->setGeometry(24, 130, 240, 240);
    m_movieLabel->setScaledContents(true);
    // The body's white would hide the ring behind the picture.
    m_movieLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    m_movie = new QMovie(QStringLiteral(":res1/images1/devicedetect/movie.apng"),
                         QByteArrayLiteral("apng"), this);
    m_movieLabel->setMovie(m_movie);
    m_movie->start();
    // Made after the animation, so it lies above it. Both share one horizontal centre: 24 + 240 /
    // 2 = 64 + 160 / 2 = 144.
    m_iconLabel = new QLabel(m_rightWidget);
    m_iconLabel->setGeometry(64, 158, 160, 160);
    m_iconLabel->setScaledContents(true);
    m_iconLabel->setStyleSheet(QStringLiteral("QLabel{background:transparent;}"));
    m_iconLabel->setPixmap(
        QPixmap(QStringLiteral(":res1/images1/devicedetect/device_performance.png")));

    initDetectingPage();
    // In the automatic mode this takes the first entry off the queue and highlights its button.
    // DEFAULT keeps it from setting a result icon for a check that has not run.
    onDetectionFinished(DetectionType::PERFORMANCE, DetectionResult::DEFAULT);
}

// Deletes the engine while this window's members still exist, instead of leaving it to QObject's
// removal of children. After closeDetect() the pointer is null and this does nothing. The owner
// gets no signal from here.
CDeviceDetectWidget::~CDeviceDetectWidget() {
    delete m_detection;
    m_detection = nullptr;
}

void CDeviceDetectWidget::closeEvent(QCloseEvent* event) {
    // A close from outside (the window manager, a test) still restores the
    // media engine and tells the owner, who may be waiting to enter a lesson.
    closeDetect();
    QWidget::closeEvent(event);
}

void CDeviceDetectWidget::closeDetect() {
    // The close button and a later closeEvent() can both lead here; the flag lets the owner hear
    // of the close only once.
    if (m_bClosed) return;
    m_bClosed = true;
    // The timer may not exist. A running one must not fire into a closed check.
    if (m_enterTimer) m_enterTimer->stop();
    // Its quit restores the media engine before the owner hears of the close.
    delete m_detection;
    m_detection = nullptr;
    qDebug() << "CDeviceDetectWidget: closed";
    emit sigCloseDeviceDetect();
}

// ---- Selecting and running checks ---------------------------------------------------

void CDeviceDetectWidget::onDeviceBtClicked(DetectionType dType) {
    // Selecting the current check again does nothing; running it again goes through
    // onBtItemDetectAgainClicked().
    if (!m_detection || dType == m_curType) return;
    if (!checkTypeInRange(dType)) {
        qWarning() << "CDeviceDetectWidget: no check of type" << static_cast<int>(dType);
        return;
    }
    // The microphone and speaker tests are stopped when the user moves on. An unfinished one goes
    // back to DEFAULT, so returning to it starts it again, while an answer already given is kept.
    if (m_curType == DetectionType::MIC || m_curType == DetectionType::LOUDSPEAKER) {
        if (m_detection->getDetectionResult(m_curType) == DetectionResult::DETECTING)
            m_detection->setDetectionResult(m_curType, DetectionResult::DEFAULT);
        m_detection->stopDetection(m_curType);
    }
    selectCheck(dType);
}

// Uses m_detection without a test, so a caller has to make sure that it still exists. Widgets and
// device lists are prepared first and the engine is started last.
void CDeviceDetectWidget::selectCheck(DetectionType dType) {
    m_curType = dType;
    if (!m_bAutoDetect) {
        // A finished check shows its result; only "重新检测" runs it again.
        const DetectionResult stored = m_detection->getDetectionResult(dType);
        // Applies only when the user picks the checks; the automatic run starts each queued check
        // whatever result is stored.
        if (stored != DetectionResult::DEFAULT && stored != DetectionResult::DETECTING) {
            onDetectionFinished(dType, stored);
            return;
        }
        // The result page is made on first need, so it may not exist yet.
        if (m_itemResultWidget) m_itemResultWidget->hide();
    }
    m_movieLabel->show();
    // Stopping first makes the animation begin again at its first frame for the new check.
    m_movie->stop();
    m_movie->start();
    m_detectingWidget->show();

    // The engine judges performance and network by itself, so these two show neither a device page
    // nor the answer buttons.
    const bool measured = dType == DetectionType::PERFORMANCE || dType == DetectionType::NETWORK;
    m_stackedWidget->setVisible(!measured);
    m_selectWidget->setVisible(!measured);
    switch (dType) {
        case DetectionType::MIC:
            // Each page is built when its check is first selected and then kept. The device list
            // is updated at every selection, not just when the page is made.
            if (!m_micPage) initMicPage();
            m_stackedWidget->setCurrentWidget(m_micPage);
            updateMicDevices();
            break;
        case DetectionType::LOUDSPEAKER:
            if (!m_speakerPage) initSpeakerPage();
            m_stackedWidget->setCurrentWidget(m_speakerPage);
            updateSpeakerDevices();
            break;
        case DetectionType::CAMERA:
            if (!m_cameraPage) initCameraPage();
            m_stackedWidget->setCurrentWidget(m_cameraPage);
            updateCameraDevices();
            break;
        case DetectionType::HANDWRITING:
            // A new board needs no clearing; a kept one may still hold strokes of the previous
            // run.
            if (!m_tabletPage)
                initTabletPage();
            else
                m_drawingBoard->clearBoard();
            m_stackedWidget->setCurrentWidget(m_tabletPage);
            break;
        case DetectionType::PERFORMANCE:
        case DetectionType::NETWORK:
            break;
    }
    const DeviceDetectTexts::RunningPage page = DeviceDetectTexts::runningPage(dType);
    m_titleLabel->setText(page.title);
    m_subTitleLabel->setText(page.subtitle);
    m_btSelectWell->setText(page.well);
    m_btSelectProblem->setText(page.problem);
    if (!measured) {
        // Where its answers show on the screen.
        m_detectingWidget->layout()->activate();
        // The texts set above can change the button's size and place. The layout was activated
        // first so that the new geometry is logged and not the old one.
        const QPoint at = m_btSelectWell->mapToGlobal(QPoint(0, 0));
        qDebug().nospace() << "device check " << static_cast<int>(dType) << " answers at "
                           << at.x() << ',' << at.y() << ' ' << m_btSelectWell->width() << 'x'
                           << m_btSelectWell->height();
    }
    // Comes last so that the page and its widgets exist before reports of this check arrive.
    m_detection->startDetection(dType);
}

void CDeviceDetectWidget::onDetectionInitFinished() {
    if (!m_detection) return;
    // The performance check is the first to really run, in both modes.
    m_curType = DetectionType::HANDWRITING;
    // onDeviceBtClicked() drops a type equal to m_curType, so another value is set first.
    // HANDWRITING serves because leaving it stops no device test, as leaving MIC or LOUDSPEAKER
    // would.
    onDeviceBtClicked(DetectionType::PERFORMANCE);
}

void CDeviceDetectWidget::onDetectionFinished(DetectionType dType, DetectionResult dResult) {
    qDebug().nospace() << "CDeviceDetectWidget::onDetectionFinished type:"
                       << static_cast<int>(dType) << " result:" << static_cast<int>(dResult);
    // A result that was already queued when the window closed ends here.
    if (!m_detection) return;
    if (m_bAutoDetect) {
        // DEFAULT means that there is no result and sets no icon. WELL gets the pass picture, all
        // other values the error picture.
        if (dResult != DetectionResult::DEFAULT)
            m_buttonGroup->setButtonResultIcon(dType, dResult == DetectionResult::WELL
                                                          ? DeviceDetectTexts::passPicture()
                                                          : DeviceDetectTexts::errorPicture());
        // Tested after the icon is set, so the last check is marked too. With two queued checks
        // the constructor's call takes the first, the first result takes the second, and the
        // second result finds the queue empty and shows the summary.
        if (m_detectQueue.isEmpty()) {
            showAllResult();
            m_allResultWidget->show();
            m_resultMaskWidget->show();
            return;
        }
        const DetectionType next = m_detectQueue.takeFirst();
        // Only moves the highlight; it emits no click, so the check has to be started by the next
        // call.
        m_buttonGroup->selectButton(next);
        onDeviceBtClicked(next);
        return;
    }
    // A check the user has left keeps its result in the engine, unshown.
    if (dType != m_curType) return;
    showItemResult(dType, dResult);
}

// Replaces the running view with the result page, for a fresh result as well as for a stored one
// that selectCheck() shows again.
void CDeviceDetectWidget::showItemResult(DetectionType dType, DetectionResult dResult) {
    m_movie->stop();
    m_movieLabel->hide();
    m_detectingWidget->hide();
    if (!m_itemResultWidget) initItemResultPage();
    m_itemResultWidget->show();
    m_itemTitleLabel->setText(DeviceDetectTexts::resultTitle(dType, dResult));
    m_itemSubTitleLabel->setText(DeviceDetectTexts::resultSubtitle(dType, dResult));
    // Advice is offered for every result other than WELL.
    m_btItemSolution->setVisible(dResult != DetectionResult::WELL);
}

// ---- The user's answers ----------------------------------------------------------------

void CDeviceDetectWidget::judge(DetectionResult dResult) {
    // The answer is stored in the engine before it is reported, because selectCheck() reads it
    // there when the user returns to this check. In the automatic run, reporting it also moves on
    // to the next check.
    if (!m_detection) return;
    // The device test of the check keeps running.
    m_detection->setDetectionResult(m_curType, dResult);
    onDetectionFinished(m_curType, dResult);
}

void CDeviceDetectWidget::onBtSelectWellClicked() {
    judge(DetectionResult::WELL);
}

void CDeviceDetectWidget::onBtSelectProblemClicked() {
    judge(DetectionResult::PROBLEM);
}

void CDeviceDetectWidget::onBtItemDetectAgainClicked() {
    if (!m_detection) return;
    // Run from the start, over a test that may still be running.
    m_detection->setDetectionResult(m_curType, DetectionResult::DEFAULT);
    // Called directly, since onDeviceBtClicked() would ignore the current type. Without the reset
    // to DEFAULT above, selectCheck() would show the old result again instead of running the
    // check.
    selectCheck(m_curType);
}

// ---- Advice ----------------------------------------------------------------------------

QString CDeviceDetectWidget::solutionText(DetectionType dType) const {
    return DeviceDetectTexts::solutionText(dType, CKtVoCore::instance()->isSelfTeacher());
}

void CDeviceDetectWidget::onBtItemDetectSolutionClicked() {
    // sender() is null when the slot is called as a plain function; the bubble then points at the
    // page's own advice button.
    auto* anchor = qobject_cast<QWidget*>(sender());
    showSolutionTip(solutionText(m_curType), anchor ? anchor : m_btItemSolution);
}

void CDeviceDetectWidget::onAllResultWidgetBtSolutionClicked() {
    auto* anchor = qobject_cast<QWidget*>(sender());
    if (!anchor) return;
    bool ok = false;
    // The summary's buttons share this slot and carry their check type as a property. Without the
    // test of `ok`, a button lacking the property would read as 0, which is a valid type.
    const int type = anchor->property("detectionType").toInt(&ok);
    if (!ok) return;
    showSolutionTip(solutionText(static_cast<DetectionType>(type)), anchor);
}

void CDeviceDetectWidget::showSolutionTip(const QString& text, QWidget* anchor) {
    if (!anchor) return;
    // A new bubble each time; it goes when it loses the focus.
    auto* tip =
        new CTipsWidget(this, false, QStringLiteral("#000000"), QStringLiteral("#FFFFFF"), 4, true);
    tip->setObjectName(QStringLiteral("solutionTip"));
    tip->setText(text);
    tip->show();
    // The size has to be final before the move, because the place above the anchor is computed
    // from it.
    tip->adjustSize();
    const QRect anchorRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    tip->move(KitGeometry::toastLabelAboveRect(anchorRect, anchorRect, tip->size()));
    // The bubble needs the focus first, as losing it is what makes it go away.
    tip->activateWindow();
}

// ---- Live feeds ------------------------------------------------------------------------

void CDeviceDetectWidget::onMicVolume(int volume) {
    // Volume reports are dropped while no bars exist.
    if (m_micVolumeBars.isEmpty()) return;
    if (volume < 0 || volume > 255) {
        qWarning() << "CDeviceDetectWidget: microphone volume" << volume << "outside 0-255";
        volume = qBound(0, volume, 255);
    }
    // Integer division rounds down: 255 lights all 21 bars, 128 lights 10, and 12 or less lights
    // none.
    const int lit = volume * kVolumeBarCount / 255;
    for (int i = 0; i < m_micVolumeBars.size(); ++i) {
        const QString style = QString::fromLatin1(i < lit ? kBarLitStyle : kBarDarkStyle);
        // Reports come every 200 ms: restyle only the bars that change.
        if (m_micVolumeBars[i]->styleSheet() != style) m_micVolumeBars[i]->setStyleSheet(style);
    }
}

void CDeviceDetectWidget::onCamareImage(const QImage& image) {
    // Pictures are dropped while there is no label to show them.
    if (!m_cameraLabel) return;
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        // A run of bad pictures is logged once; the next good picture clears the flag, so a later
        // failure is logged again.
        if (!m_bBadPictureLogged)
            qWarning() << "CDeviceDetectWidget: camera picture of size" << image.size()
                       << "skipped";
        m_bBadPictureLogged = true;
        return;
    }
    m_bBadPictureLogged = false;
    // Fills the label exactly, stretching a picture of another shape. The fast scaling keeps the
    // cost per picture low at the price of smoothness.
    m_cameraLabel->setPixmap(QPixmap::fromImage(
        image.scaled(m_cameraLabel->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation)));
}
