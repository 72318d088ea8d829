#pragma once

#include "browser_global.h"

#include <QPair>
#include <QString>
#include <QVector>

// An event for a page's listeners: a name and text properties. The page's
// event object gets the name as its property "name" (a text property of that
// name wins) and every text property under its own key, in the order set.
class KTVOBROWSER_EXPORT QCefEvent {
public:
    QCefEvent() = default;

    void setEventName(const QString& name);
    QString eventName() const { return m_name; }

    // Setting a key again replaces its value in place.
    void setStringProperty(const QString& key, const QString& value);
    QString stringProperty(const QString& key) const;

    // The event data as (key, text) pairs, the name first.
    QVector<QPair<QString, QString>> data() const;

private:
    QString m_name;
    QVector<QPair<QString, QString>> m_properties;
};
