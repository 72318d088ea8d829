#pragma once

#include <QString>

// The "ep" part of a tracking event: what the analytics side files the event
// under. Sent as JSON text inside the event object.
struct TrackEventDetail {
    QString event_code;
    QString cltVersion;
    QString event_large_type;
    QString vo_biz_type;
    QString is_vo_event;
    QString push_source_type;
    QString role;
    QString device_id;
    QString user_id;
    QString lesson_id;
    QString class_id;
    QString parent_event_id;
    QString channelcode;
    QString vosource;
    QString deviceInformation;
    QString clientSystemVersion;
};
