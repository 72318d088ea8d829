#include "animationbutton.h"

#include "tipswidget.h"
#include "watchupdateobject.h"

#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

CAnimationButton::CAnimationButton(QWidget* parent) : QPushButton(parent) {
    // On high-density screens the parent keeps traces of the pulsing button
    // unless it is repainted with it.
    auto* watcher = new CWatchUpdateObject(parent, this);
    watcher->watch(this);
}

CAnimationButton::~CAnimationButton() = default;

void CAnimationButton::drawButtonImage(QSize size, QColor fill, int radius, QString text,
                                       int pixelSize, QColor textColor) {
    const QRect rect(QPoint(0, 0), size);
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    m_image = QImage(rect.size(), QImage::Format_ARGB32);
    m_image.fill(Qt::transparent);
    QPainter painter(&m_image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillPath(path, fill);
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Medium);
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.end();
    update();
}

void CAnimationButton::startAnimation(QRect from, QRect to, int fromFontSize, int toFontSize) {
    Q_UNUSED(fromFontSize);
    Q_UNUSED(toFontSize);
    if (!m_geometryGroup) {
        m_geometryGroup = new QSequentialAnimationGroup(this);
        connect(m_geometryGroup, &QAbstractAnimation::finished, this,
                &CAnimationButton::onAnimationGroupFinished);
        const QRect steps[][2] = {{from, to}, {to, from}};
        for (const auto& step : steps) {
            auto* grow = new QPropertyAnimation(this, "geometry", m_geometryGroup);
            grow->setDuration(500);
            grow->setStartValue(step[0]);
            grow->setEndValue(step[1]);
            m_geometryGroup->addAnimation(grow);
        }
    }
    m_geometryGroup->start();
}

void CAnimationButton::stopAnimation() {
    if (m_geometryGroup) m_geometryGroup->stop();
}

void CAnimationButton::setTipText(const QString& text) {
    m_tipText = text;
    if (m_tipWidget) m_tipWidget->setText(text);
}

void CAnimationButton::setStyleSheetTemplate(const QString& styleTemplate) {
    if (m_styleTemplate == styleTemplate) return;
    m_styleTemplate = styleTemplate;
    applyStyleSheet();
}

void CAnimationButton::setFontSize(int size) {
    if (m_fontSize == size) return;
    m_fontSize = size;
    applyStyleSheet();
}

void CAnimationButton::applyStyleSheet() {
    QString sheet = m_styleTemplate;
    setStyleSheet(sheet.replace(QStringLiteral("%1"), QString::number(m_fontSize)));
}

void CAnimationButton::paintEvent(QPaintEvent* event) {
    if (m_image.isNull()) {
        QPushButton::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(rect(), m_image);
}

void CAnimationButton::showEvent(QShowEvent* event) {
    QPushButton::showEvent(event);
    if (!m_tipWidget) {
        m_tipWidget = new CTipsWidget(this, true, QStringLiteral("#000000"),
                                      QStringLiteral("#FFFFFF"), 4, false);
        m_tipWidget->setTextAlignment(Qt::AlignHCenter);
    }
    if (m_tipWidget && !m_tipText.isEmpty()) {
        m_tipWidget->setText(m_tipText);
        m_tipWidget->show();
        const QRect r = rect();
        const QPoint topMiddle = mapToGlobal(QPoint(r.left() + r.width() / 2, r.top() - 6));
        m_tipWidget->move(topMiddle -
                          QPoint(m_tipWidget->width() / 2, m_tipWidget->height()));
    }
}

void CAnimationButton::hideEvent(QHideEvent* event) {
    QPushButton::hideEvent(event);
    if (m_tipWidget) m_tipWidget->hide();
}

void CAnimationButton::onAnimationGroupFinished() {
    if (m_geometryGroup) m_geometryGroup->start();
}

void CAnimationButton::onTextAnimationGroupFinished() {
    if (m_textGroup) m_textGroup->start();
}
