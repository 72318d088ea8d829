#include "cformagreeswitchtotutor.h"

#include "core/csocketcontrol.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The title holds two lines of 24 px: a 24 px floor keeps one line visible
// and the 48 px ceiling both, inside the form's fixed 175 px.
const char kAgreeFormQss[] =
    "CFormAgreeSwitchToTutor{min-width:280px;max-width:280px;min-height:175px;max-height:175px;"
    "background:rgba(29,30,34,0.8);border:none;border-radius:10px;}"
    "QLabel#title_label{min-height:24px;max-height:48px;background:transparent;border:none;"
    "font-size:15px;font-family:\"Microsoft YaHei\";font-weight:700;"
    "color:rgba(255,255,255,1);line-height:24px;}"
    "QPushButton#agree_button{min-width:110px;max-width:110px;min-height:44px;max-height:44px;"
    "background:rgba(239,76,79,1);border:none;border-radius:22px;"
    "font-family:\"Microsoft YaHei\";font-weight:700;font-size:15px;"
    "color:rgba(255,255,255,1);line-height:22px;}";

}  // namespace

CFormAgreeSwitchToTutor::CFormAgreeSwitchToTutor(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(31, 33, 25, 20);
    layout->setSpacing(0);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("title_label"));
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setText(tr("application by the lecturer") + QStringLiteral("\r\n") +
                          tr("Please click to accept the class permission"));
    layout->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(30);

    m_agreeButton = new QPushButton(this);
    m_agreeButton->setObjectName(QStringLiteral("agree_button"));
    m_agreeButton->setText(tr("agree"));
    m_agreeButton->setFocusPolicy(Qt::NoFocus);
    m_agreeButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(m_agreeButton, 0, Qt::AlignHCenter);
    connect(m_agreeButton, &QPushButton::clicked, this,
            &CFormAgreeSwitchToTutor::onAgreeSwitchToTutor);

    setStyleSheet(QString::fromLatin1(kAgreeFormQss));
    // The size comes from the style sheet; the window places the form by its
    // width before showing it.
    ensurePolished();
}

CFormAgreeSwitchToTutor::~CFormAgreeSwitchToTutor() = default;

void CFormAgreeSwitchToTutor::onAgreeSwitchToTutor() {
    // One acceptance per form: a second click before the deferred delete
    // (or a queued one) must not send again.
    if (!m_agreeButton->isEnabled()) return;
    m_agreeButton->setEnabled(false);
    CSocketControl::instance()->agreeSwitchToTutor();
    close();
}

void CFormAgreeSwitchToTutor::paintEvent(QPaintEvent* event) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
