#pragma once

#include <QChar>
#include <QString>
#include <QVariant>
#include <QWidget>

class QColor;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QScrollBar;

// What the exam pages share: their labels and buttons, the repaint of a
// style-sheet background, selector properties, the toasts over the
// classroom and the one-line warnings about what a server sent. Main thread.
namespace ExamWidgets {

// A label named `objectName`.
QLabel* label(const QString& objectName, const QString& text, QWidget* parent);
// A flat push button named `objectName`: no focus, pointing-hand cursor.
QPushButton* flatButton(const QString& objectName, const QString& text, QWidget* parent);
// A label showing one glyph of the icon font at `pixelSize`, centred.
QLabel* glyphLabel(const QString& objectName, QChar glyph, int pixelSize, QWidget* parent);
// A line of `height` px named `objectName` (its colour comes from the style sheet).
QWidget* line(const QString& objectName, QWidget* parent, int height = 1);

// A student's right, wrong and part-right counts as three glyph-and-number
// pairs (U+E710, U+E70F, U+E711 at 12 px; labels "right_icon", "right_num"
// and so on) appended to `row`, 5 px between pairs and `pairGap` px inside one.
struct CorrectCounts {
    QLabel* right;
    QLabel* wrong;
    QLabel* partRight;
};
CorrectCounts addCorrectCounts(QHBoxLayout* row, QWidget* parent, int right, int wrong,
                               int partRight, int pairGap);

// The window's one child "main_widget" in a transparent margin, with its
// drop shadow (offset 0); the window's layout holds it.
QWidget* shadowedMain(QWidget* window, int margin, int blur, const QColor& shadowColour);

// The frame of a correcting window: a frameless translucent tool window of
// 488 x 428, deleted on close, around its dark "main_widget" (480 x 420,
// drop shadow), which it returns.
QWidget* correctingFrame(QWidget* window);

// Paints the style sheet's background of a plain widget (its paintEvent).
void paintStyledBackground(QWidget* widget);
// Sets a selector property, then re-polishes so the matching rule applies.
void setSelector(QWidget* widget, const char* name, const QVariant& value);

// A toast of `type` (0 error, 1 information) over the session's main window
// for 3000 ms.
void toast(const QString& text, int type);

// Shows the self-study room's task setting again when the session's main
// window is the live classroom window; false when it is not.
bool showStudyTaskSetting();

// One warning line: "<where>: <text>".
void warn(const char* where, const QString& text);

// Takes every row out of a list, its row widget disconnected and deleted.
void clearRows(QListWidget* list);

// What the exam lists share: no auto-scroll, a thin vertical scroll bar as
// needed and without a context menu, no horizontal one, no frame.
void setUpList(QListWidget* list);
// A list's or scroll area's vertical scroll bar, 4 px wide with a round
// handle. Set on the bar itself: a rule for it in an ancestor's sheet does
// not narrow it.
void thinScrollBar(QScrollBar* bar);

}  // namespace ExamWidgets

// What the menus of the tool panel's exam and self-study buttons share: a
// dark popup of 228 x 148 around its shadowed main panel, painted by its style
// sheet; its close, by a click outside too, asks the tool panel to close.
class CDarkSettingMenu : public QWidget {
    Q_OBJECT

protected:
    CDarkSettingMenu(const QString& styleSheet, QWidget* parent);
    // The panel (220 x 140) the menu lays out its rows on.
    QWidget* mainPanel() const { return m_main; }

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_main = nullptr;
};
