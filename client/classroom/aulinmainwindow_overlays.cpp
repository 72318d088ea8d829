// The brief covering messages and slide hints the handlers ask for, and the
// feature windows of the request hub.
#include "aulinmainwindow.h"
#include "windowcalllog.h"

#include <QPointer>

#include "cbriefcoveredmsgwidget.h"
#include "cchatemotionpanel.h"
#include "cpalettewidget.h"
#include "ccoursewarewidget.h"
#include "cslidemsgwidget.h"
#include "quizenums.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QDebug>

void CAulinMainWindow::connectFeatureSignals() {
    registerQuizMetaTypes();
    qRegisterMetaType<CompetitiveAnswerInfo>("CompetitiveAnswerInfo");
    qRegisterMetaType<WorkOrderChatInfo>("WorkOrderChatInfo");
    Uifeatures* hub = Uifeatures::instance();
    const bool student = CKtVoCore::instance()->isSelfStudent();
    if (!student) {
        connect(hub, &Uifeatures::sigShowQuestionSetting, this,
                &CAulinMainWindow::showQuestionSetting);
        connect(hub, &Uifeatures::sigShowAnswerResult, this, &CAulinMainWindow::showAnswerResult);
        connect(hub, &Uifeatures::sigShowClassroomExamSetting, this,
                [this](bool visible, ExamSettingInfo* info) {
                    showClassroomExam(visible, info ? *info : ExamSettingInfo());
                });
    }
    connect(hub, &Uifeatures::sigShowCompetitiveAnswer, this,
            &CAulinMainWindow::showCompetitiveAnswer);
    connect(hub, &Uifeatures::sigSetWorkOrderChatVisible, this,
            &CAulinMainWindow::onSetWorkOrderChatVisible, Qt::QueuedConnection);
    if (student) {
        connect(hub, &Uifeatures::sigShowPanelBar, this, &CAulinMainWindow::showPanelBar);
        connect(hub, &Uifeatures::sigShowAnswerPanel, this, &CAulinMainWindow::showAnswerPanel);
        connect(hub, &Uifeatures::sigShowPublishPanel, this, &CAulinMainWindow::showPublishPanel);
    }
}

void CAulinMainWindow::showBriefCoveredMsgWidget(BriefCoveredMsg msg) {
    if (msg.type == CBriefCoveredMsgWidget::WidgetType_RedPacket) {
        // One red-packet overlay queues every packet of the lesson.
        if (!m_redPacketOverlay) {
            m_redPacketOverlay = new CBriefCoveredMsgWidget(msg.type, this);
            m_redPacketOverlay->initRedPacketView();
            m_redPacketOverlay->onMainWindowPosChange(0, 0);
            connect(this, &CAulinMainWindow::sigMainWindowPosChange, m_redPacketOverlay.data(),
                    &CBriefCoveredMsgWidget::onMainWindowPosChange);
        }
        if (isMinimized()) {
            showNormal();
            activateWindow();
        }
        m_redPacketOverlay->showWidget(msg);
    } else {
        auto* overlay = new CBriefCoveredMsgWidget(msg.type, this);
        connect(this, &CAulinMainWindow::sigUpSingInWidget, overlay, [overlay] {
            overlay->show();
            overlay->activateWindow();
        });
        connect(this, &CAulinMainWindow::sigMainWindowPosChange, overlay,
                &CBriefCoveredMsgWidget::onMainWindowPosChange);
        if (msg.type == CBriefCoveredMsgWidget::WidgetType_RedPacketGot ||
            msg.type == CBriefCoveredMsgWidget::WidgetType_RedPacketMissed) {
            // When a grab's result goes, the next waiting packet shows.
            CBriefCoveredMsgWidget::followRedPacketResult(overlay, m_redPacketOverlay);
            connect(overlay, &QObject::destroyed, this, [this] {
                if (m_chatEmotionPanel) m_chatEmotionPanel->hide();
            });
        }
        msg.extraText.clear();
        overlay->showWidget(msg);
    }
    if (m_chatWidget && m_chatEmotionPanel) m_chatEmotionPanel->hide();
}

void CAulinMainWindow::showSlideMsgWidget(int type) {
    logWindowCall("showSlideMsgWidget", type);
    if (!m_slideMsgWidget) {
        m_slideMsgWidget = new CToolControlWidget<CSlideMsgWidget>(this);
        connect(
            m_slideMsgWidget, &CSlideMsgWidget::sigRefreshClass, this, [this] { onRefreshClass(); },
            Qt::QueuedConnection);
        connect(m_slideMsgWidget, &CSlideMsgWidget::sigEndORXQuestion, this,
                &CAulinMainWindow::onEndORXQuestion);
        // "Goto view" turns the teacher's board tool bar to the courseware's
        // question; a client without that bar has nothing to turn.
        if (m_paletteWidget)
            connect(m_slideMsgWidget, &CSlideMsgWidget::sigGotoViewORXAnswer, m_paletteWidget,
                    &CPaletteWidget::gotoOrxCourse);
    }
    m_slideMsgWidget->showWidget(type);
    if (m_chatWidget && m_chatEmotionPanel) m_chatEmotionPanel->hide();
}

void CAulinMainWindow::onEndORXQuestion() {
    if (m_slideMsgWidget) {
        m_slideMsgWidget->deleteLater();
        m_slideMsgWidget = nullptr;
    }
    if (m_coursewareWidget) m_coursewareWidget->sendCloseExamToJs();
}

