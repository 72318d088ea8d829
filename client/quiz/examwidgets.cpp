/*
 * Supplies the widget building blocks of the exam pages as free functions, plus a popup menu base
 * class built from them. The builders give widgets object names and parents, and the pages' style
 * sheets select on those names. shadowedMain() is the common frame: correctingFrame() and
 * CDarkSettingMenu both put it in a window larger than the panel by the shadow's margin. The
 * remaining helpers repaint or re-evaluate style sheets, empty and set up lists, and reach the
 * session's main window for toasts and the task setting.
 */
#include "examwidgets.h"

#include "iclassroomwindow.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "uifeatures.h"
#include "voclientglobal.h"

#include <QCloseEvent>
#include <QColor>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace ExamWidgets {

QLabel* label(const QString& objectName, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(objectName);
    return l;
}

QPushButton* flatButton(const QString& objectName, const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setFlat(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* glyphLabel(const QString& objectName, QChar glyph, int pixelSize, QWidget* parent) {
    QLabel* l = label(objectName, QString(glyph), parent);
    // The icon font has to be loaded before a font object for it is requested, so this call comes
    // first.
    VoClientGlobal::loadIconFont();
    l->setFont(VoClientGlobal::iconFont(pixelSize));
    l->setAlignment(Qt::AlignCenter);
    return l;
}

QWidget* line(const QString& objectName, QWidget* parent, int height) {
    auto* w = new QWidget(parent);
    w->setObjectName(objectName);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setFixedHeight(height);
    return w;
}

CorrectCounts addCorrectCounts(QHBoxLayout* row, QWidget* parent, int right, int wrong,
                               int partRight, int pairGap) {
    // Appends one icon, an optional gap and one number to the row, and returns the number's label
    // so a caller can update it later. With a pairGap of 3 the row reads icon, 3, number, 5, icon,
    // 3, number, 5, icon, 3, number; with 0 no inner spacing item is added.
    const auto pair = [&](const char* icon, QChar glyph, const char* number, int value) {
        row->addWidget(glyphLabel(QLatin1String(icon), glyph, 12, parent));
        if (pairGap > 0) row->addSpacing(pairGap);
        QLabel* l = label(QLatin1String(number), QString::number(value), parent);
        l->setAlignment(Qt::AlignCenter);
        row->addWidget(l);
        return l;
    };
    CorrectCounts out{};
    out.right = pair("right_icon", QChar(0xE710), "right_num", right);
    row->addSpacing(5);
    out.wrong = pair("wrong_icon", QChar(0xE70F), "wrong_num", wrong);
    row->addSpacing(5);
    out.partRight = pair("part_right_icon", QChar(0xE711), "part_right_num", partRight);
    return out;
}

// The margin is the room the shadow is drawn in, so a fixed window size must be the panel's plus
// twice the margin: 480 + 2 * 4 = 488 in correctingFrame(), 220 + 2 * 4 = 228 in CDarkSettingMenu.
// Change one of them and the other has to follow.
QWidget* shadowedMain(QWidget* window, int margin, int blur, const QColor& shadowColour) {
    auto* outer = new QVBoxLayout(window);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(0);
    auto* main = new QWidget(window);
    main->setObjectName(QStringLiteral("main_widget"));
    main->setAttribute(Qt::WA_StyledBackground);
    auto* shadow = new QGraphicsDropShadowEffect(main);
    shadow->setOffset(0, 0);
    shadow->setColor(shadowColour);
    shadow->setBlurRadius(blur);
    main->setGraphicsEffect(shadow);
    outer->addWidget(main);
    return main;
}

// Call this before the window is shown, because changing window flags hides a visible widget.
// Delete on close means the window must be created with new, and pointers to it are stale after it
// closes.
QWidget* correctingFrame(QWidget* window) {
    window->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setAttribute(Qt::WA_TranslucentBackground);
    window->setFixedSize(488, 428);
    QWidget* main = shadowedMain(window, 4, 8, QColor(0, 0, 0, 50));
    main->setFixedSize(480, 420);
    return main;
}

// A QWidget subclass with its own paintEvent does not get its style-sheet background drawn by
// itself; drawing PE_Widget through the widget's style does it. Only valid during a paint event of
// that widget.
void paintStyledBackground(QWidget* widget) {
    QStyleOption option;
    option.initFrom(widget);
    QPainter painter(widget);
    widget->style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, widget);
}

// Property selectors are matched when a widget is polished, so setting the property alone would
// leave the old look on screen.
void setSelector(QWidget* widget, const char* name, const QVariant& value) {
    widget->setProperty(name, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void toast(const QString& text, int type) {
    CToastMessage::showToast(text, type,
                             qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()), 3000);
}

bool showStudyTaskSetting() {
    IClassroomWindow* window = IClassroomWindow::live();
    if (!window) return false;
    window->showStudyTaskSetting(true);
    return true;
}

void warn(const char* where, const QString& text) {
    qWarning().noquote() << QLatin1String(where) + QLatin1String(": ") + text;
}

void clearRows(QListWidget* list) {
    // The count is taken up front because the list shrinks with each pass, and the item at 0 is
    // always the next one. The row widget is fetched before its item is taken, since the item is
    // the key to it. deleteLater() lets a row finish if one of its own signals led here, while
    // takeItem() hands the item over to be deleted at once.
    const int count = list->count();
    for (int i = 0; i < count; ++i) {
        if (QWidget* row = list->itemWidget(list->item(0))) {
            // Nothing the old row still has queued may reach the page.
            row->disconnect();
            row->deleteLater();
        }
        delete list->takeItem(0);
    }
}

void setUpList(QListWidget* list) {
    list->setFrameShape(QFrame::NoFrame);
    list->setFocusPolicy(Qt::NoFocus);
    list->setAutoScroll(false);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    thinScrollBar(list->verticalScrollBar());
}

void thinScrollBar(QScrollBar* bar) {
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:4px;background:transparent;margin:0px;border:none;}"
        "QScrollBar::handle:vertical{background:rgba(255, 255, 255, 0.2);border-radius:2px;"
        "min-height:20px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
}

}  // namespace ExamWidgets

CDarkSettingMenu::CDarkSettingMenu(const QString& styleSheet, QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(228, 148);
    setStyleSheet(styleSheet);
    m_main = ExamWidgets::shadowedMain(this, 4, 4, QColor(0, 0, 0, 50));
    m_main->setFixedSize(220, 140);
}

void CDarkSettingMenu::paintEvent(QPaintEvent* event) {
    // The background goes first so that whatever is painted afterwards lies on top of it.
    ExamWidgets::paintStyledBackground(this);
    QWidget::paintEvent(event);
}

void CDarkSettingMenu::closeEvent(QCloseEvent* event) {
    emit Uifeatures::instance()->sigCloseToolPanel();
    QWidget::closeEvent(event);
}
