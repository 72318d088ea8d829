#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QtGlobal>

class QDataStream;

// The one record the client and the outside recorder exchange. Its fields, in
// this order, are also its serialised form (a Qt data stream, big-endian).
struct KtVoOBSMessage {
    // Message types; "local" ones are made by the client and never cross a block.
    enum Type : qint32 {
        Type_Heartbeat = 0,        // client to recorder, priority 2
        Type_Response = 1,         // recorder to client; also a local send failure
        Type_IpcCreateFailed = 2,  // local: the client block could not be made
        Type_StartFailed = 3,      // local: the recorder could not be started
        Type_Ready = 4,
        Type_Quit = 5,
        Type_Init = 6,
        Type_SetPreview = 7,
        Type_StartRecord = 9,
        Type_StopRecord = 10,
        Type_PauseRecord = 11,
        Type_ResumeRecord = 12,
        Type_StartPush = 13,
        Type_OpenMic = 15,
        Type_MicVolume = 17,
        Type_SetMicDevice = 18,
        Type_PushFailed = 20,
        Type_RecordFailed = 21,
        Type_NoMessage = 22,  // local: the recorder has been silent
        Type_OpenCompatibility = 23,
    };
    static constexpr qint32 kLastType = Type_OpenCompatibility;
    // Bytes of the fields before the two texts.
    static constexpr int kFixedSize = 37;

    // Takes the next number of the process-wide counter (the first message
    // gets 1) and the current time; a copy keeps both.
    KtVoOBSMessage();

    bool success = false;
    qint32 priority = 1;  // 0 highest, 1, 2 lowest
    qint32 type = Type_Heartbeat;
    qint32 requestType = 0;  // in a response: the type answered
    quint32 seq = 0;
    qint64 createdSecs = 0;  // seconds since the epoch (UTC)
    quint32 value1 = 0;
    qint32 value2 = 0;
    qint32 value3 = 0;
    QString text1;
    QString text2;

    QByteArray toBytes() const;
    // Reads exactly one whole message from `bytes`; false, with the reason in
    // `error`, for a cut, over-long or malformed one (`message` is then untouched).
    static bool fromBytes(const QByteArray& bytes, KtVoOBSMessage* message, QString* error);
};
Q_DECLARE_METATYPE(KtVoOBSMessage)

QDataStream& operator<<(QDataStream& stream, const KtVoOBSMessage& message);
// A text count that is odd or runs past the end sets the stream's status.
QDataStream& operator>>(QDataStream& stream, KtVoOBSMessage& message);
