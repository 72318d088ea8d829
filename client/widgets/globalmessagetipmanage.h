#pragma once

#include <QObject>

class CMessageTip;
class QWidget;

// The process's two shared message tips, one for messages in the middle of a
// window and one for its bottom or top edge, so a new message replaces the
// one in the same place. A tip belongs to its parent window; the manager only
// follows it. Main thread only.
class CGlobalMessageTipManage : public QObject {
public:
    // The one manager, created on first use.
    static CGlobalMessageTipManage* instance();

    // The first tip for `parent`, created (or re-created for another parent)
    // with `tipType`; null for a null parent.
    CMessageTip* messageTip(QWidget* parent, int tipType);
    // The second tip for `parent`; a null parent gives a tip of its own window.
    CMessageTip* secondMessageTip(QWidget* parent, int tipType);

private:
    CGlobalMessageTipManage();
    ~CGlobalMessageTipManage() override;
    Q_DISABLE_COPY(CGlobalMessageTipManage)

    CMessageTip* sharedTip(CMessageTip*& slot, QWidget* parent, int tipType);
    // Deletes the tips still held while the application object exists: a
    // parentless tip deleted after it crashes the quit.
    void deleteHeldTips();
    static void deleteHeldTipsAtAppEnd();

    CMessageTip* m_firstTip = nullptr;
    CMessageTip* m_secondTip = nullptr;
};
