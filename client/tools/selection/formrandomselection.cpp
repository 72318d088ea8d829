/*
 * Builds the picker window and carries a pick from the handle to the student's buttons. A click on
 * the handle asks CSocketControl for a student; the pick comes in by separate calls,
 * setSelectionInfo first and then setSelectionState(2), which loads the wheel and plays the
 * handle's pull. The pull starts the wheel, and for the class holder the wheel's finished signal
 * frees the handle and sets the step and voice buttons through updateSelectedUser. Those buttons
 * act through CTableMicController on m_info.selectorUser, the record the whole round shares.
 */
#include "formrandomselection.h"

#include "core/csocketcontrol.h"
#include "crandomselector.h"
#include "darktoollook.h"
#include "iconbutton.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPauseAnimation>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>

namespace {

// Private-use code points: they show as icons only in the icon font, and each fits in one QChar.
constexpr ushort kStepUpGlyph = 0xE659;
constexpr ushort kStepDownGlyph = 0xE65F;
constexpr ushort kMicUpGlyph = 0xE681;
constexpr ushort kMicDownGlyph = 0xE67F;
constexpr ushort kCloseGlyph = 0xE70C;

// The labels' disabled look is their own state (a disabled button disables
// them): a selector that names the button's state ("CIconButton:disabled
// QLabel") is matched by Qt without that state, and gave every label the
// disabled look.
const char kStyle[] = R"(
QWidget { font-family: "Microsoft YaHei"; }
QWidget#content_view[operatable="true"] { min-width: 250px; max-width: 250px; min-height: 227px;
    max-height: 227px; background: rgb(69, 69, 69); border-radius: 10px; }
QWidget#content_view[operatable="false"] { min-width: 250px; max-width: 250px; min-height: 190px;
    max-height: 190px; background: rgb(69, 69, 69); border-radius: 10px; }
QLabel#head_label { min-height: 25px; max-height: 25px; background: transparent; font-size: 16px;
    font-weight: 500; color: #ffffff; line-height: 22px; }
QLabel#tip_label { min-width: 120px; min-height: 17px; font-size: 12px; font-weight: 400;
    color: rgba(255, 255, 255, 0.5); line-height: 17px; }
QPushButton#close_button { min-width: 24px; max-width: 24px; min-height: 24px; max-height: 24px;
    background: transparent; color: rgba(255, 255, 255, 0.5); border: none; }
QLabel#head_separator { min-height: 1px; max-height: 1px; background: rgba(255, 255, 255, 0.1); }
QLabel#handle_label { min-width: 12px; max-width: 12px; min-height: 79px; max-height: 79px;
    background: rgba(51, 51, 51, 1); border-radius: 6px; }
QPushButton#handle_bar { min-width: 16px; max-width: 16px; min-height: 16px; max-height: 16px;
    border: none; border-radius: 8px;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(159, 163, 167, 1),
                                stop:1 rgba(111, 117, 123, 1)); }
QLabel#bar_handle { min-width: 6px; max-width: 6px; min-height: 41px; max-height: 41px;
    border-radius: 3px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 rgba(111, 117, 123, 1),
                                stop:0.4 rgba(145, 150, 156, 1), stop:1 rgba(111, 117, 123, 1)); }
CIconButton { min-width: 70px; max-width: 70px; min-height: 26px; max-height: 26px;
    background: rgba(255, 255, 255, 0.2); border: none; border-radius: 4px; }
CIconButton:disabled { background: rgba(255, 255, 255, 0.05); }
CIconButton QLabel#icon { min-width: 20px; max-width: 20px; color: rgba(255, 255, 255, 0.5); }
CIconButton QLabel#icon:disabled { color: rgba(255, 255, 255, 0.1); }
CIconButton QLabel#text { font-size: 12px; font-weight: 500; line-height: 16px;
    color: rgba(255, 255, 255, 0.5); }
CIconButton QLabel#text:disabled { color: rgba(255, 255, 255, 0.1); }
)";

QHBoxLayout* row(int left, int top, int right, int bottom, int spacing) {
    return DarkToolLook::row(left, top, right, bottom, nullptr, spacing);
}

QLabel* namedLabel(const char* name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

// m_holder is read once, before initUI, which takes the window's height and its enabled and
// visible parts from it. A later change of role does not reach a form already built.
FormRandomSelection::FormRandomSelection(QWidget* parent) : QWidget(parent) {
    CKtVoCore* core = CKtVoCore::instance();
    // Qt::Tool makes the form a window of its own even with a parent; without it, a form given a
    // parent is a child inside that parent.
    if (core->isUseCefSelfRendering())
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // An accepted close also deletes the form, so whoever keeps it needs a pointer that notices,
    // such as QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    m_holder = core->isSelfClassHolder();
    DarkToolLook::castShadow(this);
    initUI();
    initStyleSheet();
    connect(m_handleBar, &QPushButton::clicked, this, &FormRandomSelection::onStartRandomSelection);
    // For others the wheel turns and stops with nothing following: their handle stays disabled and
    // their buttons hidden.
    if (m_holder)
        connect(m_selector, &CRandomSelector::sigFinishedSelection, this,
                &FormRandomSelection::onWheelFinished);
    connect(Uifeatures::instance(), &Uifeatures::sigUpdateUserInfo, this,
            &FormRandomSelection::updateSelectedUser);
    // The click goes to CSocketControl; the form does not call its own close here.
    connect(m_closeButton, &QPushButton::clicked, this,
            [] { CSocketControl::instance()->closeSelector(); });
    connect(m_stepButton, &QPushButton::clicked, this, &FormRandomSelection::onStepClicked);
    connect(m_voiceButton, &QPushButton::clicked, this, &FormRandomSelection::onVoiceClicked);
}

FormRandomSelection::~FormRandomSelection() {
    // The pull may still be running. Child objects are deleted after this body, and a signal from
    // the group at that point could start a wheel that is already gone.
    if (m_handleAnimation) m_handleAnimation->blockSignals(true);
}

QSequentialAnimationGroup* FormRandomSelection::handleAnimation() const {
    return m_handleAnimation.data();
}

CKtMessageBox* FormRandomSelection::offlineBox() const {
    return m_offlineBox.data();
}

void FormRandomSelection::initUI() {
    // The lower height is for those who see no button row. The style sheet fixes content_view to
    // the same two sizes, so both places have to change together.
    setFixedSize(250, m_holder ? 227 : 190);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("content_view"));
    m_contentView->setAttribute(Qt::WA_StyledBackground);
    // Read by the [operatable] selectors when the style sheet is applied, so it is set before
    // initStyleSheet runs.
    m_contentView->setProperty("operatable", m_holder);
    outer->addWidget(m_contentView);

    auto* column = new QVBoxLayout(m_contentView);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(8);

    QHBoxLayout* head = row(20, 13, 15, 4, 4);
    auto* title = namedLabel("head_label", tr("Random Selection"), m_contentView);
    m_tipLabel = namedLabel("tip_label", tr("Click handle to start"), m_contentView);
    VoClientGlobal::loadIconFont();
    m_closeButton =
        DarkToolLook::button("close_button", QString(QChar(kCloseGlyph)), m_contentView, true);
    m_closeButton->setFont(VoClientGlobal::iconFont(16));
    head->addWidget(title, 0, Qt::AlignLeft | Qt::AlignBottom);
    head->addWidget(m_tipLabel, 0, Qt::AlignLeft | Qt::AlignBottom);
    head->addStretch();
    head->addWidget(m_closeButton);
    m_tipLabel->setVisible(m_holder);
    m_closeButton->setVisible(m_holder);
    column->addLayout(head);

    auto* separator = namedLabel("head_separator", QString(), m_contentView);
    separator->setFixedHeight(1);
    column->addWidget(separator);

    QHBoxLayout* wheelRow = row(20, 20, 15, 25, 20);
    m_selector = new CRandomSelector(m_contentView);
    m_selector->setObjectName(QStringLiteral("random_selector"));
    m_selector->setFixedSize(179, 80);
    auto* handle = new QWidget(m_contentView);
    handle->setObjectName(QStringLiteral("handle_widget"));
    // The children are placed by hand, since a layout would work against the pos animation of the
    // handle bar. The groove is 12 px wide from x 2 and the stick 6 px wide from x 5, so both are
    // centred on x 8.
    handle->setFixedSize(20, 80);
    auto* groove = namedLabel("handle_label", QString(), handle);
    groove->move(2, 0);
    m_handleBar = DarkToolLook::button("handle_bar", QString(), handle, true);
    m_handleBar->move(kHandleRest);
    m_handleBar->setEnabled(m_holder);
    auto* stick = namedLabel("bar_handle", QString(), handle);
    stick->move(5, 25);
    // Siblings stack in order of creation, so the stick, made after the bar, would otherwise cover
    // it.
    stick->stackUnder(m_handleBar);
    wheelRow->addWidget(m_selector);
    wheelRow->addWidget(handle, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(wheelRow);
    column->addStretch();

    // The row fills the width exactly: two margins of 40, two buttons of 70 and a gap of 30 make
    // 250.
    QHBoxLayout* buttons = row(40, 0, 40, 0, 30);
    m_stepButton = new CIconButton(m_contentView, 1);
    m_stepButton->setObjectName(QStringLiteral("stepup_button"));
    m_voiceButton = new CIconButton(m_contentView, 1);
    m_voiceButton->setObjectName(QStringLiteral("lianmai_button"));
    for (CIconButton* b : {m_stepButton, m_voiceButton}) {
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::NoFocus);
        b->setEnabled(false);
        b->setVisible(m_holder);
    }
    m_stepButton->setIconAndText(QChar(kStepUpGlyph), tr("StepUp"));
    m_voiceButton->setIconAndText(QChar(kMicUpGlyph), tr("MicUp"));
    buttons->addWidget(m_stepButton, 0, Qt::AlignLeft);
    buttons->addWidget(m_voiceButton, 0, Qt::AlignRight);
    column->addLayout(buttons);
}

void FormRandomSelection::initStyleSheet() {
    setStyleSheet(QLatin1String(kStyle));
}

// Only stores the record. The wheel takes it up at the next setSelectionState, so this call comes
// first; updateSelectedUser compares with the new id at once.
void FormRandomSelection::setSelectionInfo(const RandomSelectionInfo& info) {
    m_info = info;
}

// States 0 and 1 load the wheel without turning it, state 2 loads it and starts the pull. Another
// value is logged and changes nothing but m_state.
void FormRandomSelection::setSelectionState(int state) {
    m_state = state;
    const KtUserInfo& picked = m_info.selectorUser;
    if (state == 0 || state == 1) {
        m_handleBar->setEnabled(m_holder);
        m_tipLabel->setVisible(m_holder);
        m_closeButton->setVisible(m_holder);
        m_selector->setNames(m_info.selectorUserAllNames, picked.name);
        // Without an id there is nobody to act on. State 1 with an id leaves both buttons as they
        // are.
        if (picked.userId.isEmpty()) {
            m_stepButton->setEnabled(false);
            m_voiceButton->setEnabled(false);
        } else if (state == 0) {
            Uifeatures* ui = Uifeatures::instance();
            // A restored student at the table gets both buttons off, one only on the microphone
            // gets just the step button, and one on neither gets both.
            const bool onTable = ui->isUserOnTable(picked.userId);
            m_stepButton->setEnabled(!onTable);
            m_voiceButton->setEnabled(!onTable && !ui->isUserOnMic(picked.userId));
        }
        return;
    }
    if (state == 2) {
        // Only logged: the spin goes on, and without an id updateSelectedUser later leaves the
        // buttons alone.
        if (picked.userId.isEmpty() || picked.name.isEmpty())
            qWarning().noquote()
                << QStringLiteral("random selection: the pick names nobody (id \"%1\", name \"%2\")")
                       .arg(picked.userId, picked.name);
        // Keeps the handle from asking for another pick during the spin; onWheelFinished enables
        // it again for the holder.
        m_handleBar->setEnabled(false);
        // Loaded before the pull, or the wheel would look for the earlier target. With an empty
        // list setNames keeps the old drum, and the wheel turns with that.
        m_selector->setNames(m_info.selectorUserAllNames, picked.name);
        playHandleAnimation();
        return;
    }
    qWarning().noquote() << QStringLiteral("random selection: unknown state %1").arg(state);
}

void FormRandomSelection::playHandleAnimation() {
    // A pick while the previous one still pulls starts the pull afresh.
    if (m_handleAnimation) m_handleAnimation->stop();
    // A stopped pull leaves the bar wherever it had got to.
    m_handleBar->move(kHandleRest);
    auto* group = new QSequentialAnimationGroup(m_handleBar);
    auto* down = new QPropertyAnimation(m_handleBar, "pos", group);
    down->setDuration(600);
    down->setStartValue(kHandleRest);
    down->setEndValue(kHandleRest + QPoint(0, 12));
    auto* back = new QPropertyAnimation(m_handleBar, "pos", group);
    back->setDuration(400);
    back->setStartValue(kHandleRest);
    back->setEndValue(kHandleRest);
    group->addAnimation(down);
    group->addAnimation(back);
    group->addPause(300);
    // Fires as each later part becomes current, at 600 ms and again at 1000 ms, and each start
    // call begins the wheel's 3 second wait afresh. The wheel therefore stops no sooner than about
    // 4 seconds after the pull begins.
    connect(group, &QSequentialAnimationGroup::currentAnimationChanged, this,
            [this, group](QAbstractAnimation* current) {
                if (current != group->animationAt(0)) m_selector->start();
            });
    m_handleAnimation = group;
    // The group deletes itself when it ends or is stopped, so each pull builds a new one.
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormRandomSelection::onStartRandomSelection() {
    // Above 0 a student is asked for. Otherwise only the box appears, and its right button ends
    // the selection through closeSelector.
    if (CKtVoCore::instance()->m_courseInfo.userListState > 0) {
        CSocketControl::instance()->selectStudent();
    } else {
        auto* box = new CKtMessageBox(this, true, 0);
        box->setContent(tr("All students in the class are offline and cannot be randomly selected"));
        box->showRightButtonOnly();
        box->hideCloseButton();
        box->setRightButtonText(tr("I Known"));
        connect(box, &KtBaseMsgBox::sigBtRightClicked, this,
                [] { CSocketControl::instance()->closeSelector(); });
        m_offlineBox = box;
        box->showMsgBox();
        box->raise();
    }
    // Off in both cases, as the buttons still belong to the previous student.
    m_stepButton->setEnabled(false);
    m_voiceButton->setEnabled(false);
}

// Starts from the record stored with the pick; later changes arrive through sigUpdateUserInfo.
void FormRandomSelection::onWheelFinished() {
    m_handleBar->setEnabled(true);
    updateSelectedUser(m_info.selectorUser);
}

void FormRandomSelection::updateSelectedUser(const KtUserInfo& user) {
    // An empty id is refused first, or it would match a pick that names nobody. Updates about
    // other students end here too.
    if (user.userId.isEmpty() || user.userId != m_info.selectorUser.userId) return;
    updateStepButton(user);
    updateMicButton(user);
    // The same two flags go to Uifeatures, the object the click handlers ask which way to switch.
    Uifeatures::instance()->updateUserMediaState(user.userId, user.onTable, user.onRtVoice);
}

void FormRandomSelection::updateStepButton(const KtUserInfo& user) {
    if (user.onTable)
        m_stepButton->setIconAndText(QChar(kStepDownGlyph), tr("StepDown"));
    else
        m_stepButton->setIconAndText(QChar(kStepUpGlyph), tr("StepUp"));
    // An offline student turns the button off, but its label still follows onTable.
    m_stepButton->setEnabled(user.online);
}

void FormRandomSelection::updateMicButton(const KtUserInfo& user) {
    if (user.onRtVoice)
        m_voiceButton->setIconAndText(QChar(kMicDownGlyph), tr("MicDown"));
    else
        m_voiceButton->setIconAndText(QChar(kMicUpGlyph), tr("MicUp"));
    // An online student at the table has StepDown enabled and this button off, with its label
    // still following onRtVoice.
    m_voiceButton->setEnabled(user.online && !user.onTable);
}

// The direction comes from Uifeatures at the time of the click, not from the button's label. The
// label is not set here; updateSelectedUser sets it when it is given the student's new state.
void FormRandomSelection::onStepClicked() {
    const QString& id = m_info.selectorUser.userId;
    if (id.isEmpty()) return;
    CTableMicController* controller = CTableMicController::instance();
    if (Uifeatures::instance()->isUserOnTable(id))
        controller->userStepDown(id);
    else
        controller->userStepUp(VoClientGlobal::TABLE, id, -1, QRect());
}

// Works like onStepClicked, with isUserOnMic deciding between closing and opening the voice.
void FormRandomSelection::onVoiceClicked() {
    const QString& id = m_info.selectorUser.userId;
    if (id.isEmpty()) return;
    CTableMicController* controller = CTableMicController::instance();
    if (Uifeatures::instance()->isUserOnMic(id))
        controller->closeRTVoice(id);
    else
        controller->openRTVoice(id, -1);
}
