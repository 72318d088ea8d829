#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The small two-button prompt of the lesson uploads: lays itself out and
// reports the clicked button; its user sets the texts, shows and deletes it.
class UploadPopup : public QWidget {
    Q_OBJECT

public:
    // width and height of the white panel; the window adds a 10 px shadow margin.
    UploadPopup(int width, int height, QWidget* parent = nullptr);

    QLabel* titleLabel() const { return m_titleLabel; }
    QPushButton* leftButton() const { return m_leftButton; }
    QPushButton* rightButton() const { return m_rightButton; }
    QWidget* panel() const { return m_panel; }

    // Whole 30 px lines of title above the buttons.
    void layoutTitle();

    // Gives `window` the prompts' frame: fixed (w + 20) x (h + 20), `flags`,
    // translucent, and the white shadowed panel "MainWidget" it returns.
    static QWidget* makeShadowFrame(QWidget* window, int width, int height, Qt::WindowFlags flags);

signals:
    void sigLeftBtClicked();
    void sigRightBtClicked();

private:
    int m_width;
    int m_height;
    QWidget* m_panel;
    QLabel* m_titleLabel;
    QPushButton* m_leftButton;
    QPushButton* m_rightButton;
};
