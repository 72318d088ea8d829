#pragma once

#include "cemotionitems.h"
#include "iconstylelistwidget.h"
#include "net/request.h"
#include "net/response.h"
#include "records/devicerecords.h"

#include <QList>
#include <QWidget>

class CLoadingWidget;
class CReloadWidget;
class QAbstractButton;
class QButtonGroup;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;

using CChatEmotionList = CIconStyleListWidgetEx<CChatEmotionItem, ChatEmotion>;

// The emotion picker beside the classroom's chat: a frameless popup with the
// Default emotions in a grid and the user's own ones in a virtualised list.
// A click sends the emotion as a chat message and hides the panel. The lists
// live in the session (CKtVoCore); the panel asks the service to refresh
// them. Main thread.
class CChatEmotionPanel : public QWidget {
    Q_OBJECT

public:
    enum Page { ContentPage = 0, ReloadPage = 1, LoadingPage = 2 };

    explicit CChatEmotionPanel(QWidget* parent = nullptr);
    ~CChatEmotionPanel() override;

    // Each time the classroom shows the panel.
    void requestMineEmotion();
    void updateTheme();

    int currentPage() const;
    const QList<CEmotionItem*>& defaultItems() const { return m_defaultItems; }
    QGridLayout* defaultGrid() const { return m_defaultGrid; }
    CChatEmotionList* mineList() const { return m_mineList; }
    QWidget* mineEmptyTip() const { return m_mineEmptyTip; }
    QScrollArea* defaultArea() const { return m_defaultArea; }
    QPushButton* defaultTab() const { return m_defaultTab; }
    QPushButton* mineTab() const { return m_mineTab; }
    QLabel* tabIndicator() const { return m_tabIndicator; }
    CReloadWidget* reloadWidget() const { return m_reloadWidget; }
    CLoadingWidget* loadingWidget() const { return m_loadingWidget; }

public slots:
    void onReload();
    void onReloadEmotion(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onReloadMineEmotion(const KtVoCore::Request& request, const KtVoCore::Response& response);
    void onSwitchEmotion(QAbstractButton* button);

protected:
    bool event(QEvent* event) override;

private:
    QWidget* buildTabBar();
    void buildDefaultArea();
    void buildMineList();
    void buildMineEmptyTip();
    void setLoadingState(bool finished);
    void rebuildDefaultItems();
    // The reply's data was usable (one log line otherwise).
    static bool replyFailed(const char* where, const KtVoCore::Request& request,
                            const KtVoCore::Response& response);

    QWidget* m_mainWidget = nullptr;
    QStackedLayout* m_stack = nullptr;
    QWidget* m_contentPage = nullptr;
    QPushButton* m_defaultTab = nullptr;
    QPushButton* m_mineTab = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    QLabel* m_tabIndicator = nullptr;
    QScrollArea* m_defaultArea = nullptr;
    QGridLayout* m_defaultGrid = nullptr;
    QList<CEmotionItem*> m_defaultItems;
    CChatEmotionList* m_mineList = nullptr;
    QWidget* m_mineEmptyTip = nullptr;
    CReloadWidget* m_reloadWidget = nullptr;
    CLoadingWidget* m_loadingWidget = nullptr;
};
