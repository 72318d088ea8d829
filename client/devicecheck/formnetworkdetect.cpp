/*
 * Sends probes one at a time and turns the delays of their answers into an average, a loss figure
 * and a grade. startDetect clears the counters, replaces the CProbeSeries and sends the first
 * probe; from there each answer reaching onNetworkDetect sends the next, until the last one grades
 * the run and ends it. m_probeSeries is both the source of the answers and the sign that a run is
 * on: while it is null, nothing is sent and an answer is dropped.
 */
#include "formnetworkdetect.h"

#include "commonlabel.h"
#include "cprobeseries.h"
#include "detectpageparts.h"
#include "loadinglabel.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Answers per run; the first is never counted.
constexpr int kNetworkAnswers = 11;
// The base of the loss percentage: ten answers can count, so one lost answer is worth 10%.
constexpr int kCountable = kNetworkAnswers - 1;
constexpr int kGradeBad = 0;
constexpr int kGradeGreat = 1;

const char kNetworkPageStyle[] =
    "FormNetworkDetect{min-width:350px;max-width:350px;min-height:55px;background:#FFFFFF;}"
    "QLabel#network_state{font-size:14px;font-weight:bold;color:#333333;}"
    "QLabel#network_tip{font-size:14px;color:#999999;}"
    "QLabel#network_tip:hover{color:rgb(239,76,79);}"
    "QLabel#delay_label,QLabel#loss_label{font-size:12px;font-weight:bold;color:#333333;}"
    "QLabel#delay_info_label{min-width:60px;max-width:60px;font-size:12px;"
    "color:rgb(239,76,79);}"
    "QLabel#packet_loss_label{min-width:40px;max-width:40px;font-size:12px;"
    "color:rgb(255,155,26);}";

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace

FormNetworkDetect::FormNetworkDetect(QWidget* parent) : QWidget(parent) {
    const DetectPageParts::CheckPage parts =
        DetectPageParts::checkPage(this, 14, "network_state", "network_tip", tr("net bad?"));
    m_loadingLabel = parts.loading;
    m_titleLabel = parts.title;
    m_tipLabel = parts.link;
    QVBoxLayout* column = parts.column;
    auto* figures = new QHBoxLayout;
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(10);
    figures->addWidget(namedLabel("delay_label", tr("Delay"), this));
    // This text and the loss figure below stand until the first answer of a run replaces them;
    // starting a run does not reset them.
    m_delayLabel = namedLabel("delay_info_label", QStringLiteral("27.91ms"), this);
    figures->addWidget(m_delayLabel);
    figures->addSpacing(60);
    figures->addWidget(namedLabel("loss_label", tr("Packet Loss"), this));
    m_lossLabel = namedLabel("packet_loss_label", QStringLiteral("0%"), this);
    figures->addWidget(m_lossLabel);
    figures->addStretch();
    column->addLayout(figures);
    column->addStretch();

    setStyleSheet(QString::fromLatin1(kNetworkPageStyle));
    setTitle(tr("Network"));

    connect(this, &FormNetworkDetect::updateLoadingState, m_loadingLabel,
            &CLoadingLabel::onUpdateState);
    // Queued: the bubble is not raised inside the label's own enter or leave event.
    connect(
        m_tipLabel, &CCommonLabel::sigMouseEnter, this,
        [this](bool in) { emit sigToastWidgetVisible(ToastType::NetworkTip, in); },
        Qt::QueuedConnection);
}

FormNetworkDetect::~FormNetworkDetect() {
    disconnect(this, nullptr, nullptr, nullptr);
}

void FormNetworkDetect::setTitle(const QString& text) {
    const QSignalBlocker blocker(m_titleLabel);
    m_titleLabel->setText(text);
    m_titleLabel->adjustSize();
}

void FormNetworkDetect::startDetect() {
    setTitle(tr("Network Detecting"));
    m_tipLabel->hide();
    emit updateLoadingState(LoadingState::Loading);
    m_probeCount = 0;
    m_delays.clear();
    // A probe of the last run still out would count in this one, and its
    // chain would grade a run of its own: that run's receiver goes instead.
    endRun();
    m_probeSeries = new CProbeSeries(this);
    connect(m_probeSeries, &CProbeSeries::sigAnswer, this, &FormNetworkDetect::onNetworkDetect);
    sendProbe();
}

// Does nothing without a run, so startDetect can call it unconditionally. The disconnect takes
// effect at once, while the object itself lives on until the event loop deletes it.
void FormNetworkDetect::endRun() {
    if (!m_probeSeries) return;
    m_probeSeries->disconnect(this);
    // It may be the sender of the answer being handled.
    m_probeSeries->deleteLater();
    m_probeSeries = nullptr;
}

void FormNetworkDetect::sendProbe() {
    if (m_probeSeries) m_probeSeries->send();
}

void FormNetworkDetect::onNetworkDetect(const KtVoCore::Request& request,
                                        const KtVoCore::Response& response) {
    Q_UNUSED(response);  // a failed probe counts like any other
    if (!m_probeSeries) {
        qDebug() << "FormNetworkDetect: a probe answer outside a run, dropped";
        return;
    }
    const int delay = m_probeSeries->delayOf(request);
    // m_probeCount still holds the number of earlier answers here, so the values 1 to 10 admit
    // answers 2 to 11. A delay of 0 is taken as no measurement and turns up as loss.
    if (m_probeCount > 0 && m_probeCount < kNetworkAnswers && delay != 0) m_delays.append(delay);
    ++m_probeCount;
    if (m_probeCount < kNetworkAnswers) {
        sendProbe();
        // Odd counts are answers 1, 3, 5, 7 and 9, so the figures change at every second answer,
        // with the loss held at 0 until the run is graded. The first delay is shown although it is
        // never averaged.
        if (m_probeCount % 2 == 1) showFigures(delay, 0);
        return;
    }
    const int n = m_delays.size();
    // Multiplying first keeps the integer division useful: 8 delays give (10 - 8) * 100 / 10 = 20,
    // where dividing first would give 0.
    const int loss = (kCountable - n) * 100 / kCountable;
    double average = 0.0;
    if (n > 0) {
        // Summed in 64 bits, so that ten large int delays cannot overflow.
        qint64 sum = 0;
        for (int d : qAsConst(m_delays)) sum += d;
        average = static_cast<double>(sum) / n;
        showFigures(average, loss);
    } else {
        // Nothing measured: no delay to show, and the loss decides.
        showFigureTexts(QStringLiteral("--"), QStringLiteral("%1%").arg(loss));
    }
    qDebug().nospace() << "FormNetworkDetect: " << n << " delays, average " << average
                       << " ms, loss " << loss << "%";
    // Both limits still belong to the good side: 8 delays averaging exactly 400 ms grade great,
    // while 7 delays mean 30% loss and grade bad however short they are.
    showGrade(n == 0 || loss > 20 || average > 400.0 ? kGradeBad : kGradeGreat);
    m_delays.clear();
    m_probeCount = 0;
    endRun();
}

void FormNetworkDetect::showFigures(double delay, int loss) {
    // Six significant digits without trailing zeros: a delay of 35 reads 35ms, an average of 31 /
    // 3 reads 10.3333ms.
    showFigureTexts(QStringLiteral("%1ms").arg(QString::number(delay, 'g', 6)),
                    QStringLiteral("%1%").arg(loss));
}

void FormNetworkDetect::showFigureTexts(const QString& delay, const QString& loss) {
    {
        const QSignalBlocker blocker(m_delayLabel);
        m_delayLabel->setText(delay);
    }
    const QSignalBlocker blocker(m_lossLabel);
    m_lossLabel->setText(loss);
}

// Any grade other than kGradeBad is shown as great. Title and link change last, after the
// listeners have had the state and the result.
void FormNetworkDetect::showGrade(int grade) {
    QString title;
    if (grade == kGradeBad) {
        emit updateLoadingState(LoadingState::Failed);
        emit sigDetectResult(static_cast<int>(DetectResultFlag::NetworkBad));
        title = tr("state bad");
    } else {
        emit updateLoadingState(LoadingState::Succeeded);
        emit sigDetectResult(static_cast<int>(DetectResultFlag::NetworkFine));
        title = tr("state great");
    }
    setTitle(title);
    m_tipLabel->show();
}
