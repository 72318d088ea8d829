#pragma once

#include "records/rankrecords.h"

#include <QPushButton>

class QLabel;

// A packet of the red-packet history's left column: its send time "hh:mm",
// a luck mark for a lucky packet, the packet's seq (64 bits) in the dynamic
// property "red_packets_seq".
class CHistoryLeftButton : public QPushButton {
    Q_OBJECT

public:
    explicit CHistoryLeftButton(QWidget* parent = nullptr);
    ~CHistoryLeftButton() override;

    void setRedPacket(const RedPacketsInfo& packet);
    QLabel* luckMark() const { return m_luckMark; }

    static constexpr const char* kSeqProperty = "red_packets_seq";

private:
    QLabel* m_luckMark = nullptr;
};
