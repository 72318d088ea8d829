#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class CSmoothImageLabel;
class QHBoxLayout;
class QLabel;
class QMovie;
class QPushButton;

// The cover laid over the classroom while it cannot be used: an animation with
// a line of text, or a panel with a picture, two lines and up to two buttons.
// One kind at a time; kinds 1 to 5 are final. The buttons only emit signals.
// Main thread only.
class CCoveredMsgWidget : public QWidget {
    Q_OBJECT

public:
    enum CoveredMsgType {
        COVERED_HIDE = 0,
        COVERED_TOO_EARLY = 1,
        COVERED_LOGIN_EXPIRED = 2,
        COVERED_LESSON_COMPLETED = 3,
        COVERED_CLASS_OVER = 4,
        COVERED_END_LESSON = 5,
        COVERED_NO_NETWORK = 6,
        COVERED_LOAD_FAILED = 7,
        COVERED_RECONNECTING = 8,
        COVERED_ENTERING_CLASS = 9,
        COVERED_GROUP_ROOM = 10,
    };

    explicit CCoveredMsgWidget(QWidget* parent = nullptr);
    ~CCoveredMsgWidget() override;

    // The text is used by kinds 8 and 10 only.
    void showWidget(int type, const QString& text);
    void updatePosition();
    void updateThemeStyle();

    int type() const { return m_type; }
    QPushButton* backButton() const { return m_btnBack; }
    QWidget* messagePanel() const { return m_messagePanel; }
    QLabel* pictureLabel() const { return m_pictureLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* subTitleLabel() const { return m_subTitleLabel; }
    QPushButton* leftButton() const { return m_btnLeft; }
    QLabel* buttonSpacer() const { return m_buttonSpacer; }
    QPushButton* rightButton() const { return m_btnRight; }
    QWidget* animationPanel() const { return m_animationPanel; }
    CSmoothImageLabel* movieLabel() const { return m_movieLabel; }
    QMovie* movie() const { return m_movie; }
    QLabel* textLabel() const { return m_textLabel; }
    QWidget* buttonRow() const { return m_buttonRow; }
    QPushButton* actionButton() const { return m_btnAction; }
    QWidget* mainBgWidget() const { return m_mainBgWidget; }

signals:
    void sigRefreshClass();
    void sigQuitClass();
    void sigReLogin();
    void sigBack();

private:
    void initMessagePanel();
    void initAnimationPanel();
    void showMessageKind(int type);
    void showAnimationKind(int type, const QString& text);

    int m_type = 0;
    QPointer<QWidget> m_parentWindow;
    QWidget* m_mainBgWidget = nullptr;
    QHBoxLayout* m_mainLayout = nullptr;
    QPushButton* m_btnBack = nullptr;
    QWidget* m_messagePanel = nullptr;
    QLabel* m_pictureLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_subTitleLabel = nullptr;
    QPushButton* m_btnLeft = nullptr;
    QLabel* m_buttonSpacer = nullptr;
    QPushButton* m_btnRight = nullptr;
    QWidget* m_animationPanel = nullptr;
    CSmoothImageLabel* m_movieLabel = nullptr;
    QMovie* m_movie = nullptr;
    QLabel* m_textLabel = nullptr;
    QWidget* m_buttonRow = nullptr;
    QPushButton* m_btnAction = nullptr;
};
