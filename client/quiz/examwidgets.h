#pragma once

#include <QString>
#include <QVariant>

class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

// What the exam pages share: their labels and buttons, the repaint of a
// style-sheet background, selector properties, the toasts over the
// classroom and the one-line warnings about what a server sent. Main thread.
namespace ExamWidgets {

// A label named `objectName`.
QLabel* label(const QString& objectName, const QString& text, QWidget* parent);
// A flat push button named `objectName`: no focus, pointing-hand cursor.
QPushButton* flatButton(const QString& objectName, const QString& text, QWidget* parent);

// Paints the style sheet's background of a plain widget (its paintEvent).
void paintStyledBackground(QWidget* widget);
// Sets a selector property, then re-polishes so the matching rule applies.
void setSelector(QWidget* widget, const char* name, const QVariant& value);

// A toast of `type` (0 error, 1 information) over the session's main window
// for 3000 ms.
void toast(const QString& text, int type);

// One warning line: "<where>: <text>".
void warn(const char* where, const QString& text);

// Takes every row out of a list, its row widget disconnected and deleted.
void clearRows(QListWidget* list);

// What both lists share: no auto-scroll, a vertical scroll bar as needed and
// without a context menu, no horizontal one, no frame.
void setUpList(QListWidget* list);
// The style of a list's thin vertical scroll bar, under `selector`.
QString thinScrollBarStyle(const QString& selector);

}  // namespace ExamWidgets
