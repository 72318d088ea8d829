// The summary that ends the automatic check: the failed checks with their
// advice, entering the lesson (by itself after 5 s when all passed),
// repeating the failed device checks or the whole check, the time of the
// last check that no judged device failed, and the completion event.
#include "cdevicedetectwidget.h"

#include "cdevicedetectbuttongroup.h"
#include "devicedetecttexts.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "trackreporter.h"

#include <QDebug>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVariant>

namespace {

// The part before the slash becomes the section of the INI file. The value is a count of whole
// minutes, not seconds or milliseconds, so a reader has to compare in minutes.
const char kLastCheckKey[] = "user_data/lastAutoDeviceDetectionTime";

// Decides which failed checks go into m_detectQueue, and with that whether the fix button appears
// and whether the time of the check is kept. A type not listed here can fail without affecting
// either.
bool judgedByTheUser(DetectionType dType) {
    return dType == DetectionType::MIC || dType == DetectionType::LOUDSPEAKER ||
           dType == DetectionType::CAMERA || dType == DetectionType::HANDWRITING;
}

}  // namespace

QString CDeviceDetectWidget::resultItemText(DetectionType dType, DetectionResult dResult) {
    return DeviceDetectTexts::resultItemText(dType, dResult);
}

// Builds a new summary from the engine's present results and refills m_detectQueue. It returns at
// once while a summary exists, so a second call cannot start a second countdown or report twice.
// Nothing here calls show(): the new child becomes visible when its hidden parent, the mask, is
// shown afterwards.
void CDeviceDetectWidget::showAllResult() {
    if (m_allResultWidget || !m_detection) return;
    m_allResultWidget = new QWidget(m_resultMaskWidget);
    m_allResultWidget->setObjectName(QStringLiteral("allResultWidget"));
    // 165 is half of the height 330, which centres the summary vertically: on a mask 600 high it
    // covers 135 to 465.
    m_allResultWidget->setGeometry(100, m_resultMaskWidget->height() / 2 - 165, 600, 330);

    const QList<DetectionType> list =
        DeviceDetectTexts::checkList(CKtVoCore::instance()->isSelfTeacher());
    // Anything but WELL counts against the summary, so a check that still has DEFAULT because it
    // has no result also makes it a failed one.
    bool allWell = true;
    for (DetectionType t : list)
        allWell = allWell && m_detection->getDetectionResult(t) == DetectionResult::WELL;

    auto* picture = new QLabel(m_allResultWidget);
    picture->setObjectName(QStringLiteral("allResultPicture"));
    picture->setGeometry(0, 110, 120, 120);
    picture->setStyleSheet(
        allWell
            ? QStringLiteral(
                  "QLabel{border-image:url(:res1/images1/devicedetect/detect_pass_big.png);}")
            : QStringLiteral(
                  "QLabel{border-image:url(:res1/images1/devicedetect/detect_error_big.png);}"));
    auto* title = new QLabel(m_allResultWidget);
    title->setObjectName(QStringLiteral("allResultTitle"));
    title->setGeometry(200, 0, 400, 30);
    title->setStyleSheet(QStringLiteral("QLabel{font-size: 24px;font-weight: 600;color: %1;}")
                             .arg(allWell ? QStringLiteral("#44D27D") : QStringLiteral("#333333")));
    title->setText(allWell ? QStringLiteral("正常，满足上课条件")
                           : QStringLiteral("以下检测异常，可能会影响上课体验"));

    // Failed device checks are what "调试并修复" repeats; a failed performance
    // or network check is not repeated by it.
    m_detectQueue.clear();
    // Rows are 35 apart and y moves on just for rows that are drawn, so skipped checks leave no
    // gap. Six rows would put the last at 70 + 5 * 35 = 245, still above the buttons at 290.
    int y = 70;
    for (DetectionType t : list) {
        const DetectionResult result = m_detection->getDetectionResult(t);
        const bool well = result == DetectionResult::WELL;
        // If the performance check and the camera fail, both get a line below, but the queue holds
        // the camera alone.
        if (!well && judgedByTheUser(t)) m_detectQueue.append(t);
        // When something failed, only the failures get a line.
        if (!allWell && well) continue;
        auto* status = new QLabel(m_allResultWidget);
        status->setGeometry(200, y, 16, 16);
        status->setStyleSheet(DeviceDetectTexts::resultItemStatusStyle(result));
        auto* text = new QLabel(resultItemText(t, result), m_allResultWidget);
        text->setGeometry(236, y - 3, 110, 20);
        text->setStyleSheet(
            QStringLiteral("QLabel{font-size: 14px;font-weight: 400;color: #666666;}"));
        if (!allWell) {
            auto* link = new QPushButton(QStringLiteral("点击查看解决方案"), m_allResultWidget);
            link->setGeometry(366, y - 3, 100, 20);
            link->setFlat(true);
            link->setCursor(Qt::PointingHandCursor);
            link->setStyleSheet(
                QStringLiteral("QPushButton{border: 0px solid #FEB8B9;font-size: "
                               "12px;font-weight: 400;color: #6FB2FF;}"));
            // The links share one slot, so the check a link belongs to travels with it as a
            // property. It is stored as an int, which a QVariant holds without the enum being
            // registered.
            link->setProperty("detectionType", static_cast<int>(t));
            connect(link, &QPushButton::clicked, this,
                    &CDeviceDetectWidget::onAllResultWidgetBtSolutionClicked);
        }
        y += 35;
    }

    auto* row = new QWidget(m_allResultWidget);
    row->setGeometry(200, 290, 400, 33);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(20);
    // Kept in a member because onEnterTimeout rewrites its text. It dies with the summary, so
    // leaveSummary has to clear the pointer.
    m_btEnter = new QPushButton(row);
    m_btEnter->setObjectName(QStringLiteral("allResultEnter"));
    m_btEnter->setFixedSize(106, 32);
    m_btEnter->setCursor(Qt::PointingHandCursor);
    m_btEnter->setStyleSheet(QStringLiteral(
        "QPushButton{border: 0px solid #FEB8B9;border-radius:16px;background-color:#EF4C4F;"
        "font-size: 14px;font-weight: 400;color: #FFFFFF;}"));
    m_btEnter->setText(allWell ? QStringLiteral("进入课堂(5s)") : QStringLiteral("进入课堂"));
    connect(m_btEnter, &QPushButton::clicked, this, &CDeviceDetectWidget::closeDetect);
    layout->addWidget(m_btEnter);
    if (allWell) {
        // Set again for each passed summary, since an earlier countdown may have been cut short at
        // a lower number.
        m_enterCountdown = 5;
        // The timer belongs to the window and outlives the summary. It is connected once, on
        // creation; connecting again for a later summary would take two seconds off per tick.
        if (!m_enterTimer) {
            m_enterTimer = new QTimer(this);
            m_enterTimer->setInterval(1000);
            // The user counts along: a coarse timer would close early.
            m_enterTimer->setTimerType(Qt::PreciseTimer);
            connect(m_enterTimer, &QTimer::timeout, this, &CDeviceDetectWidget::onEnterTimeout);
        }
        m_enterTimer->start();
    }
    // The queue can be empty although something failed: when the performance check alone went
    // wrong there is nothing to repeat, and the button is left out.
    if (!m_detectQueue.isEmpty()) {
        auto* fix = new QPushButton(QStringLiteral("调试并修复"), row);
        fix->setObjectName(QStringLiteral("allResultFix"));
        fix->setFixedSize(106, 32);
        fix->setCursor(Qt::PointingHandCursor);
        fix->setStyleSheet(
            QStringLiteral("QPushButton{border: 1px solid #FEB8B9;border-radius:16px;"
                           "font-size: 14px;font-weight: 400;color: #EF4C4F;}"));
        connect(fix, &QPushButton::clicked, this, &CDeviceDetectWidget::onAllResultBtFixedClicked);
        layout->addWidget(fix);
    }
    auto* again = new QPushButton(QStringLiteral("重新检测"), row);
    again->setObjectName(QStringLiteral("allResultAgain"));
    again->setFixedSize(70, 32);
    again->setCursor(Qt::PointingHandCursor);
    again->setStyleSheet(QStringLiteral(
        "QPushButton{border: 0px solid #FEB8B9;font-size: 14px;font-weight: 400;color: #6FB2FF;}"));
    connect(again, &QPushButton::clicked, this, &CDeviceDetectWidget::onAllResultBtAgainClicked);
    layout->addWidget(again);
    layout->addStretch();

    qDebug().nospace() << "CDeviceDetectWidget: summary, all well:" << allWell
                       << " failed device checks:" << m_detectQueue.size();
    // No device the user judged has failed: the next automatic check can wait.
    if (allWell || m_detectQueue.isEmpty()) writeLastCheckTime();

    // The reported result follows allWell, not the queue. With a failed performance check and
    // sound devices the time of the check is written above, yet the event says fail.
    if (m_bAutoDetect) {
        QMap<QString, QString> params;
        params.insert(QStringLiteral("result"),
                      allWell ? QStringLiteral("success") : QStringLiteral("fail"));
        m_detection->fillReportParams(params);
        CTrackReporter::instance()->trackWithParams(QStringLiteral("stu_pre_class_detect_complete"),
                                                    params, QStringLiteral("0090"));
    }
}

void CDeviceDetectWidget::writeLastCheckTime() {
    const QString path = CKtVoCore::instance()->getLocalSettingsFilePath();
    // Integer division drops the remainder: 1,700,000,000,000 ms become 1,700,000,000 s and then
    // 28,333,333 minutes.
    const qint64 minutes = currentEpochMsecs() / 1000 / 60;
    const QFileInfo file(path);
    // Like the core's other writers of this file: it is never created here.
    if (!file.isFile()) {
        qWarning().noquote() << "CDeviceDetectWidget: no settings file" << path
                             << "- the time of this check is not kept";
        return;
    }
    if (!file.isWritable()) {
        qWarning().noquote() << "CDeviceDetectWidget: settings file" << path
                             << "is read-only - the time of this check is not kept";
        return;
    }
    QSettings settings(path, QSettings::IniFormat);
    // Kept for undoing the change if the write fails. An invalid QVariant means the key was not
    // there, and then the undo removes it instead of storing an empty value.
    const QVariant before = settings.value(QLatin1String(kLastCheckKey));
    settings.setValue(QLatin1String(kLastCheckKey), minutes);
    // setValue changes the copy in memory and leaves the file for later. Syncing now makes
    // status() tell whether this write reached the disk.
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        qWarning().noquote() << "CDeviceDetectWidget: cannot write" << path
                             << "- the time of this check is not kept";
        // What could not be written would still be read back in this process.
        if (before.isValid())
            settings.setValue(QLatin1String(kLastCheckKey), before);
        else
            settings.remove(QLatin1String(kLastCheckKey));
        return;
    }
    qDebug() << "CDeviceDetectWidget: last automatic check at minute" << minutes;
}

// Runs once a second after a passed summary. From 5 the button shows 4, 3, 2, 1 and 0, and the
// fifth tick closes the window. A tick that comes when no summary is up finds m_btEnter null and
// does nothing.
void CDeviceDetectWidget::onEnterTimeout() {
    if (!m_btEnter) return;
    --m_enterCountdown;
    m_btEnter->setText(QStringLiteral("进入课堂(%1s)").arg(m_enterCountdown));
    if (m_enterCountdown < 1) closeDetect();
}

// Puts the given checks back to the state before they ran, in the engine and on the buttons. Both
// callers pass m_detectQueue itself by reference, so nothing called in this loop may change that
// queue.
void CDeviceDetectWidget::resetChecks(const QList<DetectionType>& checks) {
    for (DetectionType t : checks) {
        m_buttonGroup->setButtonResultIcon(t, QString());
        m_detection->setDetectionResult(t, DetectionResult::DEFAULT);
    }
}

// The callers make sure that a summary exists; there is no null check here.
void CDeviceDetectWidget::leaveSummary() {
    // Its own button is on the stack: it goes once the click is over.
    m_allResultWidget->hide();
    m_allResultWidget->deleteLater();
    // Cleared at once, although the widget lives until the event loop deletes it: showAllResult
    // refuses to build the next summary while this pointer is set, and a second click on a summary
    // button is turned away by it.
    m_allResultWidget = nullptr;
    m_btEnter = nullptr;
    m_resultMaskWidget->hide();
}

void CDeviceDetectWidget::onAllResultBtFixedClicked() {
    if (!m_detection || !m_allResultWidget) return;
    if (m_enterTimer) m_enterTimer->stop();
    // Must come before the checks start again, because running them takes entries off the queue
    // and the list of what to reset would be lost.
    resetChecks(m_detectQueue);
    leaveSummary();
    // Takes the first failed device check off the queue and runs it.
    onDetectionFinished(DetectionType::PERFORMANCE, DetectionResult::DEFAULT);
}

void CDeviceDetectWidget::onAllResultBtAgainClicked() {
    if (!m_detection || !m_allResultWidget) return;
    // Here the countdown may be running. Left alone it would idle while m_btEnter is null, then go
    // on with the next summary's button and close the window even if that summary shows failures.
    if (m_enterTimer) m_enterTimer->stop();
    // Replaces what showAllResult left in the queue with the full list, so checks that passed, and
    // those the user does not judge, are repeated as well.
    m_detectQueue = DeviceDetectTexts::checkList(CKtVoCore::instance()->isSelfTeacher());
    resetChecks(m_detectQueue);
    leaveSummary();
    // Called directly to set the queue going, as for the fix button. DEFAULT shows that no
    // performance result is being handed in.
    onDetectionFinished(DetectionType::PERFORMANCE, DetectionResult::DEFAULT);
    if (m_bAutoDetect)
        CTrackReporter::instance()->track(QStringLiteral("stu_pre_class_detect_repeat"),
                                          QStringLiteral("0090"));
}
