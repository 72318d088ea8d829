#pragma once

#include <QWidget>

class CBackGround;
class CSliderPanel;
class CStikerPanel;
class CSwitchButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QStackedLayout;

// The beauty popup of the own camera tile: the on/off switch, and the
// parameter, sticker and background pages. Its changes go to the beauty
// library, the session flags and the media bridge at once; the library's
// record is saved whenever the popup hides and when it is deleted.
class CfaceBeauty : public QWidget {
    Q_OBJECT

public:
    explicit CfaceBeauty(QWidget* parent = nullptr);
    ~CfaceBeauty() override;

    // The tab chosen last in any panel of the process; shown first next time.
    static int lastBeautyPage;

    CSwitchButton* faceSwitch() const { return m_faceSwitch; }
    QButtonGroup* tabGroup() const { return m_tabGroup; }
    QStackedLayout* pageStack() const { return m_pageStack; }
    CSliderPanel* paramPage() const { return m_paramPage; }
    CStikerPanel* stickerPage() const { return m_stickerPage; }
    CBackGround* backgroundPage() const { return m_backgroundPage; }
    QPushButton* stickerTab() const { return m_stickerTab; }
    QPushButton* backgroundTab() const { return m_backgroundTab; }

signals:
    void sigHandleTransForm();

public slots:
    void onBtFaceSwitch(bool clicked);

protected:
    void hideEvent(QHideEvent* event) override;

private slots:
    void onTabClicked(int id);

private:
    QPushButton* createTab(int id, QWidget* parent);

    QLabel* m_nameLabel = nullptr;
    CSwitchButton* m_faceSwitch = nullptr;
    QButtonGroup* m_tabGroup = nullptr;
    QStackedLayout* m_pageStack = nullptr;
    CStikerPanel* m_stickerPage = nullptr;
    CSliderPanel* m_paramPage = nullptr;
    CBackGround* m_backgroundPage = nullptr;
    QPushButton* m_stickerTab = nullptr;
    QPushButton* m_backgroundTab = nullptr;
};
