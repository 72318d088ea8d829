#pragma once

#include "cpkprogresswidget.h"
#include "pkshowinfo.h"
#include "records/grouprecords.h"

#include <QImage>
#include <QLabel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QRect>
#include <QStringList>

class CCameraDisplayWidget;
class CVSGroupPanel;
class QWidget;

// The video PK stage in the classroom window's band above the courseware:
// the centre strip (logo, the teacher's buttons or the students' status,
// later the score bar with its clock) between the two group panels. A
// student seated in a running PK gets the full-window view. It shows and
// counts only; the PK manager owns it and makes every request. Its widgets
// are children of the classroom window (none without one). Main thread only.
class CVSDispatcher : public QObject {
    Q_OBJECT

public:
    // PK types 1 to 3 (seats a side); any other type builds no stage.
    explicit CVSDispatcher(int pkType, QObject* parent = nullptr);
    ~CVSDispatcher() override;

    // The preparing view (the PK is ready) or the running view.
    void applyState(bool preparing);
    void setGroupNames(const QString& left, const QString& right);
    void setMembers(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    // Restarts the clock, when there is one, at the time between the two
    // (server clock, ms); a begin of 0 starts nothing.
    void setBeginTime(qint64 begin, qint64 serverNow);

    void setUserCoinCount(const QString& userId, int count);
    void setUserThumbUp(const QString& userId, int count);
    void setUserOnline(const QString& userId, bool online);
    void setUserMediaState(const QString& userId, int mediaType, bool off);
    void renderVideoFrame(const QString& userId, const QImage& frame);
    // 0 to 255.
    void setAudioVolume(const QString& userId, int volume);

    // Both groups' gains into their labels and, in the running view, the bar.
    void updateTotals();
    // Both sides' users into the record, or each side's first only.
    void collectShowUsers(PkShowInfo& info, bool onlyFirst) const;
    QStringList getUserIds() const;
    QList<CCameraDisplayWidget*> getVideoTiles() const;
    bool findUserSeat(const QString& userId, QRect& globalRect, CCameraDisplayWidget*& tile) const;
    bool isPointInPanels(const QPoint& globalPoint) const;
    bool isAllSeatsTaken() const;
    // The group (left or not) and 1-based seat a drop on `globalRect` lands
    // on; an empty rectangle picks the best seat of either group.
    void matchDropSeat(const QRect& globalRect, bool& isLeft, int& seat) const;
    void updateTheme();

    int pkType() const { return m_pkType; }
    qint64 beginTime() const { return m_beginTime; }
    // Whether the stage was built (a PK type of 1 to 3) and its widgets are
    // still there (they go with the classroom window).
    bool hasStage() const;
    CVSGroupPanel* panel(bool left) const;
    QWidget* centerWidget() const { return m_centerWidget; }
    QLabel* logoLabel() const { return m_logoLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* commandButton() const { return m_commandButton; }
    QLabel* statusLabel() const { return m_statusLabel; }
    CPkProgressWidget* progressWidget() const { return m_progressWidget; }
    QWidget* studentBackground() const { return m_studentBackground; }
    // The full-window picture on the background.
    QLabel* studentBackgroundPicture() const { return m_studentBackgroundPicture; }

signals:
    void sigBtCloseClick();
    void sigBtCommandClick();

private:
    void applyStyles();
    void createProgressWidget(QWidget* parent, const QRect& geometry);
    void showStudentBackground();
    void applyStudentFullView();
    bool isSelfSeated() const;

    int m_pkType = 0;
    QList<QPointer<CVSGroupPanel>> m_panels;
    // Guarded: the PK manager keeps the stage after a classroom window that
    // went without a PK reset, and the next window still themes it.
    QPointer<QWidget> m_centerWidget;
    QPointer<QLabel> m_logoLabel;
    QPointer<QPushButton> m_closeButton;
    QPointer<QPushButton> m_commandButton;
    QPointer<QLabel> m_statusLabel;
    QPointer<CPkProgressWidget> m_progressWidget;
    QPointer<QWidget> m_studentBackground;
    QPointer<QLabel> m_studentBackgroundPicture;
    qint64 m_beginTime = 0;
    // One warning a stage for each kind of bad media input.
    bool m_warnedFrame = false;
    bool m_warnedVolume = false;
};
