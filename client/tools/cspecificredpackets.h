#pragma once

#include "credpacketsresponsehub.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class CElidedLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The class holder's red packet to one student: a small dark pop-up opened at
// a point of the screen (under a tile, on a student-list row, from the chat
// page) with the student's name, an amount edit and a send button. It asks
// the server how many such packets are left and the most coins one may hold,
// sends "award_specific_red_packet" and announces a sent packet to the chat
// page. It closes when its window loses activation and deletes itself. Main
// thread only.
class CSpecificRedPackets : public QWidget {
    Q_OBJECT

public:
    explicit CSpecificRedPackets(QWidget* parent = nullptr);
    ~CSpecificRedPackets() override;

    // Opens a pop-up for the student at the global `point`, to the left of or
    // above it where it would pass `limit`'s right or bottom edge (global),
    // and activates it.
    static CSpecificRedPackets* showPopup(QWidget* parent, QString userId, QString userName,
                                          QPoint point, QRect limit);
    // Where a pop-up of `size` opens at `point` within `limit`; an empty
    // limit bounds nothing.
    static QPoint popupPosition(const QPoint& point, const QSize& size, const QRect& limit);

    void setUser(const QString& userId, const QString& userName);

    // What tests read.
    QString userId() const { return m_userId; }
    QString userName() const { return m_userName; }
    int maxCoinAmount() const { return m_maxCoinAmount; }
    int remainAwardQuantity() const { return m_remainAwardQuantity; }
    bool isMaximumKnown() const { return m_maximumKnown; }
    int sendsInFlight() const { return m_asks.out(SignalEventType::AWARD_SPECIFIC_RED_PACKET_ACK); }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLineEdit* coinEdit() const { return m_coinEdit; }
    QPushButton* sendButton() const { return m_sendButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QTimer* closeTimer() const { return m_closeTimer; }

public slots:
    void onLineEditCoinTextChanged(const QString& text);
    void onBtSendClicked();
    void onRedPacketsResponse(SignalEventType code, QString text, int value,
                              RedPacketsPayload payload);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();
    void updatePlaceholder();
    void updateSendButton();
    void showToast(const QString& text);
    void onStateAnswer(const QString& text, int value);
    void onSendAnswer(const QString& text, int value);

    CElidedLabel* m_nameLabel = nullptr;
    QLineEdit* m_coinEdit = nullptr;
    QPushButton* m_sendButton = nullptr;
    int m_maxCoinAmount = 60;
    int m_coinAmount = 0;
    int m_remainAwardQuantity = 1;
    QString m_userId;
    QString m_userName;

    QPushButton* m_closeButton = nullptr;
    // Until the server's answer, 60 counts; an answer whose maximum is no
    // number leaves none known and sending off.
    bool m_maximumKnown = true;
    // The edit's last text that was an amount, put back over one that is not.
    QString m_lastAmountText;
    // Only this pop-up's own send takes an award answer.
    RedPacketAsks m_asks;
    // A packet went: the pop-up only waits to close.
    bool m_sent = false;
    QTimer* m_closeTimer = nullptr;
};
