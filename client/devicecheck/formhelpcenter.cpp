/*
 * Holds three help pages in a stacked layout and shows one of them at a time. The pages ask for
 * each other by signal, and the show methods here answer by preparing the target page, switching
 * to it and logging its controls. The boolean passed along says whether the device checks passed
 * so far. Students start on the common questions, other users on the device page. The frame is a
 * tool window over a mask it creates itself, centred on the host window when first shown.
 */
#include "formhelpcenter.h"

#include "formcommonquestion.h"
#include "formdeviceinfo.h"
#include "formonlinehelp.h"
#include "helppageparts.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDebug>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedLayout>

namespace {

constexpr int kHelpCenterWidth = 650;
constexpr int kHelpCenterHeight = 502;

// The controls that lead on from a page, logged where they show.
const QStringList kLoggedControls{QStringLiteral("online_help"), QStringLiteral("device_info"),
                                  QStringLiteral("question_edit"), QStringLiteral("submit_button"),
                                  QStringLiteral("close_button")};

void trackHelp(const char* event) {
    CTrackReporter::instance()->track(QLatin1String(event), QStringLiteral("0090"));
}

}  // namespace

// The frame creates its mask and becomes its child, so deleting the mask deletes the frame too.
// The Tool flag set below still makes it a window of its own, with screen coordinates.
FormHelpCenter::FormHelpCenter(QWidget* parent) : QWidget(new CMaskWidget(parent, 0)) {
    setFixedSize(kHelpCenterWidth, kHelpCenterHeight);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);
    initUi();
}

// Left to ~QWidget, the pages would be deleted after this class's members are gone. A deleted
// child leaves its parent's list, so none is deleted twice.
FormHelpCenter::~FormHelpCenter() {
    // The pages go first: their ends still reach the frame's state.
    delete m_onlineHelpPage;
    delete m_commonQuestionPage;
    delete m_deviceInfoPage;
}

void FormHelpCenter::initUi() {
    m_stackedLayout = new QStackedLayout(this);
    m_stackedLayout->setStackingMode(QStackedLayout::StackOne);
    m_stackedLayout->setContentsMargins(8, 8, 8, 8);
    m_stackedLayout->setSpacing(0);
    m_deviceInfoPage = new FormDeviceInfo(this);
    m_commonQuestionPage = new FormCommonQuestion(this);
    m_onlineHelpPage = new FormOnlineHelp(this);
    m_stackedLayout->addWidget(m_deviceInfoPage);
    m_stackedLayout->addWidget(m_commonQuestionPage);
    m_stackedLayout->addWidget(m_onlineHelpPage);

    connect(m_deviceInfoPage, &FormDeviceInfo::sigGotoOnlineHelp, this,
            &FormHelpCenter::showOnlineHelpPage);
    connect(m_deviceInfoPage, &FormDeviceInfo::sigGotoCommonQuestion, this,
            &FormHelpCenter::showCommonQuestionPage);
    connect(m_deviceInfoPage, &FormDeviceInfo::sigClose, this, &FormHelpCenter::sigClose);
    connect(m_commonQuestionPage, &FormCommonQuestion::sigGotoDeviceInfo, this,
            &FormHelpCenter::showDeviceInfoPage);
    connect(m_commonQuestionPage, &FormCommonQuestion::sigGotoOnlineHelp, this,
            &FormHelpCenter::showOnlineHelpPage);
    connect(m_commonQuestionPage, &FormCommonQuestion::sigClose, this, &FormHelpCenter::sigClose);
    connect(m_onlineHelpPage, &FormOnlineHelp::sigGotoCommonQuestion, this,
            &FormHelpCenter::showCommonQuestionPage);
    connect(m_onlineHelpPage, &FormOnlineHelp::sigClose, this, &FormHelpCenter::sigClose);

    // A student's question page is started once here, and true is passed because no device check
    // has run yet that could have failed.
    if (!CKtVoCore::instance()->isSelfStudent()) {
        showDeviceInfoPage();
        return;
    }
    m_commonQuestionPage->startCheck();
    trackHelp("rhct");
    showCommonQuestionPage(true);
}

void FormHelpCenter::showDeviceInfoPage() {
    if (!m_stackedLayout || !m_deviceInfoPage) return;
    m_stackedLayout->setCurrentWidget(m_deviceInfoPage);
    HelpPageParts::logPlaces(m_deviceInfoPage, kLoggedControls);
    // Every visit starts a new run, so results from an earlier visit are not kept.
    m_deviceInfoPage->startCheck();
    trackHelp("dts");
}

void FormHelpCenter::showCommonQuestionPage(bool ok) {
    if (!m_stackedLayout || !m_commonQuestionPage) return;
    // Set before the switch, so the page appears with the right error state.
    m_commonQuestionPage->setDeviceErrorVisible(!ok);
    m_stackedLayout->setCurrentWidget(m_commonQuestionPage);
    HelpPageParts::logPlaces(m_commonQuestionPage, kLoggedControls);
    trackHelp("rcpb");
}

// Unlike the other two show methods, this one sends no tracking event.
void FormHelpCenter::showOnlineHelpPage(bool ok) {
    if (!m_stackedLayout || !m_onlineHelpPage) return;
    m_onlineHelpPage->setDeviceOk(ok);
    m_stackedLayout->setCurrentWidget(m_onlineHelpPage);
    HelpPageParts::logPlaces(m_onlineHelpPage, kLoggedControls);
}

void FormHelpCenter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
}

void FormHelpCenter::showEvent(QShowEvent* event) {
    // The opener only shows the frame; a tool window left at the origin
    // would sit in the screen's corner.
    if (!m_placed) {
        // Only the first show places the frame; when shown again it keeps the position it has.
        m_placed = true;
        centreOverHost();
    }
    QWidget::showEvent(event);
}

void FormHelpCenter::centreOverHost() {
    auto* mask = qobject_cast<CMaskWidget*>(parentWidget());
    QWidget* host = mask ? mask->hostWidget() : nullptr;
    if (!host) {
        qInfo() << "FormHelpCenter: no window to centre over";
        return;
    }
    // Screen coordinates are needed because the frame is a window of its own. For a 1000 by 700
    // host at (100, 50), the 650 by 502 frame goes to (275, 149); over a smaller host it sticks
    // out evenly on both sides.
    const QRect area(host->mapToGlobal(QPoint(0, 0)), host->size());
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
}
