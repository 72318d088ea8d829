/*
 * Puts a close button and a name label on a fixed-size tab and restyles the tab as the pointer and
 * the active flag change. The flag set by setActiveFlag is the state that counts: enterEvent and
 * leaveEvent read it to pick the sheet, while the close button follows the pointer alone. The id
 * takes no part in the drawing and only travels out with sigClose.
 */
#include "ccoursewarebtn.h"

#include "ccoursenamelabel.h"
#include "palettelooks.h"
#include "voclientglobal.h"

#include <QResizeEvent>
#include <QTextDocument>

CCoursewareBtn::CCoursewareBtn(QWidget* parent) : QPushButton(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    m_closeButton = new QPushButton(this);
    m_nameLabel = new CCourseNameLabel(this);
    // Lets a press on the name fall through to the tab, so that it counts as the tab's own click.
    m_nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    initUI();
    // The id is read when the click comes, so one set after construction is the one reported.
    connect(m_closeButton, &QPushButton::clicked, this, [this] { emit sigClose(m_strId); });
}

// Needs both children to exist already. The fixed size is set before the label's geometry, which
// takes its width from it.
void CCoursewareBtn::initUI() {
    VoClientGlobal::loadIconFont();
    setFixedSize(35, 170);
    m_closeButton->setGeometry(10, 15, 13, 13);
    m_closeButton->hide();
    m_closeButton->setFont(VoClientGlobal::iconFont(18));
    m_closeButton->setText(QString(QChar(0xE626)));
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{background:transparent;border-radius:2px;border:0px;color:#B4B9C5;}"));
    // The label spans y 30 to 155, just below the close button, which ends at 15 + 13 = 28.
    m_nameLabel->setGeometry(0, 30, width(), 125);
    m_nameLabel->setStyleSheet(QStringLiteral(
        "background:transparent;border:0px;color:#ffffff;;font-size:12px;border:0px solid red;"));
    // Both sheets select by this object name; without it their rules would match nothing.
    setObjectName(QStringLiteral("CCoursewareBtn"));
    setStyleSheet(inactiveSheet());
}

QString CCoursewareBtn::activeSheet() {
    return QStringLiteral(
        "#CCoursewareBtn{background:rgb(92,92,92);border:0px; border-radius:4px;}"
        "#CCoursewareBtn::hover{background:rgb(92,92,92);border:0px; border-radius:4px;}");
}

// Unlike the active sheet, this one has a lighter hover rule, so an inactive tab under the pointer
// takes the active tab's grey without a change of sheet.
QString CCoursewareBtn::inactiveSheet() {
    return QStringLiteral(
        "#CCoursewareBtn{background:rgb(41,41,41);border:0px; border-radius:4px;}"
        "#CCoursewareBtn::hover{background:rgb(92,92,92);border:0px; border-radius:4px;}");
}

// The label's text is assigned directly, so the label has to be told to repaint. In the tool tip,
// a name such as "<b>a</b>" is escaped and shown letter for letter, and white-space:pre keeps its
// runs of spaces.
void CCoursewareBtn::setDocName(const QString& name) {
    m_strDocName = name;
    m_nameLabel->m_text = name;
    m_nameLabel->update();
    // The name comes from the service: a tool tip would read markup in it.
    setToolTip(Qt::mightBeRichText(name)
                   ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(name.toHtmlEscaped())
                   : name);
}

void CCoursewareBtn::setActiveFlag(bool active) {
    m_bActiveFlag = active;
    setStyleSheet(active ? activeSheet() : inactiveSheet());
    update();
}

void CCoursewareBtn::enterEvent(QEvent* event) {
    QPushButton::enterEvent(event);
    if (!m_bActiveFlag) setStyleSheet(inactiveSheet());
    m_closeButton->show();
    update();
}

void CCoursewareBtn::leaveEvent(QEvent* event) {
    QPushButton::leaveEvent(event);
    setStyleSheet(m_bActiveFlag ? activeSheet() : inactiveSheet());
    m_closeButton->hide();
    update();
}

void CCoursewareBtn::paintEvent(QPaintEvent*) {
    PaletteLooks::paintStyledBackground(this);
}

// The mask depends on the size, so it is rebuilt at each resize.
void CCoursewareBtn::resizeEvent(QResizeEvent* event) {
    QPushButton::resizeEvent(event);
    setMask(PaletteLooks::roundedMask(size(), 2));
}
