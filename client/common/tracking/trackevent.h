/*
 * Carries one event as plain values from the code that reports it, through the store's queue, to
 * the payload builder. The setters check nothing and the class has no lock, so an event shared
 * between threads needs guarding from outside; the store does that for its queued copies. The copy
 * in a node is independent of the event it was made from.
 */
#pragma once

#include "trackeventdetail.h"

#include <QMap>
#include <QString>
#include <QtGlobal>

// One tracking event: the reporter sets what the caller gave, the emitter the
// fields every event shares.
class TrackEvent {
public:
    // A new event has empty strings, zero numbers and a retry count of 1, so a field nobody sets
    // is still sent, as an empty string or 0.
    TrackEvent() = default;

    const QString& aid() const { return m_aid; }
    void setAid(const QString& v) { m_aid = v; }
    const QString& appv() const { return m_appv; }
    void setAppv(const QString& v) { m_appv = v; }
    // KtStore::addEvent() copies this into the node's row id, so it must be set before the event
    // is queued; a later change does not move the id.
    int counter() const { return m_counter; }
    void setCounter(int v) { m_counter = v; }
    const QString& csrc() const { return m_csrc; }
    void setCsrc(const QString& v) { m_csrc = v; }
    const QString& ctid() const { return m_ctid; }
    void setCtid(const QString& v) { m_ctid = v; }
    const QString& did() const { return m_did; }
    void setDid(const QString& v) { m_did = v; }
    const QString& sid() const { return m_sid; }
    void setSid(const QString& v) { m_sid = v; }
    const QString& eid() const { return m_eid; }
    void setEid(const QString& v) { m_eid = v; }
    const TrackEventDetail& detail() const { return m_detail; }
    // Gives access to the event's own detail for filling single fields in place; the reference is
    // valid only as long as the event.
    TrackEventDetail& detail() { return m_detail; }
    void setDetail(const TrackEventDetail& v) { m_detail = v; }
    qint64 p_time() const { return m_p_time; }
    void setP_time(qint64 v) { m_p_time = v; }
    const QString& pid() const { return m_pid; }
    void setPid(const QString& v) { m_pid = v; }
    const QString& puid() const { return m_puid; }
    void setPuid(const QString& v) { m_puid = v; }
    const QString& role() const { return m_role; }
    void setRole(const QString& v) { m_role = v; }
    qint64 sytime() const { return m_sytime; }
    void setSytime(qint64 v) { m_sytime = v; }
    const QString& tid() const { return m_tid; }
    void setTid(const QString& v) { m_tid = v; }
    qint64 time() const { return m_time; }
    void setTime(qint64 v) { m_time = v; }
    int tt() const { return m_tt; }
    void setTt(int v) { m_tt = v; }
    // Local bookkeeping of the store; the payload leaves it out.
    int retryCount() const { return m_retryCount; }
    void setRetryCount(int v) { m_retryCount = v; }
    const QString& tv() const { return m_tv; }
    void setTv(const QString& v) { m_tv = v; }
    const QString& uid() const { return m_uid; }
    void setUid(const QString& v) { m_uid = v; }
    // Used as the event's parameters only while params() is empty, and then passed on as it
    // stands, without a check that it is JSON.
    const QString& paramText() const { return m_paramText; }
    void setParamText(const QString& v) { m_paramText = v; }
    // The key and its value are sent only when both are non-empty; setting just one has no effect.
    const QString& extentionKey() const { return m_extentionKey; }
    void setExtentionKey(const QString& v) { m_extentionKey = v; }
    const QString& extentionValue() const { return m_extentionValue; }
    void setExtentionValue(const QString& v) { m_extentionValue = v; }
    // Values are text, but a marker such as "json_int|12" makes the payload carry a number or
    // boolean instead.
    const QMap<QString, QString>& params() const { return m_params; }
    QMap<QString, QString>& params() { return m_params; }
    void setParams(const QMap<QString, QString>& v) { m_params = v; }

private:
    QString m_aid;
    QString m_appv;
    int m_counter = 0;
    QString m_csrc;
    QString m_ctid;
    QString m_did;
    QString m_sid;
    QString m_eid;
    TrackEventDetail m_detail;
    qint64 m_p_time = 0;
    QString m_pid;
    QString m_puid;
    QString m_role;
    qint64 m_sytime = 0;
    QString m_tid;
    qint64 m_time = 0;
    int m_tt = 0;
    int m_retryCount = 1;  // raised by the store after a failed post
    QString m_tv;
    QString m_uid;
    QString m_paramText;
    QString m_extentionKey;
    QString m_extentionValue;
    QMap<QString, QString> m_params;
};

// One queued event: its row id (the event's counter) and a copy of it.
struct TrackEventNode {
    // The store finds the node by this id and acts on the first match, so ids in one queue should
    // be distinct.
    int rowId = 0;
    TrackEvent event;
};
