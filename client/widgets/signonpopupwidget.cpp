/*
 * Draws a two-column bar chart from the lesson's sign-on figures. The constructor reads the counts
 * once from the session core, turns them into bar heights and places bars, captions and numbers at
 * fixed pixel positions, so an open popup does not follow later sign-ons.
 */
#include "signonpopupwidget.h"

#include "session/ktvocore.h"

#include <QLabel>

namespace {

// Height in pixels of a bar that stands for the whole class.
const int kBarSpan = 60;
// The y of both bars' lower edge; bars grow upwards from it and the captions start 5px below.
const int kBaseline = 135;

QLabel* centredLabel(QWidget* parent, const QRect& geometry, const char* style,
                     const QString& text) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setStyleSheet(QString::fromLatin1(style));
    label->setAlignment(Qt::AlignCenter);
    label->setText(text);
    return label;
}

}  // namespace

CSignOnPopupWidget::CSignOnPopupWidget(QWidget* parent) : CBasePopupWidget(parent) {
    resize(140, 190);
    mainWidget()->setFixedSize(140, 190);

    auto* header = new QWidget(mainWidget());
    header->setGeometry(0, 0, 140, 36);
    header->setStyleSheet(
        QStringLiteral("QWidget{border-top-left-radius:4px;border-top-right-radius:4px;background-"
                       "color:rgb(48,50,57);}"));
    centredLabel(header, QRect(0, 0, 140, 36), "QLabel{font-size:12px;color:#FFFFFF;}",
                 QStringLiteral("签到情况"));

    const CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    // The server may count more sign-ons than students; the chart never goes negative.
    const int signedOn = qMax(0, course.signOnCount);
    // With 25 sign-ons for 20 students the total becomes 25, so nobody is left as not signed and
    // the signed bar keeps within its span.
    const int total = qMax(course.stuCount, signedOn);
    const int notSigned = total - signedOn;
    // These heights stay when the total is 0, which also avoids the division below.
    int signedHeight = 2;
    int unsignedHeight = 2;
    if (total > 0) {
        // Integer division: 15 of 20 students give 60 * 15 / 20 = 45px and the other 5 give 15px.
        // One of 100 would give 0, so it is raised to 2px to stay visible.
        signedHeight = kBarSpan * signedOn / total;
        unsignedHeight = kBarSpan * notSigned / total;
        if (signedHeight == 0) signedHeight = 2;
        if (unsignedHeight == 0) unsignedHeight = 2;
    }

    const char* columnStyle = "QLabel{font-size:10px;color:#757575;}";
    // The columns are centred on x = 37 and x = 103: a 50px label starts 25px to the left of that,
    // a 20px bar 10px to the left.
    centredLabel(mainWidget(), QRect(37 - 25, 140, 50, 15), columnStyle, QStringLiteral("已签到"));
    centredLabel(mainWidget(), QRect(103 - 25, 140, 50, 15), columnStyle, QStringLiteral("未签到"));

    m_signedBar = new QLabel(mainWidget());
    m_signedBar->setGeometry(27, kBaseline - signedHeight, 20, signedHeight);
    m_signedBar->setStyleSheet(
        QStringLiteral("QLabel{border-radius:2px;background-color:#FF9724;}"));
    m_unsignedBar = new QLabel(mainWidget());
    m_unsignedBar->setGeometry(93, kBaseline - unsignedHeight, 20, unsignedHeight);
    m_unsignedBar->setStyleSheet(
        QStringLiteral("QLabel{border-radius:2px;background-color:#696E80;}"));

    const char* countStyle = "QLabel{font-size:12px;color:#FFFFFF;}";
    // The number rides on its bar: it starts 20px above the bar's top and is 15px high, leaving a
    // 5px gap. A 45px bar starts at y = 90 and its number at y = 70.
    m_signedCount =
        centredLabel(mainWidget(), QRect(37 - 25, kBaseline - signedHeight - 20, 50, 15),
                     countStyle, QString::number(signedOn) + QStringLiteral("人"));
    m_unsignedCount =
        centredLabel(mainWidget(), QRect(103 - 25, kBaseline - unsignedHeight - 20, 50, 15),
                     countStyle, QString::number(notSigned) + QStringLiteral("人"));
}

CSignOnPopupWidget::~CSignOnPopupWidget() = default;
