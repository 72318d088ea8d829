#include "cspecificredpackets.h"

#include "standincalls.h"

void CSpecificRedPackets::showPopup(QWidget* tile, QString userId, QString title,
                                    QPoint globalPoint, QRect bounds) {
    StandinCalls::stub("CSpecificRedPackets", "showPopup", tile, userId, title, globalPoint,
                       bounds);
}
