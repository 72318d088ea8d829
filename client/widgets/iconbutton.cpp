#include "iconbutton.h"

#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

CIconButton::CIconButton(QWidget* parent, int layoutMode) : QPushButton(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 8, 0);
    m_layout->setSpacing(m_spacing);

    VoClientGlobal::loadIconFont();
    m_iconLabel = new QLabel(this);
    m_iconLabel->setObjectName(QStringLiteral("icon"));
    m_iconLabel->setFont(VoClientGlobal::iconFont(18));
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("text"));

    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    if (layoutMode == 1) {
        m_iconLabel->setAlignment(right);
        m_textLabel->setAlignment(left);
        m_layout->addWidget(m_iconLabel, 0, left);
        m_layout->addWidget(m_textLabel, 0, left);
    } else {
        m_iconLabel->setAlignment(left);
        m_textLabel->setAlignment(right);
        m_layout->addWidget(m_textLabel, 0, right);
        m_layout->addWidget(m_iconLabel, 0, left);
    }
    m_layout->addStretch();
}

CIconButton::~CIconButton() = default;

void CIconButton::setText(const QString& text) {
    if (!m_textLabel) return;
    const QSignalBlocker blocker(m_textLabel);
    m_textLabel->setText(text);
}

QString CIconButton::text() const { return m_textLabel ? m_textLabel->text() : QString(); }

void CIconButton::setIconAndText(QChar icon, const QString& text) {
    setSpacing(icon.isNull() ? 0 : 6);
    // A string holding the null character would still be laid out.
    m_iconLabel->setText(icon.isNull() ? QString() : QString(icon));
    m_textLabel->setText(text);
}

void CIconButton::setSpacing(int spacing) {
    m_spacing = spacing;
    m_layout->setSpacing(spacing);
}
