#pragma once

#include "cstudentgroupwidget.h"
#include "cstudentheaditem.h"
#include "ctutorlistitem.h"
#include "formhandsuplist.h"
#include "tipswidget.h"
#include "records/courseinfo.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"
#include "records/rankrecords.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVarLengthArray>
#include <QWidget>

class CStudentPersonalInfoPanel;
class CTipsButton;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QHBoxLayout;
#include <QQueue>
#include <QString>
#include <QWidget>

#include <QSharedPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class CStudentSearchListWidget;
class CStudentSearchWidget;
namespace StudentSearchRules {
struct Records;
struct Snapshot;
}  // namespace StudentSearchRules
#include <QRect>
#include <QString>
#include <QWidget>

class CHoverToolArrowWidget;
class CHoverToolArrowWidgetEx;
class QCheckBox;
class QLabel;
class QMovie;
class QPushButton;
class QScrollArea;
class QTimer;
class QThread;

// The classroom's one copy of the lesson's students. The list owns every
// record in its groups: a replace frees the old ones, a merge frees the
// incoming records it folded in and empties their slots, so the caller's
// list holds nothing owned or freed. It keeps the online count in
// CourseInfo::userListState (raising stuCount to it) and shows the groups in
// reused rows of head items.
class CStudentListWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentListWidget(QWidget* parent = nullptr);
    CStudentListWidget(int width, int height, QWidget* parent);
    ~CStudentListWidget() override;

    // Replaces every group; the records pass to the list.
    void setUserGroups(const QList<StudentGroup>& groups);
    // The connected-users page's groups (null: nothing).
    void updateUserGroups(StudentPage* page);
    // Merges changed groups and users; every slot of `groups` ends empty.
    void updateGroups(QList<StudentGroup>& groups);
    // Frees every record; the count becomes 0.
    void clearGroups();
    const QList<StudentGroup>& groups() const { return m_groups; }
    void getAllUsers(QList<KtUserInfo*>& users) const;
    // "(online/total)", as the title bar shows it; "0/0" before the first count.
    QString countText() const { return m_countText; }
    QLabel* countLabel() const { return m_countLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* captionLabel() const { return m_captionLabel; }
    QWidget* titleBar() const { return m_titleBar; }
    QWidget* bottomBar() const { return m_bottomBar; }
    QLabel* backgroundLabel() const { return m_backgroundLabel; }
    // Teachers and tutors until the first students come; then gone for good.
    QWidget* emptyCover() const { return m_emptyCover; }
    static bool moveUserAfter(QList<KtUserInfo*>& students, const QString& userId,
                              const QString& aheadUserId);

    // Places rows for the groups meeting the view at `scrollY`; rows are
    // reused in order and surplus ones only hidden.
    void layoutGroups(int scrollY);
    // The groups the list shows: all, or one tutor's class in big lessons.
    QList<StudentGroup> shownGroups() const;
    const QList<CStudentGroupWidget*>& groupRows() const { return m_rows; }
    QScrollArea* scrollArea() const { return m_scrollArea; }
    QWidget* contentWidget() const { return m_content; }

    // Null when no group holds the id. Owned by the list until the next
    // updateGroups.
    KtUserInfo* findUser(const QString& userId) const;
    QList<KtUserInfo*> getAllUsers() const;
    // The user's head in a shown row, else in a hidden one; null when none.
    CStudentHeadItem* findStudentItem(const QString& userId) const;
    bool isWidgetInListArea(QWidget* widget) const;

    void setUserOnTable(const QString& userId, bool on);
    void setUserOnMic(const QString& userId, bool on);
    void setUserOnline(const QString& userId, bool online);
    void updateUserOnline(const QString& userId, bool online);
    void refreshOnlineState();
    void updateOnlineCount();
    void setTutorOnline(const KtUserInfo* tutor, bool online);
    void setTutorsOnline(const QList<KtUserInfo>& tutors, bool online);
    void setTutorList(const QList<KtUserInfo>& tutors);
    void updateUserDeviceState(const QString& userId, const DeviceState* state);
    void setUserHandsUp(const QString& userId, bool up);
    void updateHandsUpList(const QList<KtUserInfo>& users);
    void closeHandsUpList();
    // The star kinds to show: "SIGN_ON_STAR", "PRAISE_STAR", "COIN_STAR".
    void updateStarInfo(const QStringList& stars);
    void updateUserName(const KtUserInfo& user);
    void updateUserCoin(const KtUserInfo& user);
    // The stored count only rises; the head refreshes either way.
    void updateUserPraise(const KtUserInfo& user);
    // A user joined a group: its alias (when given) and the user's place
    // after the ahead user.
    void updateGroupInfo(const JoinAllocatedGroupInfo& info);
    // The same for the users of one chunk, laid out once.
    void updateGroupInfos(const QList<JoinAllocatedGroupInfo>& infos);
    // The server's tutors of the class view; the list keeps copies.
    void updateGroupView(const QList<LecturerInfo*>& lecturers);
    void refreshSmallLessonGroups();
    // Joining or leaving users, filtered in place before the classroom merges
    // them: a big lesson's tutor or student keeps his own class only.
    void filterOwnGroupUsers(QList<KtUserInfo>& users);
    // AI lessons with the current-lesson check box on keep only the first
    // group's leading robots; without the box nothing changes.
    void updateAiCurStudent(QList<KtUserInfo>& users);
    void updateGroupStepUp(int groupSeq);
    void uncheckCurStudent();
    void updateLessonState();
    void refreshItems();
    void showUserTip(const QString& userId, const QString& text);
    void updateAutoOnTableState();
    void updateTheme();
    void updateBackgroundImage();

    // The head items' hover tools (null users open nothing).
    void showHoverTool(KtUserInfo* user, const QPoint& anchor, int itemType) {
        if (user) showHoverTool(*user, anchor, itemType);
    }
    void showHoverToolEx(KtUserInfo* user, const QPoint& anchor, int itemType) {
        if (user) showHoverToolEx(*user, anchor, itemType);
    }
    void hideHoverTools() { hideHoverTools(false, QPoint()); }
    void hideHoverTools(const QPoint& anchor) { hideHoverTools(true, anchor); }

public slots:
    void onVerticalScrollBarValueChanged(int value);
    void onBtHandsUpListClicked();
    void onSetAutoOnTableOpen(bool open);
    void onDrillRoomSeatInfoChanged(QString seatInfo);

signals:
    void sigDragBegin();
    void sigDragEnd();
    void sigUserPraise(QString userId, int count, QString giftType, QPoint globalPos);
    void sigOnChat(QString userId, QString tutorId, bool onChat);
    // 0 left, 1 right, 2 F5, from the list and its scroll area.
    void sigkeyPress(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void initUI();
    int currentScroll() const;
    void dropEmptyCover();
    void placeEmptyCover();
    // The content opaque in the panel's colour where no theme picture lies
    // behind the list, else transparent.
    void placeContentBackground();
    void addTutorOnlineCount(const QString& tutorId, int delta);

    QList<StudentGroup> m_groups;
    // Id -> record and record -> heads, so one user's update walks no rows.
    // Rebuilt on first use after a replace or a refilled row; a merge adds
    // its new users. Code that changes m_groups' members calls usersChanged().
    void usersChanged();
    KtUserInfo* indexedUser(const QString& userId) const;
    // A user has a head in one row, seldom more.
    using HeadList = QVarLengthArray<CStudentHeadItem*, 4>;
    HeadList headsOf(const KtUserInfo* user) const;
    // The seqs a merge brought, sorted.
    using MergedSeqs = QVarLengthArray<int, 8>;
    static bool isMergedSeq(const MergedSeqs& seqs, int seq);
    void indexMergedUsers(const MergedSeqs& seqs);
    mutable QHash<QString, QPointer<KtUserInfo>> m_userIndex;
    mutable QMultiHash<const KtUserInfo*, CStudentHeadItem*> m_headIndex;
    mutable bool m_userIndexStale = true;
    mutable bool m_headIndexStale = true;
    QList<CStudentGroupWidget*> m_rows;
    // While a merge lays out: only rows of these seqs (or showing another
    // group) are refilled; every other layout refills every row.
    const MergedSeqs* m_mergedSeqs = nullptr;
    // While a scroll lays out: shown rows keep the groups they show.
    bool m_keepShownRows = false;
    QWidget* m_mainWidget = nullptr;
    QLabel* m_backgroundLabel = nullptr;
    QWidget* m_titleBar = nullptr;
    QLabel* m_titleLabel = nullptr;
    QWidget* m_switchFrame = nullptr;
    QLabel* m_captionLabel = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_lineLabel = nullptr;
    QWidget* m_bottomBar = nullptr;
    QWidget* m_emptyCover = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    int m_onlineCount = 0;
    QString m_countText = QStringLiteral("0/0");

    // Class view and tutor strip, group step-up and rotation, own panel.
public:
    bool isClassView() const { return m_classView; }
    QString currentTutorId() const { return m_currentTutorId; }
    const QMap<QString, QPair<QString, bool>>& tutorMap() const { return m_tutorMap; }
    QWidget* switchFrame() const { return m_switchFrame; }
    QPushButton* allViewButton() const { return m_allViewButton; }
    QPushButton* classViewButton() const { return m_classViewButton; }
    QScrollArea* tutorStrip() const { return m_tutorStrip; }
    QWidget* tutorContainer() const { return m_tutorContainer; }
    QList<CTutorListItem*> tutorItems() const;
    CTutorListItem* selectedTutorItem() const { return m_selectedTutorItem; }
    CStudentPersonalInfoPanel* personalInfoPanel() const { return m_personalPanel; }
    QWidget* stepUpArea() const { return m_stepUpArea; }
    CTipsButton* stepUpButton() const { return m_stepUpButton; }
    QLabel* stepUpGroupLabel() const { return m_stepUpGroupLabel; }
    QLabel* countdownLabel() const { return m_countdownLabel; }
    QWidget* rotationContainer() const { return m_rotationContainer; }
    QPushButton* autoButton() const { return m_autoButton; }
    QPushButton* stopButton() const { return m_stopButton; }
    QLabel* redDot() const { return m_redDot; }
    QMovie* redDotMovie() const { return m_redDotMovie; }
    QCheckBox* aiCheckBox() const { return m_aiCheckBox; }
    QTimer* rotationTimer() const { return m_rotationTimer; }
    bool isAutoOnTableOpen() const { return m_autoOnTable; }
    int autoOnTableInterval() const { return m_autoInterval; }
    int autoOnTableCountdown() const { return m_autoCountdown; }
    int stepUpTargetSeq() const { return m_stepUpTarget; }
    QString nextGroupName() const { return m_nextGroupName; }
    void requestGroupStepUp(int seq);
    void initStepUpTarget();

public slots:
    void onBtGroupViewSwitchClicked(QAbstractButton* btn);
    void onBtGroupTutorSwitchClicked(QAbstractButton* btn);
    void onBtGoUpClicked();
    void onSetAutoOnTableTime(int nTime);
    void onAutoOnTableTimeout();
    void onBtAutoOnTableClicked();
    void onBtStopAutoOnTableClicked();
    // The manual step-up's button, 2000 ms after a click.
    void onStepUpReenable();

private:
    void initViewSwitch();
    void initTutorSwitch();
    void showSmallLessonTutors();
    CTutorListItem* layoutTutorItems(const QList<LecturerInfo*>& lecturers, bool select);
    void createTutorItem(const QPoint& point, const QSize& size, LecturerInfo* lecturer,
                         bool online);
    void clearTutorItems();
    void selectTutorItem(CTutorListItem* item);
    void initBottomBar();
    void initPersonalInfoPanel();
    void setStepUpLabel(bool preparing);
    // Where "自动" is, once laid out (support logs, the demo's driver).
    void logRotationPlace();

    bool m_classView = false;
    QString m_currentTutorId;
    QPointer<CTutorListItem> m_selectedTutorItem;
    QMap<QString, QPair<QString, bool>> m_tutorMap;
    QButtonGroup* m_viewGroup = nullptr;
    QPushButton* m_allViewButton = nullptr;
    QPushButton* m_classViewButton = nullptr;
    QScrollArea* m_tutorStrip = nullptr;
    QWidget* m_tutorContainer = nullptr;
    QLabel* m_tutorLine = nullptr;
    QButtonGroup* m_tutorGroup = nullptr;
    CStudentPersonalInfoPanel* m_personalPanel = nullptr;
    bool m_autoOnTable = false;
    int m_autoInterval = 30;
    int m_autoCountdown = 30;
    int m_stepUpTarget = 0;
    bool m_noStepUpYet = true;
    QString m_nextGroupName;
    QTimer* m_rotationTimer = nullptr;
    QWidget* m_stepUpArea = nullptr;
    CTipsButton* m_stepUpButton = nullptr;
    QLabel* m_stepUpIcon = nullptr;
    QLabel* m_stepUpGroupLabel = nullptr;
    QLabel* m_countdownLabel = nullptr;
    QWidget* m_rotationContainer = nullptr;
    QPushButton* m_autoButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    QLabel* m_redDot = nullptr;
    QMovie* m_redDotMovie = nullptr;
    QCheckBox* m_aiCheckBox = nullptr;
    // --- Search by name: the bar, its result list and the runs on the search thread ---
public:
    CStudentSearchWidget* searchWidget() const { return m_searchWidget; }
    CStudentSearchListWidget* searchListWidget() const;
    QString searchText() const { return m_searchText; }
    // Starts (or restarts, interrupting the running one) a search; the same
    // text and flag as the last start do nothing.
    void startSearchThread(const QString& text, bool sorted);
    // Runs the current search again over replaced groups.
    void rerunSearch();
    // Runs begun on the search thread since the panel was made.
    int searchRunsStarted() const { return m_searchRunsStarted; }
    // Results handed to the result list (or dropped for want of one).
    int searchResultsTaken() const { return m_searchResultsTaken; }
    // Whether the newest start's result has been taken.
    bool searchSettled() const { return m_searchTakenRun == m_searchWanted; }
    // Tests only: called on the search thread just before a run hands its
    // result over (a run may be held there until `stopped` says so).
    static void setSearchHandOverHook(
        std::function<void(const std::function<bool()>& stopped)> hook);
    // The list's and the result list's 5 px scroll bar with its 50 px handle.
    static QString thinScrollBarStyle(const QString& handleColour);

public slots:
    void onStartSearch();
    void onCancelSearch();
    void onRunSearchThread();
    void onSearchCompleted(QList<QPointer<KtUserInfo> > completelist);
    void onSearchItemClicked(QString name);

signals:
    // A run's result, emitted on the search thread; it reaches the panel queued.
    void sigSearchCompleted(QList<QPointer<KtUserInfo> > completelist);

private:
    void initSearchWidget();
    void finishSearchFor(const QString& text, bool insideEmit);
    void stopSearchThread();
    // On the search thread: takes the newest run and carries it out.
    void runSearchJob();
    // What the result list stands in for while a search is open.
    QList<QWidget*> searchCoveredParts() const;
    // A record changed: its result row (if one shows it) follows.
    void searchUserChanged(const QString& userId);

    CStudentSearchWidget* m_searchWidget = nullptr;
    QPointer<CStudentSearchListWidget> m_searchList;
    QThread* m_searchThread = nullptr;
    // Lives on the search thread, whose event loop runs from the first search
    // to the destructor; each run is posted to it.
    QObject* m_searchWorker = nullptr;
    // The last copy of the records, shared by the runs while the list stays
    // the same (main thread only).
    QSharedPointer<const StudentSearchRules::Records> m_searchRecords;
    // The newest start's number and the destructor's stop, for the search
    // thread: a run stops once either says so.
    std::atomic<quint64> m_searchNewest{0};
    std::atomic<bool> m_searchStopping{false};
    // The newest run not yet taken by the search thread (a newer start
    // replaces it); the lock also orders the copy's hand-over.
    std::mutex m_searchJobLock;
    std::shared_ptr<const StudentSearchRules::Snapshot> m_searchJob;
    quint64 m_searchJobRun = 0;
    QString m_searchText;
    bool m_searchSorted = false;
    // The newest start's number; a result of any other run is dropped.
    quint64 m_searchWanted = 0;
    quint64 m_searchStartedRun = 0;
    int m_searchRunsStarted = 0;
    int m_searchResultsTaken = 0;
    quint64 m_searchTakenRun = 0;
    // Runs whose result is on its way, in the order they were handed over
    // (the search thread appends, the main thread takes).
    std::mutex m_searchHandedLock;
    QQueue<quint64> m_searchHanded;
    // Student updates: the own record, hover tools, user tip, red packet,
    // hands-up list and the AI lessons' current-lesson box.
public:
    void setSelfInfo(KtUserInfo* user);
    void showHoverTool(const KtUserInfo& user, QPoint globalPos, int itemType);
    void showHoverToolEx(const KtUserInfo& user, QPoint globalPos, int itemType);
    // With onlyIfAt, only a tool standing where `globalPos` would put it.
    void hideHoverTools(bool onlyIfAt, QPoint globalPos);
    void hideHoverToolEx(bool onlyIfAt, QPoint globalPos);
    // Global; the search row's head while results show, else the head item.
    QRect userItemRect(const QString& userId) const;
    CHoverToolArrowWidget* hoverTool() const { return m_hoverTool; }
    CHoverToolArrowWidgetEx* hoverToolEx() const { return m_hoverToolEx; }
    CTipsWidget* userTip() const { return m_userTip; }
    FormHandsUpList* handsUpList() const { return m_handsUpList; }

public slots:
    void onPraise(QString userId, int itemType);
    void onRedPacket(QString userId, QString userName);
    void onBtSigninClicked();
    void onCheckBoxCurStudentClicked(int state);

private:
    void initHoverTools();
    // The rows, then the session's media state and sigUpdateUserInfo.
    void announceUser(const KtUserInfo& user, bool mediaChanged);
    // Where each shown head stands, for whoever clicks one (the demo driver).
    void logHeadPlaces() const;
    // One log pass per turn of the event loop, however many changes asked.
    void scheduleHeadPlaces();
    QTimer* m_headPlacesTimer = nullptr;
    // The place each user's head was logged at last.
    mutable QHash<QString, QString> m_loggedHeadPlaces;

    CHoverToolArrowWidget* m_hoverTool = nullptr;
    CHoverToolArrowWidgetEx* m_hoverToolEx = nullptr;
    QPointer<CTipsWidget> m_userTip;
    QPointer<FormHandsUpList> m_handsUpList;
};
