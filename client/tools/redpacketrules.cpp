#include "redpacketrules.h"

#include "core/signalpayloads.h"

#include <QDateTime>
#include <QDebug>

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

int subjectIndex(const QString& subject) {
    for (int i = 0; i < int(sizeof(kSubjects) / sizeof(kSubjects[0])); ++i)
        if (subject == QLatin1String(kSubjects[i].name)) return i;
    return -1;
}

}  // namespace

bool parseAmount(const QString& text, int& amount) {
    bool ok = false;
    const int value = text.toInt(&ok);
    amount = ok ? value : 0;
    return ok;
}

bool isAmountValid(bool isLucky, qint64 count, qint64 amount, qint64 maxPerStudent) {
    if (count <= 0 || amount <= 0) return false;
    if (isLucky) return amount >= count && amount <= count * maxPerStudent;
    return amount >= 1 && amount <= maxPerStudent;
}

QString amountTipText(bool isLucky, qint64 count, qint64 maxPerStudent) {
    if (count <= 0) return QStringLiteral("没有符合条件的学生");
    if (isLucky)
        return QStringLiteral("金额不可超过%1，不可低于%2").arg(maxPerStudent * count).arg(count);
    return QStringLiteral("数量不能大于%1，不能小于%2").arg(maxPerStudent).arg(1);
}

QString totalText(qint64 amount, qint64 count) {
    return QStringLiteral(
               "<div style='color:#ffffff;font-size:14px;font-weight:500;'>总金额: <span "
               "style='color:#FF9B1A; font-size:14px;'>%1</span> 星豆</div>")
        .arg(amount * count);
}

QString sendRefusalText(const QString& description) {
    if (description == QLatin1String("red_packet_amount_excess")) return QStringLiteral("红包金额过大");
    if (description == QLatin1String("red_packet_too_frequent"))
        return QStringLiteral("距离上一次发红包超过1分钟才能发哦");
    if (description == QLatin1String("red_packet_remain_quantity_deficiency"))
        return QStringLiteral("红包次数已用完");
    return QStringLiteral("请求失败");
}

QString subjectText(const QString& subject) {
    const int i = subjectIndex(subject);
    return i < 0 ? QString() : QString::fromUtf8(kSubjects[i].text);
}

bool isKnownSubject(const QString& subject) {
    return subjectIndex(subject) >= 0;
}

int subjectRow(const QString& subject, int listLength) {
    const int i = subjectIndex(subject);
    return i < 0 ? listLength : i;
}

QString timeText(qint64 msSinceEpoch) {
    if (msSinceEpoch <= 0) return QStringLiteral("--:--");
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(msSinceEpoch);
    return at.isValid() ? at.toString(QStringLiteral("hh:mm")) : QStringLiteral("--:--");
}

void logBadField(SignalEventType code, const char* field, const QString& what) {
    qWarning().noquote() << QStringLiteral("red packets answer %1 (%2): field %3 %4")
                                .arg(static_cast<int>(code))
                                .arg(signalEventName(static_cast<int>(code)))
                                .arg(QLatin1String(field))
                                .arg(what);
}

}  // namespace RedPacketRules
