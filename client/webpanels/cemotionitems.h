#pragma once

#include "records/devicerecords.h"

#include <QPushButton>

class CElidedLabel;
class CLabelHead;
class QLabel;
class QNetworkReply;

namespace EmotionItems {
// Pictures come only from the service's http or https addresses; anything
// else (a "file:" address would read a local file) is logged and not fetched.
bool isFetchable(const QString& url, const char* owner);
// Sends the emotion as a chat message and hides the panel through the
// classroom window.
void send(const ChatEmotion& emotion, bool operation);
}  // namespace EmotionItems

// One Default emotion of the panel's grid: its picture, fetched by the item
// through the service API, above its text. Main thread.
class CEmotionItem : public QPushButton {
    Q_OBJECT

public:
    explicit CEmotionItem(QWidget* parent = nullptr);
    ~CEmotionItem() override;

    void setEmotion(const ChatEmotion& emotion);
    const ChatEmotion& emotion() const { return m_emotion; }
    QLabel* imageLabel() const { return m_image; }
    QLabel* textLabel() const { return m_text; }

public slots:
    void onLoadEmotionImage(QNetworkReply* pNetworkReply);

private:
    ChatEmotion m_emotion;
    QLabel* m_image = nullptr;
    QLabel* m_text = nullptr;
};

// One of the user's own emotions in the Mine list; the list makes it for a
// row in view and fills it with setItemInfo. Main thread.
class CChatEmotionItem : public QPushButton {
    Q_OBJECT

public:
    explicit CChatEmotionItem(QWidget* parent = nullptr);
    ~CChatEmotionItem() override;

    void setItemInfo(const ChatEmotion& emotion);
    const ChatEmotion& emotion() const { return m_emotion; }
    CLabelHead* imageLabel() const { return m_image; }
    CElidedLabel* textLabel() const { return m_text; }

private:
    ChatEmotion m_emotion;
    QString m_askedUrl;  // the picture last asked for
    CLabelHead* m_image = nullptr;
    CElidedLabel* m_text = nullptr;
};
