/*
 * Declares a scrolling rank list and the row widget it is built from. The panel keeps one RankInfo
 * by value, together with the current tab and a page state, and a reply is taken only when its tab
 * matches. Since the row widgets are capped and placed on the rows in view, a widget stands for a
 * position on screen rather than for a fixed rank; rankInfo() is the place to read the whole
 * ranking.
 */
#pragma once

#include "records/rankrecords.h"

#include <QList>
#include <QWidget>

// Forward declarations are enough because these types appear here only as pointers; a file that
// calls into them needs their own headers. RankInfo is a member by value, so its header is
// included above.
class CElidedLabel;
class CStudentHeadWidget;
class QButtonGroup;
class QLabel;
class QScrollArea;
class QStackedLayout;

// One row of the class rank list: rank or medal, head, name, coins, praises.
class CClassSortListItem : public QWidget {
    Q_OBJECT

public:
    explicit CClassSortListItem(QWidget* parent = nullptr);

    void setRankUserInfo(const RankUserInfo& info, bool isGroup);
    void setSigned(bool isSigned);
    void setSelfItem(bool isSelf);
    void applyStyle();

    bool isSigned() const { return m_signed; }

private:
    void initUI();
    void setRankNo(int rankNo, bool isGroup);
    void setCoinCount(int count);
    void setPraiseCount(int count);

    bool m_styleApplied = false;
    bool m_signed = false;
    bool m_isSelfItem = false;
    QWidget* m_backgroundWidget = nullptr;
    QLabel* m_lbNum = nullptr;
    QLabel* m_lbNumIcon = nullptr;
    CElidedLabel* m_lbName = nullptr;
    QLabel* m_lbCoinCount = nullptr;
    QLabel* m_lbPraiseCount = nullptr;
    CStudentHeadWidget* m_head = nullptr;
};

// The classroom's side panel ranking students, classes or groups by coins.
// The list keeps at most 100 row widgets and places them on the visible rows.
class CClassSortListWidget : public QWidget {
    Q_OBJECT

public:
    explicit CClassSortListWidget(QWidget* parent = nullptr);

    // False, keeping nothing, when the reply is for another tab.
    bool updateRankInfo(const RankInfo& rank, int tab);
    void setRankPageState(int state);
    void resetTab();
    void requestRank();
    void updateTheme();

    const RankInfo& rankInfo() const { return m_rankInfo; }
    int currentTab() const { return m_currentTab; }
    int pageState() const { return m_pageState; }
    // Hands out the panel's own list, not a copy, so its content can change under a caller that
    // holds the reference.
    const QList<CClassSortListItem*>& rowWidgets() const { return m_rowWidgets; }
    CClassSortListItem* selfItem() const { return m_selfItem; }

    static constexpr int kRowHeight = 60;
    // At 60 px a row, 100 widgets cover 6000 px of list, so the two constants together bound the
    // height that can be filled at once.
    static constexpr int kMaxRowWidgets = 100;

public slots:
    void onVerticalScrollBarValueChanged(int value);
    void onSelfClazzClassSortBt();
    void onAllClassSortBt();
    void onGroupSortBt();
    void onTabIdClicked(int id);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void initUI();
    void initStyleSheet();
    void refreshRows();
    void selectTab(int id);
    CClassSortListItem* createRowWidget();

    RankInfo m_rankInfo;
    QWidget* m_cover = nullptr;
    QScrollArea* m_contentArea = nullptr;
    QWidget* m_areaWidget = nullptr;
    QStackedLayout* m_stackedLayout = nullptr;
    QLabel* m_lbLoadPicture = nullptr;
    QLabel* m_lbLoadText = nullptr;
    QLabel* m_lbLoadHint = nullptr;
    CClassSortListItem* m_selfItem = nullptr;
    QWidget* m_tabBar = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    int m_pageState = 0;
    // Until another tab is selected, currentTab() returns 2, not 0.
    int m_currentTab = 2;
    QList<CClassSortListItem*> m_rowWidgets;
};
