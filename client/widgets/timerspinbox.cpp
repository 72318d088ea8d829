#include "timerspinbox.h"

#include "voclientglobal.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

QPushButton* arrowButton(const QString& name, QChar glyph, QWidget* parent) {
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFont(VoClientGlobal::iconFont(14));
    button->setText(QString(glyph));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

QVBoxLayout* column(QWidget* host) {
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

TimerSpinBox::TimerSpinBox(QWidget* parent) : QWidget(parent) {
    VoClientGlobal::loadIconFont();
    QVBoxLayout* layout = column(this);

    auto* upRow = new QWidget(this);
    upRow->setObjectName(QStringLiteral("up_widget"));
    QVBoxLayout* upLayout = column(upRow);
    m_upButton = arrowButton(QStringLiteral("up-button"), QChar(0xE6F3), upRow);
    upLayout->addWidget(m_upButton, 0, Qt::AlignHCenter);
    upLayout->addSpacing(5);

    m_contentLabel = new QLabel(QStringLiteral("0"), this);
    m_contentLabel->setObjectName(QStringLiteral("content-label"));
    m_contentLabel->setAlignment(Qt::AlignCenter);

    auto* downRow = new QWidget(this);
    downRow->setObjectName(QStringLiteral("down_widget"));
    QVBoxLayout* downLayout = column(downRow);
    downLayout->addSpacing(5);
    m_downButton = arrowButton(QStringLiteral("down-button"), QChar(0xE6F5), downRow);
    downLayout->addWidget(m_downButton, 0, Qt::AlignHCenter);

    layout->addWidget(upRow);
    layout->addWidget(m_contentLabel);
    layout->addWidget(downRow);

    connect(m_upButton, SIGNAL(clicked(bool)), this, SLOT(onStepUp()));
    connect(m_downButton, SIGNAL(clicked(bool)), this, SLOT(onStepDown()));

    setStyleSheet(QStringLiteral(
        "TimerSpinBox{background:transparent;border:none;}"
        "TimerSpinBox QWidget#up_widget,TimerSpinBox QWidget#down_widget{min-height:15px;"
        "max-height:15px;background:transparent;border:none;}"
        "TimerSpinBox QPushButton#up-button,TimerSpinBox QPushButton#down-button{"
        "min-width:20px;max-width:20px;background:transparent;border:none;font-size:12px;"
        "font-weight:400;color:rgba(255, 255, 255, 0.3);}"
        "TimerSpinBox QLabel#content-label{min-width:42px;max-width:42px;min-height:76px;"
        "max-height:76px;background:rgba(51, 51, 51, 1);border:none;font-size:48px;"
        "font-family:\"Microsoft YaHei\";color:rgba(255, 255, 255, 1);line-height:67px;"
        "border-radius:8px;font-weight:bold;}"));
}

TimerSpinBox::~TimerSpinBox() = default;

void TimerSpinBox::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void TimerSpinBox::setValue(int value) {
    int shown = value;
    if (value < m_minimum)
        shown = m_minimum;
    else if (value > m_maximum)
        shown = m_maximum;
    const QSignalBlocker blocker(m_contentLabel);
    m_contentLabel->setText(QString::number(shown));
}

void TimerSpinBox::setValue(const QString& text) { setValue(text.toInt(nullptr, 10)); }

int TimerSpinBox::value() const { return m_contentLabel->text().toInt(); }

void TimerSpinBox::setReadOnly(bool readOnly) {
    m_upButton->setVisible(!readOnly);
    m_downButton->setVisible(!readOnly);
}

void TimerSpinBox::setTextColor(const QColor& color) {
    m_contentLabel->setStyleSheet(QStringLiteral("color:rgba(%1, %2, %3, %4)")
                                      .arg(color.red())
                                      .arg(color.green())
                                      .arg(color.blue())
                                      .arg(color.alpha()));
}

void TimerSpinBox::stepTo(int value) {
    setValue(value);
    emit sigValueChanged();
}

void TimerSpinBox::onStepUp() {
    const int v = value();
    const int period = m_maximum + 1;
    // A maximum of -1 leaves nothing to wrap over.
    stepTo(period == 0 ? v : (v + 1) % period);
}

void TimerSpinBox::onStepDown() {
    const int v = value();
    const int period = m_maximum + 1;
    stepTo(period == 0 ? v : (v + m_maximum) % period);
}
