// The tool panel's menu of an existing self-study room.
#include "studysettingmenu.h"

#include "core/csocketcontrol.h"
#include "cstudyroommanager.h"
#include "examwidgets.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Builds a menu with two buttons and handles their clicks. The constructor hands the style sheet
// to the base class, then initUI fills the base's panel and connects the buttons to the two slots.
// Viewing data asks the room manager for the room's state, then goes to the socket control or to a
// failure toast. Studying again clears the manager's tasks and hands over to the classroom window.
const char kStudyMenuStyle[] = R"(
QWidget#main_widget { background: rgba(69, 69, 69, 1); border-radius: 4px; }
QLabel#title_label { color: #FFFFFF; font-size: 14px; }
QPushButton#view_data_button { color: #3392FF; font-size: 12px; border: none; background: transparent; }
QWidget#separator_line { background: rgba(255, 255, 255, 0.1); }
QPushButton#reset_button { color: #FFFFFF; font-size: 12px; border: 1px solid rgba(255, 255, 255, 0.5); border-radius: 14px; background: transparent; }
QLabel#tip_label { color: rgba(255, 255, 255, 0.5); font-size: 12px; }
)";

}  // namespace

CStudySettingMenu::CStudySettingMenu(QWidget* parent)
    : CDarkSettingMenu(QLatin1String(kStudyMenuStyle), parent) {
    initUI();
}

void CStudySettingMenu::initUI() {
    QWidget* main = mainPanel();
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 18);
    column->setSpacing(19);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(15, 10, 15, 13);
    head->setSpacing(5);
    head->addWidget(ExamWidgets::label(QStringLiteral("title_label"), tr("Recent Time"), main));
    head->addStretch();
    m_viewDataButton = ExamWidgets::flatButton(QStringLiteral("view_data_button"), tr("View Data"), main);
    head->addWidget(m_viewDataButton, 0, Qt::AlignRight);

    // The head and its line sit in a layout of their own with spacing 0, so the column's spacing
    // of 19 falls below the line and not between the two.
    auto* top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addLayout(head);
    top->addWidget(ExamWidgets::line(QStringLiteral("separator_line"), main));
    column->addLayout(top);

    m_reStudyButton = ExamWidgets::flatButton(QStringLiteral("reset_button"), tr("ReStudy"), main);
    m_reStudyButton->setFixedSize(88, 28);
    column->addWidget(m_reStudyButton, 0, Qt::AlignHCenter);
    QLabel* tip = ExamWidgets::label(QStringLiteral("tip_label"), tr("*Click to open the latest study data*"), main);
    column->addWidget(tip, 0, Qt::AlignHCenter);

    connect(m_viewDataButton, &QPushButton::clicked, this, &CStudySettingMenu::onViewDataClicked);
    connect(m_reStudyButton, &QPushButton::clicked, this, &CStudySettingMenu::onReStudyClicked);
}

// Three outcomes: an ended room UI is reopened by the current room's id, a current room that has
// not ended gives the failure toast, and with neither nothing is shown. The menu hides in each
// case.
void CStudySettingMenu::onViewDataClicked() {
    CStudyRoomManager* manager = CStudyRoomManager::instance();
    if (manager->isStudyRoomUIEnded()) {
        CSocketControl::instance()->reopenStudyRoom(manager->currentStudyRoomId());
    } else if (manager->hasCurrentStudyRoom()) {
        CToastMessage::showToast(tr("Failed to view self-study data"), CToastMessage::FAILURE,
                                 qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()), 3000);
    }
    hide();
}

void CStudySettingMenu::onReStudyClicked() {
    IClassroomWindow* window = IClassroomWindow::live();
    // Checked before anything changes: without a live window the tasks are kept and the menu stays
    // open.
    if (!window) return;
    // Clear first: a CStudyTaskSetting reads the manager's state while it is being constructed, so
    // tasks cleared after that would not reach its rows.
    CStudyRoomManager::instance()->clearStudyTasks();
    window->showStudyTaskSetting(true);
    hide();
}
