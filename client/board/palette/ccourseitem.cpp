/*
 * Draws and lays out one list row from its stored name, course type and converting flag. Setters
 * store the values; applyLayout turns type and flag into the icon, the tag and the width left for
 * the name, and painting then cuts the name to that width. The static helpers derive a course type
 * from a file name. The name area child carries no text here: it supplies the width, and the row
 * paints the name itself.
 */
#include "ccourseitem.h"

#include "palettelooks.h"

#include <QPainter>
#include <QStyleOptionButton>

namespace {

constexpr int kRowHeight = 40;
constexpr int kNameLeft = 50;
constexpr int kNameWidth = 165;
constexpr int kNameWidthConverting = 125;

// Shared by the cutting and the painting of the name, so the measured width is that of the drawn
// text.
QFont nameFont() {
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(14);
    return font;
}

}  // namespace

CCourseItem::CCourseItem(QWidget* parent)
    : QPushButton(parent), m_icon(this), m_nameArea(this), m_convert(this) {
    // The tag is made as a window of its own; here it is a child of the row.
    m_convert.setWindowFlags(m_convert.windowFlags() & ~Qt::WindowType_Mask);
    // The children let the mouse through, so a click anywhere on them counts as a click on the
    // row.
    m_icon.setFocusPolicy(Qt::NoFocus);
    m_icon.setAttribute(Qt::WA_TransparentForMouseEvents);
    m_nameArea.setAttribute(Qt::WA_TransparentForMouseEvents);
    m_convert.setAttribute(Qt::WA_TransparentForMouseEvents);
    applyLayout();
}

void CCourseItem::setName(const QString& name) {
    m_name = name;
    update();
}

void CCourseItem::setConverting(bool converting) {
    m_converting = converting;
    // The flag alters the name's width and the tag, so a repaint alone would not do.
    applyLayout();
}

// Must be called after setCourseType, which only stores the type; the icon changes here. It keeps
// a width already set and forces the height to 40.
void CCourseItem::applyLayout() {
    resize(width() > 0 ? width() : 235, kRowHeight);
    setObjectName(QStringLiteral("CCourseItem"));
    setFocusPolicy(Qt::NoFocus);
    setStyleSheet(QStringLiteral(
        "#CCourseItem{background-color:rgb(40,40,40);color:rgb(209,209,209);border:0px;}"
        "#CCourseItem:hover{background:rgb(55,55,55);color:rgb(209,209,209);border:0px;}"));
    m_icon.setGeometry(20, 10, 20, 20);
    m_icon.setStyleSheet(iconSheet(m_courseType));
    // The name ends at 50 + 165 = 215, or at 50 + 125 = 175 while converting, which leaves 6 px
    // before the tag at 181.
    m_nameArea.setGeometry(kNameLeft, 10, m_converting ? kNameWidthConverting : kNameWidth, 20);
    m_nameArea.setFont(nameFont());
    m_nameArea.setStyleSheet(QStringLiteral(
        "background:transparent;border:0px;font-family:\"Microsoft YaHei\";font-size:14px;"
        "color:rgba(180,185,197,255);"));
    m_convert.setGeometry(181, 10, 50, 20);
    m_convert.setVisible(m_converting);
    update();
}

QString CCourseItem::iconSheet(int courseType) {
    // In the order of the Type enum, since the course type is the index.
    static const char* const kIcons[] = {
        ":res/images/uifeatrue/ppt.png", ":res/images/uifeatrue/pdf.png",
        ":res/images/uifeatrue/mp3.png", ":res/images/uifeatrue/mp4.png"};
    // Unknown (4) and any value outside 0 to 3 take the fallback icon.
    const char* icon = courseType >= 0 && courseType < 4 ? kIcons[courseType]
                                                         : ":res/images/uifeatrue/unknow.png";
    return QStringLiteral("QPushButton{background:transparent;image: url(%1);border:0px;}")
        .arg(QLatin1String(icon));
}

int CCourseItem::documentType(const QString& name) {
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) return Pdf;
    // Both endings are tested because ".pptx" does not end in ".ppt". Case does not matter:
    // "Lesson.PPTX" gives Ppt.
    if (name.endsWith(QLatin1String(".ppt"), Qt::CaseInsensitive) ||
        name.endsWith(QLatin1String(".pptx"), Qt::CaseInsensitive))
        return Ppt;
    return Unknown;
}

int CCourseItem::mediaType(const QString& name) {
    if (name.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive)) return Mp4;
    if (name.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) return Mp3;
    // Just the last extension counts: "a.mp3.wav" is Unknown.
    return Unknown;
}

QString CCourseItem::shownName() const {
    return QFontMetrics(nameFont())
        .elidedText(PaletteLooks::oneLine(m_name), Qt::ElideRight, m_nameArea.width());
}

void CCourseItem::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Text and icon are emptied so that the style draws only the background, with its hover
    // colour; the name follows below.
    option.text.clear();
    option.icon = QIcon();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

    const QFont font = nameFont();
    const int nameWidth = m_nameArea.width();
    const QString shown = shownName();
    painter.setFont(font);
    painter.setPen(QColor(209, 209, 209));
    // Spans the full row height to centre the name vertically, from the same left edge as the name
    // area.
    painter.drawText(QRect(kNameLeft, 0, nameWidth, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     shown);
}
