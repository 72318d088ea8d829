#pragma once

#include <QWidget>

// Stand-in of the after-lesson feedback window until the device check and
// help area replaces it: a window that stays hidden when shown (a shown one
// would be blank); closing it
// reports sigCloseFeedBack.
class CFeedbackWidget : public QWidget {
    Q_OBJECT

public:
    // Opens nothing until its area lands: see StandinCalls::keepHidden.
    void setVisible(bool visible) override;
    explicit CFeedbackWidget(QWidget* parent = nullptr);

signals:
    void sigCloseFeedBack();

protected:
    void closeEvent(QCloseEvent* event) override;
};
