#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// A message of the recorder link: its type (1 to 23) and its text; a
// response (type 1) also carries its outcome and the type it answers.
struct KtVoOBSMessage {
    bool success = false;
    int type = 0;
    int requestType = 0;
    QString text;
};
Q_DECLARE_METATYPE(KtVoOBSMessage)

// Stand-in of the recorder link until the study room area replaces it: no
// shared memory, no messages; it answers whether a program runs through the
// shell's process probe.
class CKtVoOBSControl : public QObject {
    Q_OBJECT

public:
    static CKtVoOBSControl* instance();

    // The name is probed without a ".exe" ("KtVoRecord.exe" as "KtVoRecord").
    bool isProcessRunning(const QString& executable) const;

signals:
    void sigMessage(KtVoOBSMessage message);

private:
    CKtVoOBSControl();
};
