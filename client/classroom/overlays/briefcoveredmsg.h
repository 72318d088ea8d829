#pragma once

#include <QString>

// What a brief covering message shows: its kind, and the value and texts that
// kind reads.
struct BriefCoveredMsg {
    int type = 0;
    int value = 0;
    QString text;
    QString extraText;
};

// One red packet waiting in the red-packet overlay.
struct BriefRedPacket {
    int id = 0;
    QString sender;
    QString type;
    int remainSeconds = 58;
};
