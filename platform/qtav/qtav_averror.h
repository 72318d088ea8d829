#pragma once

#include <QMetaType>
#include <QString>

namespace QtAV {

// An engine error: a code and the text the owner shows or logs.
class AVError {
public:
    enum ErrorCode {
        NoError = 0,
        OpenTimedout,
        OpenError,
        FindStreamInfoError,
        StreamNotFound,
        ReadTimedout,
        ReadError,
        SeekError,
        ResourceError,
        CodecError,
        UnknowError,
    };

    AVError() = default;
    AVError(ErrorCode code, const QString& detail = QString()) : m_code(code), m_detail(detail) {}

    ErrorCode error() const { return m_code; }
    // The detail when there is one, else the code's own text.
    QString string() const;

private:
    ErrorCode m_code = NoError;
    QString m_detail;
};

}  // namespace QtAV

Q_DECLARE_METATYPE(QtAV::AVError)
