#pragma once

#include "credpacketsresponsehub.h"
#include "ktbasemsgbox.h"
#include "messagetip.h"
#include "tipswidget.h"

#include <QPointer>
#include <QString>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

// The light red packets send dialog: four subjects (the whole class, who got
// the last question right, 100 % and over 80 % right), the number of
// students they are and a lucky packet's total within the server's limits.
// It asks through CSocketControl and reads the hub's answers; only its own
// send takes an award answer. A sent packet is announced to the chat page
// and the dialog closes a second later. Closing deletes it. Main thread only.
class CSendRedPacketsDialog : public KtBaseMsgBox {
    Q_OBJECT

public:
    explicit CSendRedPacketsDialog(QWidget* parent = nullptr);
    ~CSendRedPacketsDialog() override;

    // The subject and packet buttons' look of the light red-packet windows.
    static const char kChoiceLook[];

    void setTargetCount(int count);

    // What tests read.
    int remainingTimes() const { return m_remainingTimes; }
    int maxCoinPerStudent() const { return m_maxCoinPerStudent; }
    qint64 amountMaximum() const { return m_amountMaximum; }
    qint64 amountMinimum() const { return m_amountMinimum; }
    int subjectCount(const QString& subject) const;
    // 0 none, else 1-3 for the subjects after the whole class.
    int countRequestInFlight() const { return m_countInFlight; }
    QString subject() const { return m_subject; }
    bool isSendInFlight() const { return m_asks.out(SignalEventType::AWARD_RED_PACKET_ACK) > 0; }
    QPushButton* subjectButton(int i) const { return i >= 0 && i < 4 ? m_subjectButtons[i] : nullptr; }
    QLabel* remainingLabel() const { return m_remainingLabel; }
    QLineEdit* quantityEdit() const { return m_quantityEdit; }
    QLineEdit* amountEdit() const { return m_amountEdit; }
    QLabel* quantitySuffix() const { return m_quantitySuffix; }
    CMessageTip* errorTip() const { return m_errorTip; }
    CTipsWidget* amountTip() const { return m_amountTip; }
    QTimer* requestTimer() const { return m_requestTimer; }
    QTimer* closeTimer() const { return m_closeTimer; }

public slots:
    void onRedPacketsResponse(SignalEventType code, QString text, int value,
                              RedPacketsPayload payload);
    void onButtonClicked(QAbstractButton* button);
    void onRequestTimeout();
    void onBtRightClicked() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct SentPacket {
        int coinAmount = 0;
        int packetQuantity = 0;
        QString subject;
    };

    void initUI();
    void onStateAnswer(const QString& text, int value);
    void onCountAnswer(const QString& text, int value);
    void onSendAnswer(const QString& text, int value);
    void updateRemainingLabel();
    void showAmountTip();
    // The error tip with the description in parentheses, or the success tip.
    void showTip(const QString& text, const QString& description, bool success);
    int studentCount() const;

    int m_remainingTimes = 0;
    int m_maxCoinPerStudent = 0;
    // Count x maximum passes an int for big lessons.
    qint64 m_amountMaximum = 0;
    qint64 m_amountMinimum = 0;
    int m_recentCorrectCount = 0;
    int m_rate100Count = 0;
    int m_rate80Count = 0;
    int m_countInFlight = 0;
    QTimer* m_requestTimer = nullptr;
    QString m_subject = QStringLiteral("WHOLE");
    SentPacket m_sentPacket;
    QPushButton* m_subjectButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    QLabel* m_remainingLabel = nullptr;
    QButtonGroup* m_group = nullptr;
    QLineEdit* m_quantityEdit = nullptr;
    QLineEdit* m_amountEdit = nullptr;
    QLabel* m_quantitySuffix = nullptr;
    QPointer<CMessageTip> m_errorTip;
    QPointer<CTipsWidget> m_amountTip;

    // A maximum that was no number leaves none known: nothing may be sent.
    bool m_maximumKnown = true;
    RedPacketAsks m_asks;
    QTimer* m_closeTimer = nullptr;
};
