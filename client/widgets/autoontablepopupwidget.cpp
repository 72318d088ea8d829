#include "autoontablepopupwidget.h"

#include "trackreporter.h"

#include <QLabel>
#include <QMap>
#include <QPushButton>

namespace {

const int kMinInterval = 15;
const int kMaxInterval = 100;
const int kStep = 5;
const char kLabelStyle[] = "QLabel{font-size:12px;color:rgba(255,255,255,0.5);}";

QPushButton* segmentButton(QWidget* parent, const QRect& geometry, const char* style,
                           const char* text) {
    auto* button = new QPushButton(parent);
    button->setGeometry(geometry);
    button->setStyleSheet(QString::fromLatin1(style));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setText(QString::fromLatin1(text));
    return button;
}

}  // namespace

CAutoOnTablePopupWidget::CAutoOnTablePopupWidget(bool open, int interval, QWidget* parent)
    : CBasePopupWidget(parent), m_interval(interval) {
    resize(230, 100);
    mainWidget()->setFixedSize(230, 100);

    auto* bg = new QWidget(mainWidget());
    bg->setGeometry(0, 0, 230, 100);
    bg->setObjectName(QStringLiteral("bgWidget"));
    bg->setStyleSheet(
        QStringLiteral("QWidget#bgWidget{border-radius:4px;background-color:#454545;}"));

    auto* switchLabel = new QLabel(bg);
    switchLabel->setGeometry(10, 10, 80, 16);
    switchLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    switchLabel->setText(QStringLiteral("开启定时上台"));

    m_switch = new QPushButton(bg);
    m_switch->setGeometry(90, 14, 20, 10);
    m_switch->setStyleSheet(QStringLiteral(
        "QPushButton{border-radius:4px;margin:1px 1px 1px 1px;background-color:#282828;}"));
    m_switch->setFocusPolicy(Qt::NoFocus);
    m_switch->setCursor(Qt::PointingHandCursor);
    m_switch->setCheckable(true);
    m_switch->setChecked(open);
    connect(m_switch, &QPushButton::clicked, this, &CAutoOnTablePopupWidget::onBtOpenClicked);

    m_onKnob = new QLabel(m_switch);
    m_onKnob->setGeometry(10, 0, 10, 10);
    m_onKnob->setStyleSheet(QStringLiteral("QLabel{border-radius:5px;background-color:#EF4C4F;}"));
    m_onKnob->hide();
    m_offKnob = new QLabel(m_switch);
    m_offKnob->setGeometry(0, 0, 10, 10);
    m_offKnob->setStyleSheet(QStringLiteral("QLabel{border-radius:5px;background-color:#7F7F7F;}"));

    auto* hint = new QLabel(bg);
    hint->setGeometry(10, 31, 230, 16);
    hint->setStyleSheet(QStringLiteral("QLabel{font-size:11px;color:rgba(255,255,255,0.5);}"));
    hint->setText(QStringLiteral("*打开开关则立即生效，默认从下一组开始*"));

    auto* intervalLabel = new QLabel(bg);
    intervalLabel->setGeometry(10, 66, 55, 16);
    intervalLabel->setStyleSheet(QString::fromLatin1(kLabelStyle));
    intervalLabel->setText(QStringLiteral("轮播时间"));

    m_minusButton = segmentButton(
        bg, QRect(70, 61, 24, 24),
        "QPushButton{border-style:solid;border-width:1px 0px 1px 1px;border-top-left-radius:4px;"
        "border-bottom-left-radius:4px;border-color:rgba(255,255,255,0.5);font-size:12px;"
        "color:rgba(255,255,255,0.5);}",
        "-");
    m_valueLabel = new QLabel(bg);
    m_valueLabel->setGeometry(94, 61, 42, 24);
    m_valueLabel->setStyleSheet(
        QStringLiteral("QLabel{border-style:solid;border-width:1px;border-radius:0px;border-color:"
                       "rgba(255,255,255,0.5);"
                       "font-size:12px;color:rgb(255,255,255);}"));
    m_valueLabel->setAlignment(Qt::AlignCenter);
    showInterval();
    m_plusButton = segmentButton(
        bg, QRect(136, 61, 24, 24),
        "QPushButton{border-style:solid;border-width:1px 1px 1px 0px;border-top-right-radius:4px;"
        "border-bottom-right-radius:4px;border-color:rgba(255,255,255,0.5);font-size:12px;"
        "color:rgba(255,255,255,0.5);}",
        "+");
    connect(m_minusButton, &QPushButton::clicked, this, &CAutoOnTablePopupWidget::onBtSubClicked);
    connect(m_plusButton, &QPushButton::clicked, this, &CAutoOnTablePopupWidget::onBtAddClicked);

    refreshSwitch();
}

CAutoOnTablePopupWidget::~CAutoOnTablePopupWidget() = default;

void CAutoOnTablePopupWidget::refreshSwitch() {
    const bool on = m_switch->isChecked();
    const QString state = on ? QStringLiteral("jsonbool|true") : QStringLiteral("jsonbool|false");
    QMap<QString, QString> params;
    params.insert(QStringLiteral("autoPlaying"), state);
    params.insert(QStringLiteral("countTimeConf"), QStringLiteral("json_int|%1").arg(m_interval));
    params.insert(QStringLiteral("open"), state);
    CTrackReporter::instance()->trackWithParams(QStringLiteral("xw_ls_zdst"), params,
                                                QStringLiteral("0090"));
    m_offKnob->setVisible(!on);
    m_onKnob->setVisible(on);
}

void CAutoOnTablePopupWidget::onBtOpenClicked() {
    refreshSwitch();
    emit sigSetAutoOnTableOpen(m_switch->isChecked());
    close();
}

void CAutoOnTablePopupWidget::onBtSubClicked() {
    m_interval = qMax(kMinInterval, m_interval - kStep);
    showInterval();
    emit sigSetAutoOnTableTime(m_interval);
}

void CAutoOnTablePopupWidget::onBtAddClicked() {
    m_interval = qMin(kMaxInterval, m_interval + kStep);
    showInterval();
    emit sigSetAutoOnTableTime(m_interval);
}

void CAutoOnTablePopupWidget::showInterval() {
    m_valueLabel->setText(QString::number(m_interval) + QStringLiteral("秒"));
}
