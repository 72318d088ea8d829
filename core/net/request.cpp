/*
 * Stores the constructor's arguments unchecked; headers and cookies start empty and come in
 * through their setters.
 */
#include "net/request.h"

namespace KtVoCore {

Request::Request(const QString& url, const QString& body, int id, int method,
                 const QString& contentType, bool urlEncodeBody, bool withCookies)
    : m_method(method),
      m_url(url),
      m_body(body),
      m_id(id),
      m_contentType(contentType),
      m_urlEncodeBody(urlEncodeBody),
      m_withCookies(withCookies) {}

}  // namespace KtVoCore
