#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class QWidget;

// Stand-in of the one-student red-packet popup until the teacher tools area
// replaces it: logs where it would open.
class CSpecificRedPackets {
public:
    static void showPopup(QWidget* tile, QString userId, QString title, QPoint globalPoint,
                          QRect bounds);
};
