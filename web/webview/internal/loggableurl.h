#pragma once

#include <QString>

namespace KtVoWebView {
namespace Internal {

// A page address as it may be logged: page addresses carry the access token
// in their query, so query, fragment and user info are left out.
QString loggableUrl(const QString& url);

}  // namespace Internal
}  // namespace KtVoWebView
