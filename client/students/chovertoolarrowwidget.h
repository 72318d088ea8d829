#pragma once

#include "arrowwidget.h"
#include "records/ktuserinfo.h"

#include <QPoint>
#include <QSize>

class CTipsButton;
class QPushButton;

// Where the list places its bubbles over a head (global coordinates).
namespace HoverToolPlacement {
// The plain tool: centred on the anchor, its bottom 10 px below it.
QPoint basicPos(const QPoint& anchor, const QSize& size);
// The extended tool: the arrow point is the anchor 10 px lower; pulled left
// to stay `margin` px inside a classroom whose right edge is `rightEdge`
// (none when `rightEdge` is null), unless that would leave it at x <= 0.
QPoint extendedPos(const QPoint& anchor, const QSize& size, const int* rightEdge,
                   int margin = 20);
// Whether a shown tool standing at `at` belongs to the anchor's place
// (less than 3 px off in both directions).
bool isAt(const QPoint& at, const QPoint& expected);
}  // namespace HoverToolPlacement

// The bubble over a voice panel head: praise, voice and stage. Closing only
// hides it; the list reuses it for every head.
class CHoverToolArrowWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CHoverToolArrowWidget(QWidget* parent = nullptr);

    void setUserInfo(const KtUserInfo& user) { m_user = user; }
    const KtUserInfo& userInfo() const { return m_user; }
    void setItemType(int type) { m_itemType = type; }
    int itemType() const { return m_itemType; }
    void updateButtons();

    QPushButton* stepUpButton() const { return m_btStepUp; }
    QPushButton* lianMaiButton() const { return m_btLianMai; }
    QPushButton* praiseButton() const { return m_btPraise; }

signals:
    void sigPraise(QString userId, int itemType);

public slots:
    void onBtStepUpClicked();
    void onBtLianMaiClicked();
    void onBtPraiseClicked();

private:
    KtUserInfo m_user;
    int m_itemType = 0;
    QPushButton* m_btStepUp = nullptr;
    QPushButton* m_btLianMai = nullptr;
    QPushButton* m_btPraise = nullptr;
};

// The bubble over a student list head: praise, voice, stage, red packet and
// the chat ban, each a glyph over a caption. Tutors send no red packets.
class CHoverToolArrowWidgetEx : public CArrowWidget {
    Q_OBJECT

public:
    explicit CHoverToolArrowWidgetEx(QWidget* parent = nullptr);

    void setUserInfo(const KtUserInfo& user) { m_user = user; }
    const KtUserInfo& userInfo() const { return m_user; }
    void setItemType(int type) { m_itemType = type; }
    int itemType() const { return m_itemType; }
    void updateButtons();
    // Ban or lift, from the classroom's chat mute state; unchanged without one.
    void updateChatButton();
    bool chatBanAction() const { return m_chatBan; }
    int baseWidth() const { return m_baseWidth; }

    CTipsButton* stepUpButton() const { return m_btStepUp; }
    CTipsButton* lianMaiButton() const { return m_btLianMai; }
    CTipsButton* praiseButton() const { return m_btPraise; }
    CTipsButton* redPacketButton() const { return m_btRedPacket; }
    CTipsButton* chatButton() const { return m_btChat; }

signals:
    void sigPraise(QString userId, int itemType);
    void sigRedPacket(QString userId, QString userName);
    void sigOnChat(QString userId, QString tutorId, bool onChat);

public slots:
    void onBtStepUpClicked();
    void onBtLianMaiClicked();
    void onBtPraiseClicked();
    void onBtRedPacketClicked();
    void onBtOnChatClicked();

private:
    KtUserInfo m_user;
    int m_itemType = 0;
    CTipsButton* m_btStepUp = nullptr;
    CTipsButton* m_btLianMai = nullptr;
    CTipsButton* m_btPraise = nullptr;
    CTipsButton* m_btRedPacket = nullptr;
    CTipsButton* m_btChat = nullptr;
    int m_baseWidth = 240;
    bool m_chatBan = true;
};
