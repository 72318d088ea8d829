#pragma once

#include "records/ktuserinfo.h"

#include <QDialog>
#include <QList>
#include <QPoint>
#include <QString>
#include <QWidget>

class CElidedLabel;
class QLabel;
class QListWidget;
class QPushButton;

// One raised hand in the list: name, stage or voice state, the step-up and
// voice buttons and the hand, red while it is up.
class HandsUpListItem : public QWidget {
    Q_OBJECT

public:
    HandsUpListItem(const KtUserInfo& user, QWidget* parent = nullptr);

    void updateUserInfo(const KtUserInfo& user);
    QString userId() const { return m_userId; }

    CElidedLabel* nameLabel() const { return name_label; }
    QLabel* statusLabel() const { return user_status_label; }
    QPushButton* stepUpButton() const { return stepup_button; }
    QPushButton* lianMaiButton() const { return lian_mai_button; }
    QLabel* handsUpLabel() const { return hands_up_label; }

public slots:
    void onBtStepUpClicked();
    void onBtLianMaiClicked();

private:
    CElidedLabel* name_label = nullptr;
    QLabel* user_status_label = nullptr;
    QPushButton* stepup_button = nullptr;
    QPushButton* lian_mai_button = nullptr;
    QLabel* hands_up_label = nullptr;
    QString m_userId;
};

// The raised hands since the window opened, 50 rows at most above a footer;
// rows stay when a hand goes down. Deletes itself when closed; dragged by
// its top strip.
class FormHandsUpList : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxRows = 50;
    static constexpr int kDragStripHeight = 49;

    explicit FormHandsUpList(QWidget* parent = nullptr);

    void updateUserInfo(const KtUserInfo& user);

    const QList<KtUserInfo>& users() const { return m_users; }
    QListWidget* listWidget() const { return hands_up_list; }
    // The student rows, top down (the footer not counted).
    QList<HandsUpListItem*> rows() const;
    HandsUpListItem* findRow(const QString& userId) const;
    QPushButton* closeButton() const { return close_button; }
    QLabel* titleLabel() const { return title_label; }
    QLabel* footerLabel() const { return max_title_label; }
    bool isDragging() const { return m_dragging; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool inDragStrip(const QPoint& pos) const;
    void addRow(const KtUserInfo& user);

    bool m_dragging = false;
    QPoint m_pressPos;
    QListWidget* hands_up_list = nullptr;
    QLabel* title_label = nullptr;
    QPushButton* close_button = nullptr;
    QLabel* max_title_label = nullptr;
    QList<KtUserInfo> m_users;
};
