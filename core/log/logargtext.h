#pragma once

#include <QImage>
#include <QLatin1String>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <type_traits>

namespace KtVoCore {

// The log text of one argument: numbers as numbers, truth values 1 or 0,
// rectangles "x,y wxh", points "x,y", sizes "wxh", lists "[a|b]", a QObject
// by its class name and any other pointer as "null" or "set", so a line never
// carries an address.
template <typename T>
QString logArgText(const T& v) {
    using U = std::decay_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return v ? QStringLiteral("1") : QStringLiteral("0");
    } else if constexpr (std::is_enum_v<U>) {
        return QString::number(static_cast<qint64>(v));
    } else if constexpr (std::is_integral_v<U> || std::is_floating_point_v<U>) {
        return QString::number(v);
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>) {
        return QString::fromUtf8(v);
    } else if constexpr (std::is_array_v<T>) {
        return QString::fromUtf8(v);
    } else if constexpr (std::is_same_v<U, QString>) {
        return v;
    } else if constexpr (std::is_same_v<U, QLatin1String>) {
        return QString(v);
    } else if constexpr (std::is_same_v<U, QRect>) {
        return QStringLiteral("%1,%2 %3x%4").arg(v.x()).arg(v.y()).arg(v.width()).arg(v.height());
    } else if constexpr (std::is_same_v<U, QPoint>) {
        return QStringLiteral("%1,%2").arg(v.x()).arg(v.y());
    } else if constexpr (std::is_same_v<U, QSize>) {
        return QStringLiteral("%1x%2").arg(v.width()).arg(v.height());
    } else if constexpr (std::is_same_v<U, QImage>) {
        return QStringLiteral("image %1x%2").arg(v.width()).arg(v.height());
    } else if constexpr (std::is_same_v<U, QStringList>) {
        return "[" + v.join('|') + "]";
    } else if constexpr (std::is_same_v<U, std::nullptr_t>) {
        return QStringLiteral("null");
    } else if constexpr (std::is_pointer_v<U>) {
        using P = std::remove_cv_t<std::remove_pointer_t<U>>;
        if (!v) return QStringLiteral("null");
        if constexpr (std::is_base_of_v<QObject, P>)
            return QString::fromLatin1(v->metaObject()->className());
        else
            return QStringLiteral("set");
    } else {
        static_assert(sizeof(U) == 0, "give the log line a text for this argument");
        return QString();
    }
}

}  // namespace KtVoCore
