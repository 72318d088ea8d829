#pragma once

#include "pkshowinfo.h"
#include "pkstagerules.h"
#include "records/grouprecords.h"

#include <QImage>
#include <QList>
#include <QParallelAnimationGroup>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QWidget>

class CCameraDisplayWidget;
class CElidedLabel;
class CVSMemberSeat;
class QLabel;
class QPushButton;

// One group of a video PK: its name, what it gained since the PK began and
// a seat per member. One seat stands beside its totals; two or three stand
// under a header and can be folded away. A seated student's running view
// lays the group out afresh. Main thread only.
class CVSGroupPanel : public QWidget {
    Q_OBJECT

public:
    CVSGroupPanel(int seatCount, bool isLeft, QWidget* parent = nullptr);
    ~CVSGroupPanel() override;

    // The i-th user in the i-th seat, whatever its own seat number says; a
    // seat that keeps its user takes over only the counters. Seats beyond the
    // list are freed, users beyond the seats are left out.
    void setMembers(const QList<PKUserExtraInfo>& users);
    void setGroupName(const QString& name);

    PkStageRules::DropSeat findDropSeat() const;
    // Writes the group's gains into its labels and appends one entry a seat
    // to `users`.
    void updateTotals(QList<PkShowUser>& users);
    // The layout of a seated student's running view, in the group's colours.
    void applyRunningView(bool isLeft);

    // Each acts on the first seat of that user; true when there was one.
    bool setUserOnline(const QString& userId, bool online);
    bool setUserMediaState(const QString& userId, int mediaType, bool off);
    bool setUserCoinCount(const QString& userId, int count);
    bool setUserThumbUp(const QString& userId, int count);
    // Each acts on the first seat whose tile shows that user.
    bool renderVideoFrame(const QString& userId, const QImage& frame);
    bool setAudioVolume(const QString& userId, int volume);
    // Whether a seat's tile shows that user.
    bool hasTileOf(const QString& userId) const;

    // The users of the seats that are taken, in seat order.
    QStringList getUserIds() const;
    QList<CCameraDisplayWidget*> getVideoTiles() const;
    // Only an online seated user: the seat's global rectangle and tile.
    bool findUserSeat(const QString& userId, QRect& globalRect, CCameraDisplayWidget*& tile) const;
    bool isFull() const;
    // One entry a seat, free ones included, or the first seat's only.
    void collectShowUsers(QList<PkShowUser>& users, bool onlyFirst) const;
    // The panel's area in global coordinates.
    QRect globalArea() const;

    bool isLeft() const { return m_isLeft; }
    int seatCount() const { return m_seats.size(); }
    QSize naturalSize() const { return m_naturalSize; }
    QList<CVSMemberSeat*> seats() const;
    QWidget* content() const { return m_content; }
    QWidget* header() const { return m_header; }
    QWidget* seatsWidget() const { return m_seatsWidget; }
    QWidget* bottomWidget() const { return m_bottomWidget; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QLabel* coinIcon() const { return m_coinIcon; }
    QLabel* coinLabel() const { return m_coinLabel; }
    QLabel* thumbIcon() const { return m_thumbIcon; }
    QLabel* thumbLabel() const { return m_thumbLabel; }
    QPushButton* stretchButton() const { return m_stretchButton; }
    // The fold running now, null between folds.
    QParallelAnimationGroup* stretchAnimation() const { return m_stretchAnimation; }

public slots:
    // Checked folds the seats away, unchecked brings them back.
    void onBtStretch(bool bChecked);

private:
    void layoutOneSeat();
    void layoutGroup();
    void applyColours();
    // Seats from (x, y), 16 px apart; the container ends at the last one.
    void placeSeats(int x, int y);
    CVSMemberSeat* seatOf(const QString& userId) const;
    QList<PKUserExtraInfo> seatRecords() const;

    bool m_isLeft = true;
    QWidget* m_content = nullptr;
    QWidget* m_header = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QLabel* m_coinIcon = nullptr;
    QLabel* m_coinLabel = nullptr;
    QLabel* m_thumbIcon = nullptr;
    QLabel* m_thumbLabel = nullptr;
    QWidget* m_seatsWidget = nullptr;
    QList<QPointer<CVSMemberSeat>> m_seats;
    QWidget* m_bottomWidget = nullptr;
    QPushButton* m_stretchButton = nullptr;
    QPointer<QParallelAnimationGroup> m_stretchAnimation;
    QSize m_naturalSize;
};
