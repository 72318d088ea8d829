#pragma once

#include "browser_global.h"

#include <QMetaType>
#include <QString>

// A page query of the browser's query road and its answer. Pages here have no
// way to raise one (the page side sets up no query router); the type is part
// of the view's hook list.
class KTVOBROWSER_EXPORT QCefQuery {
public:
    QCefQuery() = default;
    QCefQuery(const QString& request, qint64 id) : m_request(request), m_id(id) {}

    QString request() const { return m_request; }
    qint64 id() const { return m_id; }

    void setResponseResult(bool success, const QString& response, int error = 0);
    bool responseSuccess() const { return m_success; }
    QString response() const { return m_response; }
    int error() const { return m_error; }

private:
    QString m_request;
    qint64 m_id = 0;
    bool m_success = false;
    QString m_response;
    int m_error = 0;
};

Q_DECLARE_METATYPE(QCefQuery)
