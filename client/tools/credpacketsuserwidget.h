#pragma once

#include "net/pictureobserver.h"

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

class KtUserInfo;
class QLabel;

// One receiver of a red packet in the light history dialog: a grey 242 x 28
// pill with the head picture, the name (past 10 characters cut with "...")
// and "+coins". Rows are reused: setUserInfo refills one. Main thread only.
class CRedPacketsUserWidget : public QWidget {
    Q_OBJECT

public:
    // Asks for the row's head picture and hands it over while the row lives.
    class CPictureManage : public CPictureObserver {
    public:
        explicit CPictureManage(CRedPacketsUserWidget* row);
        QSize pictureSize() override { return QSize(36, 36); }
        void onPictureLoaded(QSharedPointer<QPixmap> picture) override;

    private:
        QPointer<CRedPacketsUserWidget> m_row;
    };

    CRedPacketsUserWidget(const KtUserInfo& user, QWidget* parent = nullptr);
    ~CRedPacketsUserWidget() override;

    void setUserInfo(const KtUserInfo& user);
    // Shown scaled to 24 x 24.
    void setHeadPicture(const QPixmap& picture);

    // A name as the row shows it: its first 10 characters and "..." when longer.
    static QString shownName(const QString& name);

    QString userId() const { return m_userId; }
    QLabel* headLabel() const { return m_head; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* coinsLabel() const { return m_coins; }

private:
    QString m_userId;
    QLabel* m_head = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_coins = nullptr;
    CPictureManage* m_pictureManage = nullptr;
};
