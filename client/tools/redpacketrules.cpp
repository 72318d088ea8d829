/*
 * Holds the arithmetic and wording behind the red-packet windows: which amounts may be sent, what
 * the tips and refusals say, how odd numbers in an answer are mended, and how a sent packet is
 * announced. The amount checks and refusal texts work from their arguments alone, while announcing
 * reads the logged-in user and emits through the socket facade. isAmountValid and amountTipText
 * each spell out the same bounds, so a change to one needs the other. Subject lookups share one
 * table, and mended fields are reported through logBadField.
 */
#include "redpacketrules.h"

#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QDateTime>
#include <QDebug>
#include <QJsonDocument>

#include <climits>

namespace RedPacketRules {

namespace {

struct SubjectRow {
    const char* name;
    const char* text;
};

// In row order.
const SubjectRow kSubjects[] = {
    {"WHOLE", "全部学生"},
    {"EXAM_RECENT_CORRECT", "本题正确的学生"},
    {"EXAM_CORRECT_RATE_100", "答题准确率100%的学生"},
    {"EXAM_CORRECT_RATE_80", "答题准确率超过80%的学生"},
};

// Exact, case-sensitive match; -1 when absent. The index doubles as the chooser's row, so
// reordering the table reorders the rows.
int subjectIndex(const QString& subject) {
    for (int i = 0; i < int(sizeof(kSubjects) / sizeof(kSubjects[0])); ++i)
        if (subject == QLatin1String(kSubjects[i].name)) return i;
    return -1;
}

}  // namespace

// The amount is written even on failure, as 0, so a caller never keeps a stale value. A negative
// number still parses; refusing it is left to isAmountValid.
bool parseAmount(const QString& text, int& amount) {
    bool ok = false;
    const int value = text.toInt(&ok);
    amount = ok ? value : 0;
    return ok;
}

// With 30 students and a maximum of 100, a lucky total may run from 30 to 3000, while an ordinary
// amount may run from 1 to 100 whatever the count.
bool isAmountValid(bool isLucky, qint64 count, qint64 amount, qint64 maxPerStudent) {
    // Without the count test an ordinary amount would pass with nobody to receive it.
    if (count <= 0 || amount <= 0) return false;
    if (isLucky) return amount >= count && amount <= count * maxPerStudent;
    return amount >= 1 && amount <= maxPerStudent;
}

// No students is answered first, as the lucky range would otherwise read 0 to 0. For 30 students
// and a maximum of 100 the lucky tip names 3000 and 30.
QString amountTipText(bool isLucky, qint64 count, qint64 maxPerStudent) {
    if (count <= 0) return QStringLiteral("没有符合条件的学生");
    if (isLucky) return rangeTipText(maxPerStudent * count, count);
    return QStringLiteral("数量不能大于%1，不能小于%2").arg(maxPerStudent).arg(1);
}

QString rangeTipText(qint64 maximum, qint64 minimum) {
    return QStringLiteral("金额不可超过%1，不可低于%2").arg(maximum).arg(minimum);
}

QString totalText(qint64 amount, qint64 count) {
    return QStringLiteral(
               "<div style='color:#ffffff;font-size:14px;font-weight:500;'>总金额: <span "
               "style='color:#FF9B1A; font-size:14px;'>%1</span> 星豆</div>")
        .arg(amount * count);
}

// Descriptions must match exactly; any other, an empty one included, gets the general failure
// text.
QString sendRefusalText(const QString& description) {
    if (description == QLatin1String("red_packet_amount_excess")) return QStringLiteral("红包金额过大");
    if (description == QLatin1String("red_packet_too_frequent"))
        return QStringLiteral("距离上一次发红包超过1分钟才能发哦");
    if (description == QLatin1String("red_packet_remain_quantity_deficiency"))
        return QStringLiteral("红包次数已用完");
    return QStringLiteral("请求失败");
}

QString specificSendRefusalText(const QString& description) {
    if (description == QLatin1String("user_offline")) return QStringLiteral("发送失败，当前学生已离线");
    return sendRefusalText(description);
}

int readSendsLeft(SignalEventType code, const char* field, int value) {
    if (value >= 0) return value;
    logBadField(code, field, QStringLiteral("is %1; read as 0").arg(value));
    return 0;
}

// On false the maximum is left untouched, so the caller's earlier value stands. A value brought
// into range still returns true, with a log line.
bool readMaximum(SignalEventType code, const char* field, const QString& text, int& maximum,
                 const char* otherwise) {
    bool ok = false;
    // Read in 64 bits so that a number too big for an int is clamped rather than refused:
    // "3000000000" becomes 2147483647. One too big even for 64 bits fails here and counts as no
    // number.
    const qint64 value = text.toLongLong(&ok);
    if (!ok) {
        // Both values go in through one arg() call, so a "%2" inside the server's text is not
        // taken for a placeholder.
        logBadField(code, field,
                    QStringLiteral("is \"%1\", no number; %2").arg(text, QLatin1String(otherwise)));
        return false;
    }
    if (value < 0 || value > INT_MAX) {
        maximum = value < 0 ? 0 : INT_MAX;
        logBadField(code, field, QStringLiteral("is %1; read as %2").arg(value).arg(maximum));
        return true;
    }
    maximum = static_cast<int>(value);
    return true;
}

// The message is taken by value, so the fields added here do not reach the caller's object; insert
// replaces a key of the same name already in it.
void announceSent(QJsonObject message, const QString& tsText) {
    const KtUserInfo& self = CKtVoCore::instance()->m_loginInfo.selfUser;
    message.insert(QStringLiteral("supplyRole"), self.role);
    message.insert(QStringLiteral("supplyRoleName"), self.roleName);
    // The round trip through a number normalises the stamp; a text that does not parse goes out as
    // "0".
    message.insert(QStringLiteral("ts"), QString::number(tsText.toLongLong()));
    emit CSocketControl::instance()->sigChatMessageEvent(
        QStringLiteral("RED_PACKET"),
        QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Indented)));
    CTrackReporter::instance()->track(QStringLiteral("rsrpack"), QStringLiteral("0090"));
}

void announceClassPacket(const QString& subject, int coinAmount, int packetQuantity, int seq,
                         const QString& tsText) {
    announceSent(
        QJsonObject{
            {QStringLiteral("redPacketSubject"), subject},
            {QStringLiteral("coinAmount"), QString::number(coinAmount)},
            {QStringLiteral("packetQuantity"), QString::number(packetQuantity)},
            {QStringLiteral("seq"), seq},
        },
        tsText);
}

QString subjectText(const QString& subject) {
    const int i = subjectIndex(subject);
    return i < 0 ? QString() : QString::fromUtf8(kSubjects[i].text);
}

bool isKnownSubject(const QString& subject) {
    return subjectIndex(subject) >= 0;
}

// An unknown subject lands behind the known ones: in a list of 6 it gets 6, and two unknown ones
// get the same value.
int subjectRow(const QString& subject, int listLength) {
    const int i = subjectIndex(subject);
    return i < 0 ? listLength : i;
}

// Zero and negative stamps count as not set, so 1970 is never shown as a time. Hours run from 00
// to 23, as the format has no AM/PM part.
QString timeText(qint64 msSinceEpoch) {
    if (msSinceEpoch <= 0) return QStringLiteral("--:--");
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    return at.isValid() ? at.toString(QStringLiteral("hh:mm")) : QStringLiteral("--:--");
}

// `what` may quote server text, so it is filled in last: a percent marker inside it is then not
// replaced by a later arg(). noquote keeps its quotation marks unescaped in the log.
void logBadField(SignalEventType code, const char* field, const QString& what) {
    qWarning().noquote() << QStringLiteral("red packets answer %1 (%2): field %3 %4")
                                .arg(static_cast<int>(code))
                                .arg(signalEventName(static_cast<int>(code)))
                                .arg(QLatin1String(field))
                                .arg(what);
}

}  // namespace RedPacketRules
