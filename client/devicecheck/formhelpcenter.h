#pragma once

#include <QWidget>

// Stand-in of the help centre window until the device check and help area
// replaces it: a plain window that never shows itself; closing it reports
// sigClose.
class FormHelpCenter : public QWidget {
    Q_OBJECT

public:
    explicit FormHelpCenter(QWidget* parent = nullptr);

signals:
    void sigClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};
