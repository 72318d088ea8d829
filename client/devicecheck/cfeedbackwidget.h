#pragma once

#include <QWidget>

// Stand-in of the after-lesson feedback window until the device check and
// help area replaces it: a plain window that never shows itself; closing it
// reports sigCloseFeedBack.
class CFeedbackWidget : public QWidget {
    Q_OBJECT

public:
    explicit CFeedbackWidget(QWidget* parent = nullptr);

signals:
    void sigCloseFeedBack();

protected:
    void closeEvent(QCloseEvent* event) override;
};
