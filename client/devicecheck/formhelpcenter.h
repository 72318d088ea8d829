#pragma once

#include <QWidget>

// Stand-in of the help centre window until the device check and help area
// replaces it: a window that stays hidden when shown (a shown one would be
// blank); closing it reports
// sigClose.
class FormHelpCenter : public QWidget {
    Q_OBJECT

public:
    // Opens nothing until its area lands: see StandinCalls::keepHidden.
    void setVisible(bool visible) override;
    explicit FormHelpCenter(QWidget* parent = nullptr);

signals:
    void sigClose();

protected:
    void closeEvent(QCloseEvent* event) override;
};
