#pragma once

#include <QMetaType>
#include <QString>

// One image upload: what the picture is for, the local file, the public URL
// once uploaded (empty when the file was missing) and the activity it belongs
// to, passed through unchanged.
struct OSSUploadInfo {
    enum UploadType {
        UploadType_Screenshot = 0,
        UploadType_WonderfulMoment = 1,
        UploadType_Answer = 2,
        UploadType_AnswerOrx = 3,
        UploadType_StudyRoomFirstFrame = 4,
    };

    int uploadType = UploadType_Screenshot;
    QString filePath;
    QString url;
    QString activityId;
};

Q_DECLARE_METATYPE(OSSUploadInfo)
