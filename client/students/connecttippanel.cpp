/*
 * Builds a fixed 202 by 70 panel whose content follows the role read once in the constructor: a
 * student gets the group text and the join button, anybody else the lecturer text. A click on the
 * button sends no application from here. It passes the exam and micro lesson checks of the two
 * managers and ends in a notice or in the group room manager's confirm message. The button starts
 * disabled, and within this class only setApplied(false) enables it.
 */
#include "connecttippanel.h"

#include "cgrouproommanager.h"
#include "cgrouproomstudentiteminfo.h"
#include "cstudyroommanager.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QHBoxLayout>
#include <QDebug>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ConnectTipPanel::ConnectTipPanel(QWidget* parent) : QWidget(parent) {
    setFixedSize(202, 70);
    // Qt::Tool makes the panel a window of its own even with a parent, so its position is in
    // global coordinates.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // close() also deletes the panel, so a plain pointer to it must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_showLabel = new QLabel(this);
    m_showLabel->setObjectName(QStringLiteral("showLabel"));
    m_showLabel->setScaledContents(true);
    layout->addWidget(m_showLabel);

    // Both labels and the button are always created and only their visibility differs, so the
    // accessors and setApplied need no null checks.
    const bool student = CKtVoCore::instance()->isSelfStudent();
    auto* inner = new QVBoxLayout(m_showLabel);
    inner->setContentsMargins(0, 12, 13, 10);
    inner->setSpacing(4);
    inner->addStretch();
    m_tutorTipLabel = new QLabel(tr("The lecturer \n is connecting"), m_showLabel);
    m_tutorTipLabel->setObjectName(QStringLiteral("tutor_tip_label"));
    m_tutorTipLabel->setWordWrap(false);
    m_tutorTipLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_tutorTipLabel->setVisible(!student);
    inner->addWidget(m_tutorTipLabel);
    m_connectTipLabel = new QLabel(tr("Group connecting..."), m_showLabel);
    m_connectTipLabel->setObjectName(QStringLiteral("connect_tip_label"));
    m_connectTipLabel->setWordWrap(false);
    m_connectTipLabel->setAlignment(Qt::AlignRight);
    m_connectTipLabel->setVisible(student);
    inner->addWidget(m_connectTipLabel, 0, Qt::AlignRight);
    m_joinButton = new QPushButton(tr("Apply join"), m_showLabel);
    m_joinButton->setObjectName(QStringLiteral("join_button"));
    m_joinButton->setFlat(true);
    m_joinButton->setEnabled(false);
    m_joinButton->setFocusPolicy(Qt::NoFocus);
    m_joinButton->setCursor(Qt::PointingHandCursor);
    m_joinButton->setVisible(student);
    inner->addWidget(m_joinButton, 0, Qt::AlignRight);
    inner->addStretch();
    connect(m_joinButton, &QPushButton::clicked, this, &ConnectTipPanel::onJoinClicked);

    setStyleSheet(QStringLiteral(
        "ConnectTipPanel{background:transparent;border:none;}"
        "#showLabel{border-image:url(:/res/images/grouproom/connect_tip_background.png);"
        "border-radius:8px;}"
        "#tutor_tip_label,#connect_tip_label{background:transparent;font-family:\"Microsoft "
        "YaHei\";font-size:12px;font-weight:400;color:white;padding-right:5px;}"
        "#join_button{min-width:88px;max-width:88px;min-height:28px;max-height:28px;"
        "background:rgba(239,76,79,1);border-radius:14px;font-family:\"Microsoft YaHei\";"
        "font-size:14px;font-weight:500;color:white;text-align:center;}"
        "#join_button:disabled{background:rgba(204,204,204,1);}"));
}

ConnectTipPanel::~ConnectTipPanel() = default;

// Caption and enabled state change together: while "Applied" is shown the button takes no clicks,
// so a second application cannot start from it.
void ConnectTipPanel::setApplied(bool applied) {
    m_joinButton->setText(applied ? tr("Applied") : tr("Apply join"));
    m_joinButton->setEnabled(!applied);
}

void ConnectTipPanel::onJoinClicked() {
    CKtVoCore* core = CKtVoCore::instance();
    if (!core->isSelfStudent()) return;
    auto* window = qobject_cast<QWidget*>(core->mainWindow());
    CStudyRoomManager* study = CStudyRoomManager::instance();
    CGroupRoomManager* rooms = CGroupRoomManager::instance();
    auto toast = [window](const QString& text) {
        CToastMessage::showToast(text, CToastMessage::NOTICE, window, 3000, QString());
    };
    // The first matching branch wins and gives the only notice: a student who is in an exam and in
    // a micro lesson is told about the exam alone. The window is tested last, so the confirm
    // message opens only over a live classroom window.
    if (study->isStudentInExam())
        toast(tr("You could not apply to join when you are in the exam"));
    else if (study->isStudentInMicroLesson())
        toast(tr("You could not apply to join when you are in micro lesson"));
    else if (rooms->isDoorExaming())
        toast(tr("Please apply to join after completing the exam"));
    else if (window && IClassroomWindow::live())
        rooms->showApplyConfirmMessage(window);
    else
        qWarning() << "ConnectTipPanel: no classroom window for the notes";
    // This runs after every branch, so a click answered with a refusal is tracked as well; only a
    // client that is not a student's leaves earlier.
    GroupRoom::track("pc_stu_zbj_xzjs_sqjr");
}
