#pragma once

#include <QList>
#include <QMainWindow>
#include <QString>

class CCameraDisplayWidget;
class QLabel;
class QPushButton;

// The frameless window both classroom windows are built on: fixed size and
// place from the session's layout metrics, a title bar with back, minimise and
// close, the theme's colours, and one signal for the wish to leave. All below
// the title bar belongs to the subclasses. Main thread only.
class CAulinBaseWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit CAulinBaseWindow(QWidget* parent = nullptr);
    ~CAulinBaseWindow() override;

    // Nothing calls it; kept for the subclasses' table of operations.
    virtual void initHook() {}
    // The subclass's floating tool windows go below other windows.
    virtual void lowerToolWindows() = 0;
    // The widget that parents the tool windows.
    virtual QWidget* getToolParent() = 0;
    // Builds the frame; subclasses call it first, then build their content.
    virtual void initUI();
    virtual void updateSelfRoleInfo() {}
    // Called at the end of every theme change.
    virtual void updateThemeStyle() {}
    // The students' video tiles of the stage row and the wall (the automatic
    // screenshots read them); none in a window without them.
    virtual QList<CCameraDisplayWidget*> cameraTiles() const { return {}; }

    int dragHeight() const { return m_dragHeight; }
    QWidget* titleBar() const { return m_titleBar; }
    QPushButton* backButton() const { return m_btBack; }
    QPushButton* minimizeButton() const { return m_btMinimize; }
    QPushButton* closeButton() const { return m_btClose; }
    QLabel* separator() const { return m_separator; }
    QWidget* backgroundWidget() const { return m_bgWidget; }
    QWidget* innerBackgroundWidget() const { return m_innerBgWidget; }

    // Where initUI puts a width x height window in `area`: centred, never at a
    // negative coordinate.
    static QPoint centredPosition(const QRect& area, int width, int height);

signals:
    void sigQuitClassroom(bool quitApp, bool lessonCompleted, bool logout);
    // Relayed to the window's web pages by the subclasses.
    void sigSendJsMessageToWebView(const QString& eventType, const QString& data);
    void sigSendMicroVideoJsMessageToWebView(const QString& eventType, const QString& data);
    // The video tiles' beauty panels close.
    void sigHideBeautyPanel();

public slots:
    virtual void onAppThemeColorChanged();
    virtual void onBtBackClicked();
    virtual void onBtMinimizeClicked();
    virtual void onBtCloseClicked();
    virtual void onConfirmQuitClassroom();

protected:
    QWidget* m_bgWidget = nullptr;
    QWidget* m_innerBgWidget = nullptr;
    QPushButton* m_btBack = nullptr;
    QWidget* m_stretchWidget = nullptr;
    QPushButton* m_btMinimize = nullptr;
    QPushButton* m_btClose = nullptr;
    QWidget* m_titleBar = nullptr;
    QLabel* m_separator = nullptr;
    qint16 m_dragHeight = 40;
};
