#pragma once

#include <QString>
#include <QStyle>
#include <QWidget>

// What the two rank lists share: counts shown up to 9999, and a style sheet
// re-read after a dynamic property changed.
namespace RankFormat {

inline QString countText(int count) {
    return count >= 0 && count <= 9999 ? QString::number(count) : QStringLiteral("1w+");
}

inline void repolish(QWidget* widget) {
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

}  // namespace RankFormat
