#pragma once

#include "net/request.h"
#include "net/response.h"

#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QThread>

#include <functional>

// Records every answer the transport gives it.
class NetTestReceiver : public QObject {
    Q_OBJECT
    // The short spellings that callers with a using-declaration write.
    using Request = KtVoCore::Request;
    using Response = KtVoCore::Response;

public:
    struct Answer {
        KtVoCore::Request request;
        KtVoCore::Response response;
        bool hadReply = false;
        int httpStatus = 0;
        QByteArray replyHeader;  // "X-Test" of the reply, read during the call
        QThread* thread = nullptr;
    };

    QList<Answer> answers;
    std::function<void(const KtVoCore::Request&, const KtVoCore::Response&)> onAnswer;

public slots:
    void onDone(const KtVoCore::Request& request, const KtVoCore::Response& response) {
        Answer a{request, response, response.reply() != nullptr, 0, {}, QThread::currentThread()};
        if (response.reply()) {
            a.httpStatus =
                response.reply()->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            a.replyHeader = response.reply()->rawHeader("X-Test");
        }
        answers.append(a);
        if (onAnswer) onAnswer(request, response);
    }
    // Other spellings of the parameter types that callers use.
    void onShort(const Request& request, const Response& response) { onDone(request, response); }
    void onWrongTypes(int a, int b) { wrongCalls++; }

signals:
    void someSignal(const KtVoCore::Request& request, const KtVoCore::Response& response);

public:
    Q_INVOKABLE void invokable(const KtVoCore::Request& request, const KtVoCore::Response& response) {
        onDone(request, response);
    }
    int wrongCalls = 0;
    // Connections to this object's destroyed signal: the transport's cancel hooks.
    int destroyedHooks() const { return receivers(SIGNAL(destroyed(QObject*))); }
};

// The receiver's answer slot, for the calls that take a slot by name.
inline const char* const kDoneSlot = SLOT(onDone(const KtVoCore::Request&, const KtVoCore::Response&));
