#pragma once

#include "records/rankrecords.h"
#include "tipswidget.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class CComboLabel;
class CCommonComboBox;
class CCommonLabel;
class CElidedLabel;
class CSortIndicatorLabel;

class QLabel;
class QListWidget;
class QPushButton;

// The muster roster (roll call): counts, the teacher's class choice, a
// column header with filter menus and sort arrows, one page of rows and the
// paging buttons. Pages, filters and sort live on the server: every change
// asks again (sigGetMusterRoster) and the form redraws from each reply.
// Main thread only.
class FormMusterRoster : public QWidget {
    Q_OBJECT

public:
    // A page never shows more rows than this: a reply with more is cut.
    static constexpr int kMaxRowsPerPage = 100;

    explicit FormMusterRoster(QWidget* parent = nullptr);
    ~FormMusterRoster() override;

    // Asks for the current page with the stored filters and sort.
    void requestRoster();
    // The current class entry's tutor id while the class choice shows.
    QString currentTutorId() const;
    void resetFilters();
    void clearRosterList();
    void addRosterItems(int examCount, const QList<StudentStatise>& rows);
    void fillClassList(const QList<TutorInfo>& tutors);
    bool hasPrevPage() const;
    bool hasNextPage() const;

    void setCurrentPage(int page) { m_currentPage = page; }
    void setTotalPage(int total) { m_totalPage = total; }
    void setDeviceType(const QString& value) { m_deviceType = value; }
    void setSearchOnline(const QString& value) { m_searchOnline = value; }
    void setSignState(const QString& value) { m_signState = value; }
    void setSortType(const QString& value) { m_sortType = value; }
    int currentPage() const { return m_currentPage; }
    int totalPage() const { return m_totalPage; }
    QString deviceType() const { return m_deviceType; }
    QString searchOnline() const { return m_searchOnline; }
    QString signState() const { return m_signState; }
    QString sortType() const { return m_sortType; }

    // A reply made fit to show: negative counts read as 0, the page count
    // brought into 1 to the number of students (at least 1), rows past a page
    // dropped. Each field mended is named in `problems`.
    static MusterRosterInfo mended(const MusterRosterInfo& info, QStringList* problems);

    CCommonComboBox* classComboBox() const { return m_classComboBox; }
    CElidedLabel* tutorNameLabel() const { return m_tutorNameLabel; }
    QListWidget* rosterList() const { return m_rosterList; }
    CTipsWidget* versionTip() const { return m_versionTip; }
    QList<CComboLabel*> headerMenus() const { return {m_onlineMenu, m_deviceMenu, m_signMenu}; }

signals:
    void sigGetMusterRoster(bool isAILive, int pageIndex, const QString& searchTutorId,
                            const QString& deviceType, const QString& searchOnline,
                            const QString& signState, const QString& sortType);

public slots:
    void updateMusterRosterDetail(const MusterRosterInfo& info);
    void gotoPrevPage();
    void gotoNextPage();
    void showVersionTip(bool show);

protected:
    bool event(QEvent* event) override;

private:
    void setCountCaptions();
    void onClassChanged(int index);
    // One order at a time: the other sort goes off.
    void sortBy(CSortIndicatorLabel* chosen, CSortIndicatorLabel* other, const char* key,
                bool ascend);
    void onCoinSort(bool ascend);
    void onPraiseSort(bool ascend);
    void onClear();

    CCommonComboBox* m_classComboBox = nullptr;
    CElidedLabel* m_tutorNameLabel = nullptr;
    QPushButton* m_clearButton = nullptr;
    CSortIndicatorLabel* m_praiseSort = nullptr;
    CSortIndicatorLabel* m_coinSort = nullptr;
    CCommonLabel* m_versionTipIcon = nullptr;
    QLabel* m_onlineLabel = nullptr;
    QLabel* m_signedLabel = nullptr;
    QLabel* m_onlineNum = nullptr;
    QLabel* m_onlineCount = nullptr;
    QLabel* m_signedNum = nullptr;
    QLabel* m_signedCount = nullptr;
    QLabel* m_pageLabel = nullptr;
    QPushButton* m_prevButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    QListWidget* m_rosterList = nullptr;
    int m_totalPage = 1;
    int m_currentPage = 1;
    QString m_deviceType;
    QString m_searchOnline;
    QString m_signState;
    QString m_sortType;
    QPointer<CTipsWidget> m_versionTip;
    // The header's filter menus (online, device, sign-in).
    CComboLabel* m_onlineMenu = nullptr;
    CComboLabel* m_deviceMenu = nullptr;
    CComboLabel* m_signMenu = nullptr;
};
