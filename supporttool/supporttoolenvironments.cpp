#include "supporttoolenvironments.h"

namespace KtVoSupportToolEnvironments {

namespace {

// Hosts of the test environments. These are placeholders under a reserved
// name; a deployment fills in its own hosts here.
struct Hosts {
    const char* live;      // signalling
    const char* room;      // pages
    const char* api;       // API and update
    const char* tracking;  // event tracking
};

const char kConfigBucket[] = "config-bucket.example.invalid";
// Leading folder of the configuration files in the bucket.
const char kConfigFolder[] = "/ktvo-client";

const Hosts kFat = {"fat-live.example.invalid", "fat-room.example.invalid",
                    "fat-room.example.invalid", "fat-track.example.invalid"};
const Hosts kUat = {"uat-live.example.invalid", "uat-room.example.invalid",
                    "uat-api.example.invalid", "uat-track.example.invalid"};
const Hosts kGray = {"gray.example.invalid", "gray.example.invalid", "gray.example.invalid",
                     "gray.example.invalid"};

Environment build(const QString& name, const QString& value, const Hosts& h,
                  const QString& socketPath) {
    const QString live = QString::fromLatin1(h.live);
    const QString room = QStringLiteral("https://") + QString::fromLatin1(h.room);
    const QString api = QStringLiteral("https://") + QString::fromLatin1(h.api);
    const QString tracking = QStringLiteral("https://") + QString::fromLatin1(h.tracking);
    const QString config = QStringLiteral("https://") + QString::fromLatin1(kConfigBucket) +
                           QString::fromLatin1(kConfigFolder) + QStringLiteral("/config/") + value +
                           QStringLiteral("/appconfig.json");
    Environment env;
    env.name = name;
    env.settingValue = value;
    env.endpoints = {
        {QStringLiteral("get_app_config_url"), config},
        {QStringLiteral("socketio_url"), QStringLiteral("wss://") + live + socketPath},
        {QStringLiteral("home_url"), room + QStringLiteral("/home-server/")},
        {QStringLiteral("login_url"), room + QStringLiteral("/login-server/")},
        {QStringLiteral("room_url"), room + QStringLiteral("/room-server/")},
        {QStringLiteral("chat_url"), room + QStringLiteral("/room-server/chat")},
        {QStringLiteral("littleBlackBoardUrl"),
         room + QStringLiteral("/room-server/smallblackboard")},
        {QStringLiteral("work_order_chat_url"), room + QStringLiteral("/room-server/workchat")},
        {QStringLiteral("vo_api_url"), api + QStringLiteral("/vo-api")},
        {QStringLiteral("replay_url"), room + QStringLiteral("/home-server/replay")},
        {QStringLiteral("tracker_url"), tracking + QStringLiteral("/tracker/recordBatch")},
        {QStringLiteral("check_update_url"),
         api + QStringLiteral("/vo-api/vo-client-setup-out/setup/sync")},
        {QStringLiteral("shop_window_url"), room + QStringLiteral("/room-server/shopwindow")},
        {QStringLiteral("goods_box_url"), room + QStringLiteral("/room-server/goodsbox")},
    };
    return env;
}

const QList<Environment>& environments() {
    static const QList<Environment> list = {
        build(QStringLiteral("FAT"), QStringLiteral("fat"), kFat, QString()),
        build(QStringLiteral("UAT"), QStringLiteral("uat"), kUat, QString()),
        build(QStringLiteral("GRAY"), QStringLiteral("gray"), kGray,
              QStringLiteral("/room-server/")),
    };
    return list;
}

}  // namespace

const QStringList& networkUrlKeys() {
    static const QStringList keys = [] {
        QStringList k;
        for (const auto& e : environments().first().endpoints) k << e.first;
        return k;
    }();
    return keys;
}

const Environment* find(const QString& name) {
    for (const Environment& e : environments())
        if (e.name == name) return &e;
    return nullptr;
}

}  // namespace KtVoSupportToolEnvironments
