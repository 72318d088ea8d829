#include "cpalettewidget.h"

#include "ctipsbutton.h"
#include "ctoolpanel.h"
#include "records/examrecords.h"
#include "standincalls.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace {
constexpr const char* kPaletteWidgetClass = "CPaletteWidget";

QString globalPlace(const QWidget* w) {
    const QPoint at = w->mapToGlobal(QPoint(0, 0));
    return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}
}  // namespace

CPaletteWidget::CPaletteWidget(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 0, 0, 0);
    m_toolBarButton = new QPushButton(QStringLiteral("工具栏"), this);
    m_toolBarButton->setObjectName(QStringLiteral("tool_bar_button"));
    m_toolBarButton->setFixedSize(80, 30);
    m_toolBarButton->setCursor(Qt::PointingHandCursor);
    m_toolBarButton->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_toolBarButton, 0, Qt::AlignVCenter);
    row->addStretch();
    connect(m_toolBarButton, &QPushButton::clicked, this, &CPaletteWidget::showToolPanel);

    m_toolPanel = new CToolPanel(this);
    m_toolPanel->installEventFilter(this);
    m_toolPanel->hide();
    connect(m_toolPanel, &CToolPanel::sigUserTimer, this, &CPaletteWidget::sigUserTimer);
    connect(m_toolPanel, &CToolPanel::sigShowCompetitiveAnswer, this,
            &CPaletteWidget::sigShowCompetitiveAnswer);
    connect(m_toolPanel, &CToolPanel::sigShowFromAnswer, this, &CPaletteWidget::sigShowFromAnswer);
    connect(m_toolPanel, &CToolPanel::sigMarkKeyPoint, this, &CPaletteWidget::sigMarkKeyPoint);
    connect(m_toolPanel, &CToolPanel::sigShowClassroomExamSetting, this,
            &CPaletteWidget::sigShowClassroomExamSetting);
    connect(this, &CPaletteWidget::sigUpdateBtStatus, m_toolPanel, &CToolPanel::onUpdateBtStatus);
}

CToolPanel* CPaletteWidget::toolPanel() const {
    return m_toolPanel.data();
}

bool CPaletteWidget::eventFilter(QObject* watched, QEvent* event) {
    return QWidget::eventFilter(watched, event);
}

void CPaletteWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    qInfo().noquote()
        << QStringLiteral("tool bar button shown at %1").arg(globalPlace(m_toolBarButton));
}

void CPaletteWidget::showToolPanel() {
    StandinCalls::stub(kPaletteWidgetClass, "showToolPanel");
    if (!m_toolPanel) return;
    m_toolPanel->adjustSize();
    m_toolPanel->move(mapToGlobal(QPoint(0, 0)) - QPoint(0, m_toolPanel->height()));
    m_toolPanel->show();
    qInfo().noquote() << QStringLiteral("tool panel shown at %1").arg(globalPlace(m_toolPanel));
    // Its buttons by type, for the demo's driver (red packets: 5).
    for (int type = CToolPanel::Roster; type <= CToolPanel::VideoPK; ++type) {
        QWidget* button = m_toolPanel->button(type);
        if (button && m_toolPanel->isButtonShown(type))
            qInfo().noquote() << QStringLiteral("tool panel button %1 at %2").arg(type).arg(globalPlace(button));
    }
}

void CPaletteWidget::updateAnswerToolState(bool enabled) {
    StandinCalls::stub(kPaletteWidgetClass, "updateAnswerToolState", enabled);
    if (!m_toolPanel) return;
    m_toolPanel->setAnswerState(m_toolPanel->answerState(), enabled);
    m_toolPanel->setRosterEnabled(enabled);
}

void CPaletteWidget::handlePageKey(QKeyEvent* event) {
    StandinCalls::stub(kPaletteWidgetClass, "handlePageKey", event ? event->key() : 0);
}
void CPaletteWidget::showToolBarGuide() {
    StandinCalls::stub(kPaletteWidgetClass, "showToolBarGuide");
}
void CPaletteWidget::closeToolBarGuide() {
    StandinCalls::stub(kPaletteWidgetClass, "closeToolBarGuide");
}
void CPaletteWidget::closeRedPacketsDialog() {
    StandinCalls::stub(kPaletteWidgetClass, "closeRedPacketsDialog");
    if (m_toolPanel) m_toolPanel->closeRedPacketsDialog();
}
void CPaletteWidget::setSelfStudying(bool studying) {
    StandinCalls::stub(kPaletteWidgetClass, "setSelfStudying", studying);
    if (!m_toolPanel) return;
    m_toolPanel->setStudyRoomState(studying);
    m_toolPanel->onUpdateBtStatus();
}
void CPaletteWidget::setResourceLibraryEnabled(bool enabled) {
    StandinCalls::stub(kPaletteWidgetClass, "setResourceLibraryEnabled", enabled);
}
void CPaletteWidget::setVideoPKRunning(bool running) {
    StandinCalls::stub(kPaletteWidgetClass, "setVideoPKRunning", running);
    if (!m_toolPanel) return;
    m_toolPanel->setPKState(running);
    m_toolPanel->onUpdateBtStatus();
}
void CPaletteWidget::setGroupRoomConnecting(bool connecting) {
    StandinCalls::stub(kPaletteWidgetClass, "setGroupRoomConnecting", connecting);
    if (!m_toolPanel) return;
    m_toolPanel->setGroupRoomState(connecting);
    m_toolPanel->onUpdateBtStatus();
}
void CPaletteWidget::clearAnswerToolTip() {
    StandinCalls::stub(kPaletteWidgetClass, "clearAnswerToolTip");
    if (m_toolPanel) m_toolPanel->updateAnswerButton();
}
void CPaletteWidget::updateRandomSelectionTip() {
    StandinCalls::stub(kPaletteWidgetClass, "updateRandomSelectionTip");
    if (m_toolPanel) m_toolPanel->updateChooseButton();
}
void CPaletteWidget::updateCurrentCourseware(int state, const QString& id) {
    StandinCalls::stub(kPaletteWidgetClass, "updateCurrentCourseware", state, id);
}
void CPaletteWidget::setAnswerMode(int mode) {
    StandinCalls::stub(kPaletteWidgetClass, "setAnswerMode", mode);
    m_answerMode = mode;
}
void CPaletteWidget::onFormAnswerStatusChanged(QString status) {
    StandinCalls::stub(kPaletteWidgetClass, "onFormAnswerStatusChanged", status);
    bool ok = false;
    const int mode = status.toInt(&ok);
    if (ok)
        m_answerMode = mode;
    else
        qWarning() << "CPaletteWidget: answer state is no number:" << status;
}
void CPaletteWidget::onUpdateAnswerBtnStatus() {
    StandinCalls::stub(kPaletteWidgetClass, "onUpdateAnswerBtnStatus");
}
void CPaletteWidget::onOrxPageNumUpdate(int pageCount) {
    StandinCalls::stub(kPaletteWidgetClass, "onOrxPageNumUpdate", pageCount);
}
void CPaletteWidget::onCoursePageChanged(int page) {
    StandinCalls::stub(kPaletteWidgetClass, "onCoursePageChanged", page);
}
void CPaletteWidget::onGetCurrentPaletteMsg() {
    StandinCalls::stub(kPaletteWidgetClass, "onGetCurrentPaletteMsg");
}
