#pragma once

#include "records/ktuserinfo.h"
#include "records/rankrecords.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class CIconButton;
class CKtMessageBox;
class CRandomSelector;
class QLabel;
class QPushButton;
class QSequentialAnimationGroup;

// The random selection's picker: the name wheel, the handle that asks the
// server for a pick, and for the class holder the buttons that put the picked
// student on stage or on the microphone. Everyone else sees it read-only.
// Main thread only.
class FormRandomSelection : public QWidget {
    Q_OBJECT

public:
    // Where the handle's knob rests in its groove.
    static constexpr QPoint kHandleRest{0, 13};

    explicit FormRandomSelection(QWidget* parent = nullptr);
    ~FormRandomSelection() override;

    void setSelectionInfo(const RandomSelectionInfo& info);
    // 0 restored on entering, 1 begun, 2 a student picked.
    void setSelectionState(int state);
    int selectionState() const { return m_state; }
    const RandomSelectionInfo& selectionInfo() const { return m_info; }

    CRandomSelector* selector() const { return m_selector; }
    QPushButton* handleBar() const { return m_handleBar; }
    QPushButton* closeButton() const { return m_closeButton; }
    QLabel* tipLabel() const { return m_tipLabel; }
    CIconButton* stepButton() const { return m_stepButton; }
    CIconButton* voiceButton() const { return m_voiceButton; }
    QSequentialAnimationGroup* handleAnimation() const;
    CKtMessageBox* offlineBox() const;

public slots:
    void updateSelectedUser(const KtUserInfo& user);
    void onStartRandomSelection();

private:
    void initUI();
    void initStyleSheet();
    void playHandleAnimation();
    void updateStepButton(const KtUserInfo& user);
    void updateMicButton(const KtUserInfo& user);
    void onWheelFinished();
    void onStepClicked();
    void onVoiceClicked();

    RandomSelectionInfo m_info;
    int m_state = -1;
    bool m_holder = false;
    QWidget* m_contentView = nullptr;
    QLabel* m_tipLabel = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_handleBar = nullptr;
    CRandomSelector* m_selector = nullptr;
    CIconButton* m_stepButton = nullptr;
    CIconButton* m_voiceButton = nullptr;
    QPointer<QSequentialAnimationGroup> m_handleAnimation;
    QPointer<CKtMessageBox> m_offlineBox;
};
