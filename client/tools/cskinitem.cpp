/*
 * Shows one entry as a round button with a name, and turns a click on it into sigSkinChanged with
 * the entry's id and theme. setInfo stores the shared entry and sets the button, the state label
 * and the name from it. While a package is loading the label has no text, and eventFilter draws
 * the ring on it from the entry's progress at paint time. A new percentage therefore needs only a
 * repaint, but going between glyph and ring needs setInfo again.
 */
#include "cskinitem.h"

#include "elidedlabel.h"
#include "log/logexcerpt.h"
#include "session/stylecolour.h"
#include "voclientglobal.h"

#include <QDebug>

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
constexpr int kSwatchCell = 70;
constexpr int kSwatchDiameter = 30;
const QChar kSwatchCheck(0xE60E);
const QChar kSwatchDownload(0xE742);
const QChar kSwatchUpdate(0xE743);
}  // namespace

CSkinItem::CSkinItem(QWidget* parent) : QWidget(parent) {
    setFixedSize(kSwatchCell, kSwatchCell);
    setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));

    m_btColor = new QPushButton(this);
    m_btColor->setObjectName(QStringLiteral("skinSwatch"));
    m_btColor->setGeometry((kSwatchCell - kSwatchDiameter) / 2, 9, kSwatchDiameter, kSwatchDiameter);
    m_btColor->setStyleSheet(QStringLiteral(
        "QPushButton{border-radius:15px;background:transparent;color:#EF4C4F;}"));
    m_btColor->setFocusPolicy(Qt::NoFocus);
    m_btColor->setCursor(Qt::PointingHandCursor);
    m_btColor->setFont(VoClientGlobal::iconFont(14));
    connect(m_btColor, &QPushButton::clicked, this, [this] {
        if (m_info)
            emit sigSkinChanged(m_info->goodsId, KtGlobal::ThemeColor(m_info->spareNumber1));
    });

    // Created after the button and with the same geometry, so it lies on top of it. It lets mouse
    // events through, or it would swallow the clicks that start and cancel a download.
    m_stateLabel = new QLabel(this);
    m_stateLabel->setObjectName(QStringLiteral("skinState"));
    m_stateLabel->setGeometry(m_btColor->geometry());
    m_stateLabel->setStyleSheet(QStringLiteral(
        "QLabel{border-radius:15px;background-color:rgba(0,0,0,0.7);color:#FFFFFF;}"));
    m_stateLabel->setAlignment(Qt::AlignCenter);
    m_stateLabel->setContentsMargins(1, 0, 0, 1);
    m_stateLabel->setFont(VoClientGlobal::iconFont(22));
    m_stateLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_stateLabel->installEventFilter(this);
    m_stateLabel->hide();

    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setGeometry(0, 43, kSwatchCell, 17);
    m_nameLabel->setAlignment(Qt::AlignCenter);
    m_nameLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;font-size:12px;color:#333333;}"));
}

CSkinItem::~CSkinItem() = default;

void CSkinItem::setInfo(const QSharedPointer<userSkinInfo>& info) {
    m_info = info;
    // A null entry leaves the last look in place; the click handler and eventFilter both test
    // m_info, so neither acts for it.
    if (!info) return;
    m_nameLabel->setText(info->goodsName);
    // The server's swatch colour goes into a style sheet: a colour, or none.
    QString colour = info->color1;
    if (!KtVoCore::isStyleColour(colour)) {
        qWarning().noquote() << "CSkinItem: skin" << info->goodsId << "has no colour:"
                             << KtVoCore::logExcerpt(colour, 64);
        colour = QStringLiteral("transparent");
    }
    m_btColor->setStyleSheet(
        QStringLiteral("QPushButton{border-radius:15px;background-color:%1;color:#EF4C4F;}")
            .arg(colour));
    m_btColor->setText(info->spareFlag1 && !info->spareFlag3 ? QString(kSwatchCheck) : QString());
    if (info->spareFlag2 || info->spareFlag3) {
        m_stateLabel->show();
        // -1 means that no download runs; any other value is its percentage. The glyph is cleared
        // for the ring, and update() is needed because setting an already empty text again
        // repaints nothing.
        if (info->spareNumber2 != -1) {
            m_stateLabel->setText(QString());
            m_stateLabel->update();
        } else {
            m_stateLabel->setText(info->spareFlag2 ? QString(kSwatchDownload) : QString(kSwatchUpdate));
        }
    } else {
        m_stateLabel->hide();
        m_stateLabel->setText(QString());
    }
}

int CSkinItem::ringSpan(int progress) {
    const int percent = qBound(0, progress, 100);
    // A full circle is 360 * 16 = 5760 units, so one percent is 57.6: 25 gives -1440, a quarter
    // turn, and 100 gives -5760.
    return int(-percent * 57.6);
}

bool CSkinItem::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_stateLabel && event->type() == QEvent::Paint && m_info &&
        m_info->spareNumber2 != -1 && (m_info->spareFlag2 || m_info->spareFlag3)) {
        QPainter painter(m_stateLabel);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(239, 76, 79), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        painter.setPen(pen);
        // The arc starts at 90 degrees, the top of the circle. The rectangle shrinks by one pixel
        // a side so that the two pixel pen is not cut off at the label's edge.
        painter.drawArc(m_stateLabel->rect().adjusted(1, 1, -1, -1), 90 * 16,
                        ringSpan(m_info->spareNumber2));
    }
    return QWidget::eventFilter(watched, event);
}
