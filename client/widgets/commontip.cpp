/*
 * Paints a light-blue bubble with an arrow and text, and swaps its icon for an animation while
 * active. A press flips the active flag, signals it and then starts or stops the movie in the icon
 * label. The remembered icon path outlives the animation, so stopping can put the icon back.
 */
#include "commontip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QStyle>

CCommonTip::CCommonTip(QWidget* parent) : QWidget(parent) {
    m_iconLabel = new QLabel(this);
    m_iconLabel->setCursor(Qt::PointingHandCursor);
    m_movie = new QMovie(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_iconLabel);
    layout->addStretch();
    m_iconLabel->setMovie(m_movie);
    setCursor(Qt::PointingHandCursor);
}

CCommonTip::~CCommonTip() {
    if (m_movie) {
        m_movie->stop();
        m_movie->deleteLater();
    }
}

void CCommonTip::setText(const QString& text) {
    if (text.isEmpty()) return;
    m_text = text;
}

void CCommonTip::setMovieFile(const QString& path) {
    ensureMovie()->setFileName(path);
}

void CCommonTip::setIcon(const QString& path) {
    // An empty path blanks the shown icon but keeps m_iconPath; startMovie relies on this to hide
    // the icon, and stopMovie to restore it.
    if (!path.isEmpty()) m_iconPath = path;
    m_iconLabel->style()->unpolish(m_iconLabel);
    m_iconLabel->setStyleSheet(
        QStringLiteral("min-width:20px; max-width:20px; min-height:20px; max-height:20px;"
                       "background:rgb(231, 242, 255);border-image:url(%1);")
            .arg(path));
    m_iconLabel->style()->polish(m_iconLabel);
}

QMovie* CCommonTip::ensureMovie() {
    if (!m_movie) m_movie = new QMovie(this);
    return m_movie;
}

void CCommonTip::startMovie() {
    setIcon(QString());
    QMovie* movie = ensureMovie();
    movie->stop();
    // Needed on each start, because stopMovie detaches the movie from the label.
    m_iconLabel->setMovie(movie);
    if (movie->state() != QMovie::Running) movie->start();
}

void CCommonTip::stopMovie() {
    ensureMovie()->stop();
    m_iconLabel->setMovie(nullptr);
    m_iconLabel->clear();
    setIcon(m_iconPath);
    m_active = false;
}

void CCommonTip::mousePressEvent(QMouseEvent* event) {
    Q_UNUSED(event);
    m_active = !m_active;
    emit sigClicked(m_active);
    // The flag is read again after the signal: a directly connected slot that calls stopMovie()
    // clears it, and the movie does not start.
    if (m_active)
        startMovie();
    else
        stopMovie();
}

void CCommonTip::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    const int x = 0, y = 0, w = width(), h = height();
    const QColor fill(231, 242, 255);
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRect(x + 5, y, w - 5, h), 4, 4);
    // The tip of the arrow touches the left edge at half height: for a height of 30 the points are
    // (5, 10), (0, 15) and (5, 20).
    const QPoint arrow[3] = {QPoint(x + 5, y + h / 3), QPoint(x, y + h / 2),
                             QPoint(x + 5, y + 2 * h / 3)};
    painter.setPen(fill);
    painter.drawPolygon(arrow, 3);

    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(111, 178, 255));
    // The text starts at 36 to clear the icon, which takes 20 pixels after a margin of 10.
    painter.drawText(QRect(x + 36, y, w, h),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, m_text);
}
