#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// The recorder's side of the link's message: its own reader and writer of
// the serialised form (big-endian numbers, texts as a byte count and UTF-16BE
// units, 0xFFFFFFFF for a null text), written apart from the client's so a
// fault on one side shows against the other.
namespace KtVoRecorder {

enum MessageType : qint32 {
    Heartbeat = 0,
    Response = 1,
    Ready = 4,
    Quit = 5,
    Init = 6,
    SetPreview = 7,
    StartRecord = 9,
    StopRecord = 10,
    PauseRecord = 11,
    ResumeRecord = 12,
    StartPush = 13,
    OpenMic = 15,
    MicVolume = 17,
    SetMicDevice = 18,
    PushFailed = 20,
    RecordFailed = 21,
    OpenCompatibility = 23,
};
constexpr qint32 kLastType = 23;

struct Message {
    bool success = false;
    qint32 priority = 1;
    qint32 type = 0;
    qint32 requestType = 0;
    quint32 seq = 0;
    qint64 createdSecs = 0;
    quint32 value1 = 0;
    qint32 value2 = 0;
    qint32 value3 = 0;
    QString text1;  // null and empty differ on the wire
    QString text2;
};

QByteArray encode(const Message& message);
// Reads exactly one whole message; false with the reason for a cut, over-long
// or malformed one.
bool decode(const QByteArray& bytes, Message* message, QString* error);

}  // namespace KtVoRecorder
