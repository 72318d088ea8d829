#pragma once

#include "quizenums.h"

#include <QString>
#include <QWidget>

// Shell of the student's minimised answer bar until that bar lands: its
// frame, size and the members the answer tool manager calls, each logged
// (StandinCalls); it shows nothing yet. Closing only hides it. Main thread.
class CPanelBar : public QWidget {
    Q_OBJECT

public:
    explicit CPanelBar(QWidget* parent = nullptr);
    ~CPanelBar() override;

    void setPanelState(const PanelType& state);
    void setTitle(const QString& title);
};
