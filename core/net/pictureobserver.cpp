#include "net/pictureobserver.h"

CPictureObserver::CPictureObserver(QObject* parent) : QObject(parent) {}

CPictureObserver::~CPictureObserver() = default;

QString CPictureObserver::requestUrl() const {
    return m_requestUrl;
}

void CPictureObserver::setRequestUrl(const QString& url) {
    m_requestUrl = url;
}
