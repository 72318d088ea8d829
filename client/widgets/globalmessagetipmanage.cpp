#include "globalmessagetipmanage.h"

#include "messagetip.h"

#include <QCoreApplication>

namespace {
bool g_managerAlive = false;
}  // namespace

CGlobalMessageTipManage* CGlobalMessageTipManage::instance() {
    static CGlobalMessageTipManage manager;
    return &manager;
}

CGlobalMessageTipManage::CGlobalMessageTipManage() {
    g_managerAlive = true;
    // Post routines run at the start of the application object's destructor.
    qAddPostRoutine(&CGlobalMessageTipManage::deleteHeldTipsAtAppEnd);
}

CGlobalMessageTipManage::~CGlobalMessageTipManage() {
    g_managerAlive = false;
    // Normally empty by now; without an application object the tips cannot be
    // deleted safely and are left to the end of the process.
    if (QCoreApplication::instance()) deleteHeldTips();
}

CMessageTip* CGlobalMessageTipManage::messageTip(QWidget* parent, int tipType) {
    if (!parent) return nullptr;
    return sharedTip(m_firstTip, parent, tipType);
}

CMessageTip* CGlobalMessageTipManage::secondMessageTip(QWidget* parent, int tipType) {
    return sharedTip(m_secondTip, parent, tipType);
}

CMessageTip* CGlobalMessageTipManage::sharedTip(CMessageTip*& slot, QWidget* parent,
                                                int tipType) {
    if (slot && slot->parent() != parent) {
        // Deleted later: the old tip may still be painting.
        slot->deleteLater();
        slot = nullptr;
    }
    if (!slot) {
        auto* tip = new CMessageTip(parent, tipType);
        tip->setCloseOnTimeout(true);
        slot = tip;
        // A dropped tip deleted later must not clear its successor.
        connect(tip, &QObject::destroyed, this, [&slot, tip]() {
            if (slot == tip) slot = nullptr;
        });
    }
    return slot;
}

void CGlobalMessageTipManage::deleteHeldTips() {
    // Each delete clears its slot through the destroyed() connection.
    delete m_firstTip;
    delete m_secondTip;
    m_firstTip = nullptr;
    m_secondTip = nullptr;
}

void CGlobalMessageTipManage::deleteHeldTipsAtAppEnd() {
    if (g_managerAlive) instance()->deleteHeldTips();
}
