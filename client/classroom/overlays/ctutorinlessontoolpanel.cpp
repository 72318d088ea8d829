/*
 * Builds a narrow dark bar with two right-aligned buttons, one for the answer state and one for
 * the roster, and keeps the answer button in step with an integer state. Construction creates the
 * buttons first and then applies one style sheet that finds them by object name and by their
 * "state" property. Later calls to setAnswerState switch the answer button between hidden,
 * answering and data looks. A roster click goes to the live classroom window, if there is one, and
 * is then reported to the tracker.
 */
#include "ctutorinlessontoolpanel.h"

#include "answerformbtn.h"
#include "climitdclickpushbutton.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>

CTutorInLessonToolPanel::CTutorInLessonToolPanel(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    initUI();
    initStyle();
}

CTutorInLessonToolPanel::~CTutorInLessonToolPanel() = default;

void CTutorInLessonToolPanel::initUI() {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 10, 0);
    layout->setSpacing(10);

    // Starts hidden, which matches the initial m_answerState of 0, so a first setAnswerState(0)
    // may return early and the bar is still right.
    m_answerButton = new AnswerFormBtn(this);
    m_answerButton->setObjectName(QStringLiteral("answer_machine_button"));
    m_answerButton->setFocusPolicy(Qt::NoFocus);
    m_answerButton->setCursor(Qt::PointingHandCursor);
    m_answerButton->setFlat(true);
    m_answerButton->setMinimumSize(60, 26);
    // This property picks the look in the style sheet, "1" for green text and "2" for grey. It is
    // not the number given to setAnswerState: state 2 uses look "1".
    m_answerButton->setProperty("state", QStringLiteral("1"));
    m_answerButton->setActive(false);
    CLimitDClickPushButton::install(m_answerButton, 1000);
    m_answerButton->hide();

    m_musterRosterButton = new QPushButton(tr("Muster Roster"), this);
    m_musterRosterButton->setObjectName(QStringLiteral("tutor_muster_roster_button"));
    m_musterRosterButton->setCursor(Qt::PointingHandCursor);
    m_musterRosterButton->setFlat(true);
    m_musterRosterButton->setFocusPolicy(Qt::NoFocus);
    CLimitDClickPushButton::install(m_musterRosterButton, 1000);

    // The stretch comes before the buttons, so it takes the spare width and pushes them to the
    // right edge.
    layout->addStretch();
    layout->addWidget(m_answerButton, 0, Qt::AlignVCenter);
    layout->addWidget(m_musterRosterButton, 0, Qt::AlignVCenter);
    // Only the roster button is wired here; the answer button is handed out through
    // answerButton().
    connect(m_musterRosterButton, &QPushButton::clicked, this,
            &CTutorInLessonToolPanel::onMusterRosterClicked);
}

void CTutorInLessonToolPanel::initStyle() {
    // A QWidget subclass paints the background of its style sheet only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    // The selectors repeat the class name and the object names set in initUI, so renaming either
    // one drops its styling without an error.
    setStyleSheet(QStringLiteral(
        "CTutorInLessonToolPanel{background-color:rgb(51,51,51);border:none;}"
        "QPushButton#tutor_muster_roster_button{min-width:60px;max-width:60px;min-height:26px;"
        "max-height:26px;background-color:rgb(92,92,92);border-radius:4px;border:none;"
        "font-family:\"Microsoft YaHei\";font-size:12px;font-weight:500;"
        "color:rgba(255,255,255,0.8);}"
        "QPushButton#tutor_muster_roster_button:hover,"
        "QPushButton#tutor_muster_roster_button:pressed{background-color:rgb(113,113,113);}"
        "QPushButton#answer_machine_button[state=\"1\"]{min-height:26px;"
        "max-height:26px;background-color:rgb(92,92,92);border-radius:4px;border:none;"
        "color:rgb(127,255,0);font-size:12px;font-weight:500;}"
        "QPushButton#answer_machine_button[state=\"1\"]:hover{background-color:rgb(113,113,113);"
        "color:rgb(127,255,0);}"
        "QPushButton#answer_machine_button[state=\"2\"]{min-height:26px;"
        "max-height:26px;background-color:rgb(92,92,92);border-radius:4px;border:none;"
        "color:rgb(160,160,160);font-size:12px;font-weight:500;}"
        "QPushButton#answer_machine_button[state=\"2\"]:hover{background-color:rgb(113,113,113);"
        "color:rgb(160,160,160);}"));
}

void CTutorInLessonToolPanel::setAnswerState(int state) {
    // A repeated state ends here, which spares the button a needless restyle.
    if (state == m_answerState) return;
    m_answerState = state;
    if (!m_answerButton) return;
    // Both values hide the button, yet the new one is already stored, so answerState() still tells
    // 0 from 1.
    if (state == 0 || state == 1) {
        m_answerButton->setActive(false);
        m_answerButton->hide();
        return;
    }
    QString text;
    QString look;
    // State 2 means answering. Every other value that gets this far, negative ones included, takes
    // the data branch.
    if (state == 2) {
        text = tr(" Answering");
        look = QStringLiteral("1");
        m_answerButton->setActive(true);
    } else {
        text = tr("Answer Data");
        m_answerButton->resize(60, 26);
        m_answerButton->setMinimumWidth(56);
        look = QStringLiteral("2");
        m_answerButton->setActive(false);
    }
    m_answerButton->show();
    if (!text.isEmpty()) m_answerButton->setText(text);
    // Qt does not re-evaluate property selectors when a dynamic property changes, so the style is
    // removed and applied again. Going from state 2 to 3 changes the look from "1" to "2", and
    // without the two calls below the text would stay green.
    m_answerButton->setProperty("state", look);
    m_answerButton->style()->unpolish(m_answerButton);
    m_answerButton->style()->polish(m_answerButton);
}

void CTutorInLessonToolPanel::onMusterRosterClicked() {
    // The classroom window opens the roster; outside one the click is only counted.
    if (IClassroomWindow* window = IClassroomWindow::live())
        window->showMusterRoster(true);
    else if (CKtVoCore::instance()->mainWindow())
        qWarning() << "CTutorInLessonToolPanel: the main window opens no muster roster";
    CTrackReporter::instance()->track(QStringLiteral("hmc"), QStringLiteral("0090"));
}
