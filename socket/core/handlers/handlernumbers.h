#pragma once

#include <QtGlobal>

#include <cmath>

// Number conversions of the core handlers.
namespace KtVoSocket {

// The low 32 bits of a 64-bit wire integer, as a signed 32-bit value.
inline int low32(qint64 value) {
    return static_cast<int>(static_cast<quint32>(static_cast<quint64>(value)));
}

// A floating-point wire number truncated toward zero; NaN gives 0 and values
// beyond the 64-bit range give its nearest end.
inline qint64 truncToInt64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 9223372036854775807.0) return Q_INT64_C(9223372036854775807);
    if (value <= -9223372036854775808.0) return Q_INT64_C(-9223372036854775807) - 1;
    return static_cast<qint64>(value);
}

}  // namespace KtVoSocket
