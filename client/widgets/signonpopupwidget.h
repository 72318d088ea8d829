#pragma once

#include "basepopupwidget.h"

class QLabel;

// A small bar chart of how many students of the lesson have signed on and how
// many have not, as counted when it opens.
class CSignOnPopupWidget : public CBasePopupWidget {
    Q_OBJECT

public:
    explicit CSignOnPopupWidget(QWidget* parent = nullptr);
    ~CSignOnPopupWidget() override;

    QLabel* signedBar() const { return m_signedBar; }
    QLabel* unsignedBar() const { return m_unsignedBar; }
    QLabel* signedCount() const { return m_signedCount; }
    QLabel* unsignedCount() const { return m_unsignedCount; }

private:
    QLabel* m_signedBar = nullptr;
    QLabel* m_unsignedBar = nullptr;
    QLabel* m_signedCount = nullptr;
    QLabel* m_unsignedCount = nullptr;
};
