#pragma once

#include "ktbasemsgbox.h"

class QLabel;

// The one-button box of the prepare-class button: pressing "准备上课" tells
// the tutor to get ready; the owner takes over the class on sigBtRightClicked.
class CPrepareClassMsgBox : public KtBaseMsgBox {
    Q_OBJECT

public:
    explicit CPrepareClassMsgBox(QWidget* parent = nullptr);
    ~CPrepareClassMsgBox() override;

    QLabel* firstLabel() const { return m_firstLabel; }
    QLabel* secondLabel() const { return m_secondLabel; }

private:
    QLabel* m_firstLabel = nullptr;
    QLabel* m_secondLabel = nullptr;
};
