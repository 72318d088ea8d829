#pragma once

#include "credpacketsresponsehub.h"
#include "ktbasemsgbox.h"
#include "records/rankrecords.h"
#include "tipswidget.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

#include <deque>

class CEditMoneyWidget;
class CHistoryLeftButton;
class CPopupSelectWidget;
class CRedPacketsResultItem;
class CScrollWidget;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QMovie;
class QPushButton;
class QTimer;

// The class holder's red packets dialog: a send page (subject, lucky or
// ordinary packet, amount within the server's limits) and a history page (the
// lesson's packets and, per packet, pages of its receivers). It asks through
// CSocketControl and hears the answers from CRedPacketsResponseHub, which
// owns their payloads. A sent packet is announced to the chat page. Closing
// deletes it. Main thread only.
class CRedPacketsDialog : public KtBaseMsgBox {
    Q_OBJECT

public:
    explicit CRedPacketsDialog(QWidget* parent = nullptr);
    ~CRedPacketsDialog() override;

    // What tests read.
    int remainingTimes() const { return m_remainingTimes; }
    int maxCoinPerStudent() const { return m_maxCoinPerStudent; }
    QString redPacketType() const { return m_redPacketType; }
    RedPacketsSubject subject() const { return m_subject; }
    bool isSendInFlight() const { return m_sendInFlight; }
    qint64 openPacketSeq() const { return m_openPacketSeq; }
    const RedPacketResultsPage& resultPage() const { return m_resultPage; }
    CPopupSelectWidget* popup() const { return m_popup; }
    QLineEdit* moneyEdit() const { return m_moneyEdit; }
    CTipsWidget* amountTip() const { return m_amountTip; }
    CTipsWidget* sendLimitTip() const { return m_sendLimitTip; }
    const QList<CHistoryLeftButton*>& leftButtons() const { return m_leftButtons; }
    const QList<CRedPacketsResultItem*>& resultItems() const { return m_resultItems; }
    QTimer* closeTimer() const { return m_closeTimer; }
    // Test mode: sample answers armed and not fed yet.
    int pendingSamples() const { return int(m_samples.size()); }

public slots:
    // Closes (and so deletes) the dialog.
    void closeWindow();
    void onRedPacketsResponse(SignalEventType code, QString text, int value,
                              RedPacketsPayload payload);
    void onBtSwitchSendClicked();
    void onBtSwitchHistoryClicked();
    void onBtSelectTypeClicked();
    void onRedPacketsSubjectChanged(RedPacketsSubject subject);
    void onRedpacketTypeChanged();
    void onBtSendClicked();
    void onLineEditMoneyTextChanged(const QString& text);
    void onHistoryLeftButtonClicked(QAbstractButton* button);
    void onBtNextPageClicked();
    void onBtPrePageClicked();
    // Test mode: feeds the oldest armed sample answers, 3000 ms after their request.
    void onTestSampleTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    struct SentPacket {
        int coinAmount = 0;
        int packetQuantity = 0;
        QString subject;
    };
    struct Sample {
        SignalEventType code;
        QString text;
        int value;
        RedPacketsPayload payload;
    };

    void initUI();
    void initSendPage();
    void initHistoryPage();
    void setRedPacketList(const QList<RedPacketsInfo>& packets);
    void setResultPage(const RedPacketResultsPage& page);
    bool isAmountValid() const;
    void updateSendButton();
    void updateTotalAmount();
    void showAmountTip();
    void closeAmountTip();
    void showSendLimitTip();
    // Type 2 success, 0 failure; a failure's description follows in parentheses.
    void showToast(const QString& text, int type, const QString& description = QString());

    // Whether an answer can be read: a failure shows the toast `failure` with
    // the server's description; an answer whose code carries a payload but
    // came without one is logged. Neither changes anything else.
    bool readable(SignalEventType code, const QString& text, int value,
                  const RedPacketsPayload& payload, const QString& failure);
    void onSubjectsAnswer(SignalEventType code, const QString& text, int value,
                          const RedPacketsPayload& payload);
    void onStateAnswer(SignalEventType code, const QString& text, int value);
    void onSendAnswer(const QString& text, int value);
    void onPacketListAnswer(SignalEventType code, const QString& text, int value,
                            const RedPacketsPayload& payload);
    void onResultPageAnswer(SignalEventType code, const QString& text, int value,
                            const RedPacketsPayload& payload);
    // Asks for a page of the open packet; `opening` when it was just picked.
    // The test mode answers with page `samplePage`.
    void requestResultPage(int pageNum, int samplePage, bool opening);
    void showLoadingCover();
    void hideLoadingCover();
    void armSamples(QList<Sample> samples);

    int m_remainingTimes = 0;
    int m_maxCoinPerStudent = 0;
    QString m_redPacketType;
    RedPacketsSubject m_subject;
    SentPacket m_sentPacket;

    // Send page.
    QLabel* m_remainingLabel = nullptr;
    QPushButton* m_sendTab = nullptr;
    QPushButton* m_historyTab = nullptr;
    QWidget* m_sendPage = nullptr;
    QLabel* m_subjectText = nullptr;
    QLabel* m_amountCaption = nullptr;
    QLabel* m_luckIcon = nullptr;
    QPointer<QLineEdit> m_moneyEdit;
    CEditMoneyWidget* m_editMoney = nullptr;
    QPushButton* m_subjectChooser = nullptr;
    CPopupSelectWidget* m_popup = nullptr;
    QLabel* m_typeHint = nullptr;
    QPushButton* m_typeSwitch = nullptr;
    QLabel* m_totalLabel = nullptr;
    QPushButton* m_sendButton = nullptr;

    // History page: all null until it is built.
    QWidget* m_historyPage = nullptr;
    QWidget* m_loadingCover = nullptr;
    QMovie* m_loadingMovie = nullptr;
    QWidget* m_noRecordPanel = nullptr;
    QWidget* m_historyContent = nullptr;
    CScrollWidget* m_leftColumn = nullptr;
    QButtonGroup* m_leftGroup = nullptr;
    QList<CHistoryLeftButton*> m_leftButtons;
    QLabel* m_receiversLabel = nullptr;
    QLabel* m_coinsLabel = nullptr;
    QWidget* m_noReceiverPanel = nullptr;
    QWidget* m_rightContent = nullptr;
    CScrollWidget* m_receiversList = nullptr;
    QList<CRedPacketsResultItem*> m_resultItems;
    QWidget* m_pagerBar = nullptr;
    QPushButton* m_prevPageButton = nullptr;
    QPushButton* m_nextPageButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    RedPacketResultsPage m_resultPage;

    QPointer<CTipsWidget> m_amountTip;
    QPointer<CTipsWidget> m_sendLimitTip;

    // Only the window whose own send is out takes an award answer.
    bool m_sendInFlight = false;
    // The open packet's id, whole: ids pass 2^31.
    qint64 m_openPacketSeq = 0;
    QTimer* m_closeTimer = nullptr;
    // Test mode: each request's samples with the timer that feeds them.
    std::deque<std::pair<QTimer*, QList<Sample>>> m_samples;
};
