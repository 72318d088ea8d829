#include "channels/credpacketssocket.h"

#include "core/csocketcontrolimpl.h"

#include <QDebug>

CRedPacketsSocket::CRedPacketsSocket(CSocketControlImpl* controlImpl)
    : m_controlImpl(controlImpl) {}

CRedPacketsSocket::~CRedPacketsSocket() = default;

void CRedPacketsSocket::bindEvents(sio::socket::ptr socket) {
    Q_UNUSED(socket)
}

// Placeholders until the channel's requests are written: they only log.

void CRedPacketsSocket::wholeInteractSubjectTargetUser() {
    qDebug() << "CRedPacketsSocket::wholeInteractSubjectTargetUser"
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::red_packet_list() {
    qDebug() << "CRedPacketsSocket::red_packet_list"
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::red_packet_info(int seq, int pageNum) {
    qDebug() << "CRedPacketsSocket::red_packet_info" << seq << pageNum
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::red_packet_state() {
    qDebug() << "CRedPacketsSocket::red_packet_state"
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::specific_red_packet_state() {
    qDebug() << "CRedPacketsSocket::specific_red_packet_state"
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::award_specific_red_packet(const QString& userId, int coinAmount) {
    qDebug() << "CRedPacketsSocket::award_specific_red_packet" << userId << coinAmount
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::interact_subject_target_user(const QString& subject) {
    qDebug() << "CRedPacketsSocket::interact_subject_target_user" << subject
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::award_red_packet(const QString& subject, const QString& redPacketType,
                                         int coinAmount) {
    qDebug() << "CRedPacketsSocket::award_red_packet" << subject << redPacketType << coinAmount
             << "- not sent, the request is not available yet";
}

void CRedPacketsSocket::grab_red_packet(const qint64& id) {
    qDebug() << "CRedPacketsSocket::grab_red_packet" << id
             << "- not sent, the request is not available yet";
}
