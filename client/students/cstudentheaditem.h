#pragma once

#include "records/ktuserinfo.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class CElidedLabel;
class CStudentHeadWidget;
class CTipsWidget;
class QLabel;

// One student's 50 x 70 tile: in a group row of the student list (type 0:
// head, name, praise count and the state glyph) or in the real-time voice
// panel (type 1: head, name and five level bars). Teachers and tutors also
// see a device warning glyph with its tip. A click asks the list for its
// hover tool; a type 0 tile drags the student onto the stage. The record is
// the list's; the tile follows it through a guarded pointer.
class CStudentHeadItem : public QWidget {
    Q_OBJECT

public:
    CStudentHeadItem(KtUserInfo* user, QObject* listPanel, QWidget* parent, int itemType = 0);
    ~CStudentHeadItem() override;

    void setUserInfo(KtUserInfo* user);
    KtUserInfo* userInfo() const { return m_user.data(); }
    // The group row empties a tile it no longer needs.
    void clearUserInfo() { m_user = nullptr; }
    int itemType() const { return m_itemType; }

    void updateHead();
    void updateHeadFrame();
    void updatePraise();
    void updateName();
    void updateOnline();
    void updateStateIcon();
    void updateHandsUp() { updateStateIcon(); }
    void updateDeviceTip();
    void updateTheme();
    // 0..255; the lit bars grow from the bottom.
    void setVolume(int level);
    // The voice panel's own records only.
    void deleteUserInfo();

    CStudentHeadWidget* head() const { return m_head; }
    QWidget* overlay() const { return m_overlay; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QLabel* praiseBox() const { return m_praiseBox; }
    QLabel* praiseIcon() const { return m_praiseIcon; }
    QLabel* praiseLabel() const { return m_praiseLabel; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* deviceLabel() const { return m_deviceLabel; }
    CTipsWidget* tipWidget() const;
    const QList<QLabel*>& levelBars() const { return m_levelBars; }
    // The tip text the device glyph would show now.
    QString deviceTipText() const;
    // Where hover tools for this tile stand: its top centre, global.
    QPoint anchor() const;

public slots:
    void onHeadIconAnimation();
    void onPraiseIconAnimation();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pulse(QWidget* target, int half, int grow);
    // The head picture for this state, asked for only when it changed: rows
    // are refilled on every scroll and merge.
    void showHead(bool online);
    void showDeviceGlyph(ushort glyph, const QColor& color);
    void closeTip();

    QPointer<KtUserInfo> m_user;
    int m_itemType = 0;
    QPoint m_pressPos;
    CStudentHeadWidget* m_head = nullptr;
    QWidget* m_overlay = nullptr;
    QLabel* m_stateLabel = nullptr;
    QLabel* m_praiseBox = nullptr;
    QLabel* m_praiseIcon = nullptr;
    QLabel* m_praiseLabel = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_deviceLabel = nullptr;
    QPointer<CTipsWidget> m_tip;
    QPointer<QObject> m_listPanel;
    QList<QLabel*> m_levelBars;
    bool m_headShown = false;
    QString m_shownAvatar;
    bool m_shownOnline = false;
    bool m_shownRobot = false;
};
