#pragma once

#include "net/pictureobserver.h"
#include "records/ktuserinfo.h"

#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

class CElidedLabel;
class QLabel;
class QPushButton;

// One 50 px row of the student search: a plain suggestion that highlights
// under the mouse and can be clicked, or (once the search is finished) a
// result with the student's state and the list's student actions. The record
// is the list's; the row follows it through a guarded pointer and does
// nothing once it is gone. Main thread only.
class CStudentSearchItem : public QWidget {
    Q_OBJECT

public:
    // Hands the downloaded head picture to its row, while the row lives.
    class CHeadPictureManager : public CPictureObserver {
    public:
        explicit CHeadPictureManager(CStudentSearchItem* item);
        QSize pictureSize() override;
        void onPictureLoaded(QSharedPointer<QPixmap> picture) override;

    private:
        QPointer<CStudentSearchItem> m_item;
    };

    explicit CStudentSearchItem(QWidget* parent = nullptr);
    ~CStudentSearchItem() override;

    void setUserInfo(const QPointer<KtUserInfo>& user);
    KtUserInfo* userInfo() const { return m_user.data(); }
    void setHeadPicture(QSharedPointer<QPixmap> picture);
    // Head and praise only, and only when the row shows that user.
    void updateUserState(const QString& userId);
    void updateOperationControl();
    void updateChatState();
    void updateTheme();
    void updateStatus();
    void updateTools();
    void updateHead();
    void updatePraise();
    // Empty when the user is gone.
    QString userId() const;
    // The head picture's global rectangle.
    QRect headRect() const;
    bool isFinished() const { return m_finished; }
    QColor backgroundColor() const { return m_background; }
    // The tip the widget would show on mouse enter; empty for none.
    QString tipText(QObject* widget) const;
    QString chatActionText() const { return m_chatAction; }

    QLabel* headLabel() const { return m_headLabel; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QLabel* praiseCountLabel() const { return m_praiseCount; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* groupLabel() const { return m_groupLabel; }
    QPushButton* stepUpButton() const { return m_btStepUp; }
    QPushButton* voiceButton() const { return m_btVoice; }
    QPushButton* praiseButton() const { return m_btPraise; }
    QPushButton* redPacketButton() const { return m_btRedPacket; }
    QPushButton* chatButton() const { return m_btChat; }
    QWidget* content() const { return m_container; }

public slots:
    void onSearchFinished(bool bFinished);
    void onUpdateUserInfo();
    void onBtClickedStepUp();
    void onBtClickedLianMai();
    void onBtClickedPraise();
    void onBtClickedRedPacket();
    void onBtOnChatClicked();

signals:
    void sigUserPraise(QString userId, int groupSeq, QString moveType, QPoint pos);
    void sigRedPacket(QPoint globalPos, QString userId, QString userName);
    void sigClicked(QString userName);
    void sigOnChat(QString userId, QString tutorId, bool onChat);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setBackground(const QColor& colour);

    QPointer<KtUserInfo> m_user;
    bool m_finished = false;
    bool m_pressed = false;
    // The status label's "status" property, kept here as well: reading a
    // dynamic property on every rebinding costs a lookup by name.
    int m_status = 0;
    QColor m_background = Qt::transparent;
    QSharedPointer<QPixmap> m_headPicture;
    QString m_chatAction = QStringLiteral("禁言");
    bool m_chatMute = true;
    CHeadPictureManager* m_headObserver = nullptr;

    QWidget* m_container = nullptr;
    QWidget* m_headBox = nullptr;
    QLabel* m_headBg = nullptr;
    QLabel* m_headBackdrop = nullptr;
    QLabel* m_headLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QWidget* m_praiseBox = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseCount = nullptr;
    QWidget* m_names = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_groupLabel = nullptr;
    QPushButton* m_btStepUp = nullptr;
    QPushButton* m_btVoice = nullptr;
    QPushButton* m_btPraise = nullptr;
    QPushButton* m_btRedPacket = nullptr;
    QPushButton* m_btChat = nullptr;
    QLabel* m_bottomLine = nullptr;
};
