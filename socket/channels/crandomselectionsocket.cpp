#include "channels/crandomselectionsocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CRandomSelectionSocket::CRandomSelectionSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CRandomSelectionSocket::~CRandomSelectionSocket() = default;

void CRandomSelectionSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CRandomSelectionSocket::beginSelector() {
    qDebug() << "CRandomSelectionSocket::beginSelector"
             << "- not sent, the request is not available yet";
}

void CRandomSelectionSocket::selectStudent() {
    qDebug() << "CRandomSelectionSocket::selectStudent"
             << "- not sent, the request is not available yet";
}

void CRandomSelectionSocket::closeSelector() {
    qDebug() << "CRandomSelectionSocket::closeSelector"
             << "- not sent, the request is not available yet";
}
