#pragma once

#include <QWidget>

// Stand-in of the chat emotion panel until the web panels area replaces it:
// an empty panel that logs its request for the user's own emotions.
class CChatEmotionPanel : public QWidget {
    Q_OBJECT

public:
    explicit CChatEmotionPanel(QWidget* parent = nullptr);

    void requestMineEmotion();
};
