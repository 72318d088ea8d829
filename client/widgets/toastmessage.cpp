#include "toastmessage.h"

#include "kitgeometry.h"
#include "voclientglobal.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QStyle>
#include <QTimer>

namespace {

struct ToastLook {
    ushort glyph;
    const char* background;
    const char* border;
    const char* icon;
};

// Indexed by toast type.
const ToastLook kToastLooks[] = {
    {0xE700, "#FEF0F0", "1px solid #FFD6DE", "#EF4C4F"},
    {0xE701, "#F2F8FE", "1px solid #6FB2FF", "#6FB2FF"},
    {0xE702, "#EAF6EC", "1px solid #97DEA3", "#24CD40"},
    {0xE6FF, "#FFFBE6", "1px solid #FFE58F", "#FAAD14"},
};
constexpr int kToastTypes = int(sizeof(kToastLooks) / sizeof(kToastLooks[0]));

QString toastStyleSheet() {
    QString css = QStringLiteral(
        "CToastMessage{min-height:30px;max-height:30px;background:transparent;border:none;}");
    for (int type = 0; type < kToastTypes; ++type) {
        const ToastLook& look = kToastLooks[type];
        css += QStringLiteral(
                   "CToastMessage QWidget#main_widget[mtype=\"%1\"]{background:%2;border:%3;"
                   "border-radius:4px;}")
                   .arg(type)
                   .arg(QLatin1String(look.background), QLatin1String(look.border));
        css += QStringLiteral(
                   "CToastMessage QLabel#tip_icon[itype=\"%1\"]{min-width:16px;max-width:16px;"
                   "min-height:16px;max-height:16px;background:transparent;color:%2;}")
                   .arg(type)
                   .arg(QLatin1String(look.icon));
    }
    css += QStringLiteral(
        "CToastMessage QLabel#tip_text{background:transparent;border:none;"
        "font-family:\"Microsoft YaHei\";font-size:14px;font-weight:400;color:#666666;"
        "line-height:20px;}");
    return css;
}

void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

QPropertyAnimation* slide(QWidget* toast, const QPoint& from, const QPoint& to) {
    auto* animation = new QPropertyAnimation(toast, "pos", toast);
    animation->setDuration(CToastMessage::kSlideMsec);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(from);
    animation->setEndValue(to);
    return animation;
}

}  // namespace

CToastMessage::CToastMessage(const QString& text, QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    m_isWindow = true;

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("main_widget"));
    outer->addWidget(m_mainWidget);

    auto* inner = new QHBoxLayout(m_mainWidget);
    inner->setContentsMargins(10, 5, 10, 5);
    inner->setSpacing(5);
    m_tipIcon = new QLabel(m_mainWidget);
    m_tipIcon->setObjectName(QStringLiteral("tip_icon"));
    VoClientGlobal::loadIconFont();
    m_tipIcon->setFont(VoClientGlobal::iconFont(16));
    m_tipIcon->setText(QString(QChar(0xE6C5)));
    m_tipIcon->setProperty("itype", 0);
    m_tipText = new QLabel(text, m_mainWidget);
    m_tipText->setObjectName(QStringLiteral("tip_text"));
    // Often a server's message: shown as it is, never as markup.
    m_tipText->setTextFormat(Qt::PlainText);
    m_tipText->setWordWrap(false);
    inner->addWidget(m_tipIcon);
    inner->addWidget(m_tipText);
    inner->addStretch();

    setStyleSheet(toastStyleSheet());
}

CToastMessage::~CToastMessage() = default;

void CToastMessage::setToastType(int type) {
    if (type >= 0 && type < kToastTypes) m_tipIcon->setText(QString(QChar(kToastLooks[type].glyph)));
    m_mainWidget->setProperty("mtype", type);
    repolish(m_mainWidget);
    m_tipIcon->setProperty("itype", type);
    repolish(m_tipIcon);
}

void CToastMessage::showToast(const QString& text, int type, QWidget* window, int msec,
                              const QString& objectName) {
    if (!window) window = QApplication::activeWindow();
    if (!window) return;
    // What a person was told shows in the log too: the demo's checks read it.
    qInfo().noquote() << "toast shown:" << text;
    // Its kind too: the demo's explore scenes fail on a failure or a warning.
    qInfo().noquote() << QStringLiteral("toast kind %1: %2").arg(type).arg(text);
    auto* toast = new CToastMessage(text, window);
    toast->setMaximumWidth(640);
    if (!objectName.isEmpty()) toast->setObjectName(objectName);
    toast->setToastType(type);
    toast->adjustSize();

    QRect reference = window->contentsRect();
    // The toast is a window of its own: place it in screen coordinates.
    if (toast->m_isWindow) reference = QRect(window->mapToGlobal(QPoint(0, 0)), reference.size());
    const KitGeometry::ToastSlide slide = KitGeometry::toastSlide(reference, toast->size());

    toast->move(slide.end.x(), slide.startRow);
    toast->show();
    toast->slideIn(slide.end, slide.startRow);
    const int startRow = slide.startRow;
    QTimer::singleShot(msec, toast, [toast, startRow]() { toast->slideOut(toast->pos(), startRow); });
}

void CToastMessage::slideIn(const QPoint& end, int startRow) {
    m_slideIn = slide(this, QPoint(end.x(), startRow), end);
    m_slideIn->start(QAbstractAnimation::DeleteWhenStopped);
}

void CToastMessage::slideOut(const QPoint& start, int endRow) {
    // Two animations on one position would pull the toast both ways.
    if (m_slideIn) m_slideIn->stop();
    QPropertyAnimation* animation = slide(this, start, QPoint(start.x(), endRow));
    connect(animation, &QPropertyAnimation::finished, this, &QWidget::close);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
