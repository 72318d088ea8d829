/*
 * Shows the CPU load in a coloured pill and turns the same figures into a stored maximum and a
 * warning. A figure from the sampler thread or from an outside caller enters through
 * setText(double), which clamps it, passes it to addSample and then updates colour, text and
 * width. Hiding and showing the label pause and resume the thread, while stopSampling removes it
 * altogether.
 */
#include "cpuusagelabel.h"

#include "calcthread.h"
#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QDateTime>
#include <QEvent>
#include <QMargins>
#include <QSettings>

#include <cmath>

namespace {

const int kWindowSamples = 15;
const int kSkippedSamples = 10;
const int kWarnAverage = 90;
const qint64 kWarnIntervalSecs = 1800;

qint64 epochSeconds() {
    return QDateTime::currentSecsSinceEpoch();
}

}  // namespace

CPUUsageLabel::CPUUsageLabel(QWidget* parent) : QLabel(parent), m_clock(epochSeconds) {
    setContentsMargins(7, 0, 7, 0);
    setFixedSize(64, 24);
    // Shows "CPU: 0%" until the first figure comes; addSample ignores zero, so this does not count
    // as a sample.
    setText(0.0);
    setStyleSheet(QStringLiteral(
        "QLabel{background-color:rgba(255,255,255,0.1);border-radius:12px;font-size:12px;}"));
    startSampling();
}

CPUUsageLabel::~CPUUsageLabel() {
    stopSampling();
}

void CPUUsageLabel::setClock(std::function<qint64()> clock) {
    // An empty function brings back the real clock, since calling an empty std::function would
    // throw.
    m_clock = clock ? std::move(clock) : std::function<qint64()>(epochSeconds);
}

void CPUUsageLabel::startSampling() {
    if (m_calcThread) return;
    // Created without a parent: the label owns the thread object and frees it in stopSampling.
    m_calcThread = new CCalcThread(2000, nullptr);
    connect(m_calcThread, &CCalcThread::sigSendCPUUsageRate, this,
            static_cast<void (CPUUsageLabel::*)(double)>(&CPUUsageLabel::setText));
    m_calcThread->start(QThread::InheritPriority);
}

void CPUUsageLabel::stopSampling() {
    if (!m_calcThread) return;
    // The order matters: cut the connections, ask the thread to end, wait for it, then delete, as
    // destroying a running QThread aborts the program. The wait blocks the caller.
    m_calcThread->disconnect();
    if (m_calcThread->isRunning()) {
        m_calcThread->stopTimer();
        m_calcThread->quit();
        m_calcThread->wait();
    }
    delete m_calcThread;
    // A null pointer also means that figures come from outside: a later Show event then starts
    // nothing.
    m_calcThread = nullptr;
    m_quitAsked = false;
}

void CPUUsageLabel::useExternalData(bool used) {
    if (used)
        stopSampling();
    else
        startSampling();
}

bool CPUUsageLabel::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            if (m_calcThread) {
                // A hide just before asked the thread to quit; let it end, or
                // start() would find it running and sampling would stay off.
                if (m_quitAsked) m_calcThread->wait();
                m_quitAsked = false;
                if (!m_calcThread->isRunning()) m_calcThread->start(QThread::InheritPriority);
            }
            break;
        case QEvent::Destroy:
        case QEvent::Hide:
        case QEvent::Close:
            // Hiding only asks the thread to quit and does not wait, so it does not hold up the
            // GUI; the next Show does the waiting.
            if (m_calcThread && m_calcThread->isRunning()) {
                m_calcThread->stopTimer();
                m_calcThread->quit();
                m_quitAsked = true;
            }
            break;
        default:
            break;
    }
    return QLabel::event(event);
}

void CPUUsageLabel::addSample(int whole) {
    if (whole <= 0) return;
    ++m_sampleCount;
    // After a window the count restarts at -10. The next ten samples bring it to 0 without being
    // summed, and the eleventh is the first of the new window.
    if (m_sampleCount > 0) m_sampleSum += whole;
    if (m_sampleCount < kWindowSamples) return;

    ++m_windowCount;
    // Integer division rounds down: a sum of 1349 over 15 samples gives 89, which stays under the
    // warning level.
    const int average = m_sampleSum / m_sampleCount;
    if (average > m_averageMax) m_averageMax = average;
    m_sampleCount = -kSkippedSamples;
    m_sampleSum = 0;
    // Saves at the first window and then at every ninth, so at windows 1, 10 and 19; in between,
    // the maximum lives only in memory.
    if (m_windowCount == 1 || m_windowCount >= 10) {
        CKtVoCore* core = CKtVoCore::instance();
        QSettings settings(core->getUserInfoFilePath(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("user_data/cpu_average_max"), m_averageMax);
        if (m_windowCount >= 10) m_windowCount = 1;
    }

    if (average < kWarnAverage) return;
    CKtVoCore* core = CKtVoCore::instance();
    const qint64 now = m_clock();
    if (now - m_lastWarningTime > kWarnIntervalSecs && core->m_appConfig.virtualBackgroundEnabled &&
        (core->isSelfTeacher() || core->isSelfClassHolder())) {
        // Set only when a warning is really shown, so a high load without the virtual background
        // or the right role does not use up the interval.
        m_lastWarningTime = now;
        CToastMessage::showToast(QStringLiteral("CPU占用过高，请停止使用摄像头虚拟背景功能!"),
                                 CToastMessage::WARNING, qobject_cast<QWidget*>(core->mainWindow()),
                                 10000);
    }
}

void CPUUsageLabel::setText(double cpuUsagePercentage) {
    // NaN from a broken sample shows as 0 rather than as garbage.
    const double figure = std::isnan(cpuUsagePercentage) ? 0.0 : cpuUsagePercentage;
    const double v = qMax(qMin(figure, 100.0), 0.0);
    // The sample is rounded down but the text below is rounded up: 79.5 counts as 79, shows as
    // "80%" and stays green.
    addSample(static_cast<int>(v));

    QColor colour(13, 167, 75, 255);
    if (v >= 90)
        colour = QColor(226, 45, 43, 255);
    else if (v >= 80)
        colour = QColor(245, 166, 34, 255);
    if (palette().color(QPalette::WindowText) != colour) {
        QPalette p;
        p.setColor(QPalette::WindowText, colour);
        setPalette(p);
    }

    QLabel::setText(QStringLiteral("CPU: %1%").arg(static_cast<int>(std::ceil(v))));
    // The widths suit the designed font; a wider one widens the pill rather
    // than cutting off the "C" of the right-aligned text.
    ensurePolished();
    const QMargins margins = contentsMargins();
    const int needed = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right();
    // The limits follow the rounding up of the text: 9.5 shows as "10%" and already takes the
    // two-digit width of 71, and 99.2 shows as "100%" and takes 79.
    setFixedWidth(qMax(v <= 9 ? 64 : (v > 99 ? 79 : 71), needed));
}
