#pragma once

#include "arrowwidget.h"
#include "records/ktuserinfo.h"

class QPushButton;

// The bubble over a seat of the teacher's group room window: praise the
// student, put them on or off the stage, take them out of the room. Kept by
// the seat list and reused: closing only hides it. Main thread only.
class CDrillRoomArrowWidget : public CArrowWidget {
    Q_OBJECT

public:
    CDrillRoomArrowWidget(QWidget* parent, bool mouseTransparent, const QString& fillColour,
                          const QString& textColour, int radius);
    ~CDrillRoomArrowWidget() override;

    // Step text and enabled states from `user`.
    void updateButtons();

    // The student acted on; written before every showing.
    KtUserInfo user;

    QPushButton* praiseButton() const { return m_praiseButton; }
    QPushButton* stepButton() const { return m_stepButton; }
    QPushButton* removeButton() const { return m_removeButton; }

public slots:
    void onBtPraiseClicked();
    void onBtStepUpClicked();
    void onBtRemoveClicked();

private:
    QPushButton* m_praiseButton = nullptr;
    QPushButton* m_stepButton = nullptr;
    QPushButton* m_removeButton = nullptr;
};
