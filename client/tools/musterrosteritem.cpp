/*
 * Builds one roster row from a student's record and the lesson's exam count, and turns the
 * server's codes into the texts the row shows. The constructor reads the record once, creates the
 * labels, fills them and then lays them out; it keeps no reference to the record. Afterwards only
 * the sign-in text has a setter, so other changes need a new row. Looks come from one style sheet
 * that finds each label by its object name, which ties the names given in the constructor to the
 * selectors.
 */
#include "musterrosteritem.h"

#include "elidedlabel.h"
#include "records/rankrecords.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

struct RosterDeviceName {
    const char* ua;
    const char* shown;  // UTF-8
};

// Keys are compared whole, so "ANDROID" does not catch "ANDROID_PAD" and the order of entries is
// free.
const RosterDeviceName kDeviceNames[] = {
    {"QT_PC", "windows电脑"}, {"QT_MAC", "mac电脑"},      {"ANDROID", "安卓手机"},
    {"IOS", "iOS手机"},       {"ANDROID_PAD", "安卓pad"}, {"IPAD", "ipad"},
    {"APPLET", "小程序"},     {"ANDROID_HD", "安卓HD"},   {"IOS_HD", "iOS HD"},
};

// The name must match a selector in kRowStyle, or the label loses its column width and font. The
// parent owns the label. With Qt::NoContextMenu a right click is passed on to the parent instead
// of being handled here.
QLabel* rowLabel(const char* name, const QString& text, Qt::Alignment alignment, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    return label;
}

// The fixed widths keep columns aligned from row to row, since each row is a separate widget with
// its own layout. The 3px radius on a 6px square makes the status dot round. The text is read as
// Latin-1, so keep it ASCII.
const char* const kRowStyle =
    "MusterRosterItem{background:transparent;border:none;}"
    "QLabel#status_label{min-width:6px;max-width:6px;min-height:6px;max-height:6px;"
    "border-radius:3px;}"
    "QLabel#status_label[status=\"true\"]{background:rgba(67, 181, 113, 1);}"
    "QLabel#status_label[status=\"false\"]{background:rgba(104, 104, 104, 1);}"
    "QLabel#name_label{min-width:100px;max-width:100px;min-height:20px;background:transparent;"
    "font-family:\"Microsoft YaHei\";font-size:14px;color:#FFFFFF;line-height:20px;}"
    "QLabel#device_type_label{min-width:80px;max-width:80px;min-height:20px;"
    "font-family:\"Microsoft YaHei\";font-size:12px;color:#FFFFFF;}"
    "QWidget#version_widget{min-width:90px;min-height:20px;background:transparent;}"
    "QLabel#version_label{min-width:50px;max-width:50px;font-family:\"Microsoft YaHei\";"
    "font-size:12px;color:#FFFFFF;}"
    "QLabel#version_tip_label{min-width:15px;background:transparent;"
    "font-family:\"Microsoft YaHei\";font-size:12px;color:#CC4A4C;}"
    "QLabel#signed_label{min-width:70px;max-width:70px;}"
    "QLabel#praised_num,QLabel#star_beans{min-width:40px;max-width:40px;}"
    "QLabel#answer_num{min-width:45px;max-width:45px;}"
    "QLabel#right_num,QLabel#error_num{min-width:27px;max-width:27px;}"
    "QLabel#signed_label,QLabel#praised_num,QLabel#star_beans,QLabel#answer_num{"
    "font-family:\"Microsoft YaHei\";font-size:14px;color:rgba(255, 255, 255, 0.8);}"
    "QLabel#right_num{font-family:\"Microsoft YaHei\";font-size:14px;"
    "color:rgba(68, 210, 125, 1);}"
    "QLabel#error_num{font-family:\"Microsoft YaHei\";font-size:14px;"
    "color:rgba(239, 76, 79, 1);}";

}  // namespace

MusterRosterItem::MusterRosterItem(int examCount, const StudentStatise& row, QWidget* parent)
    : QWidget(parent) {
    // Before the children: a label made visible first is polished without it.
    setStyleSheet(QString::fromLatin1(kRowStyle));
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 0, 5, 0);
    layout->setSpacing(0);

    m_statusLabel = rowLabel("status_label", QString(), left, this);
    // The status selectors read this dynamic property when the label is polished, with a bool
    // matching as "true" or "false". Setting it later would not recolour the dot unless the label
    // is polished again.
    m_statusLabel->setProperty("status", row.online);
    m_nameLabel = new CElidedLabel(this);
    m_nameLabel->setObjectName(QStringLiteral("name_label"));
    m_nameLabel->setAlignment(left);
    m_nameLabel->setContextMenuPolicy(Qt::NoContextMenu);
    m_nameLabel->setText(row.name);
    m_deviceLabel = rowLabel("device_type_label", deviceText(row.ua), Qt::AlignCenter, this);

    auto* version = new QWidget(this);
    version->setObjectName(QStringLiteral("version_widget"));
    auto* versionRow = new QHBoxLayout(version);
    versionRow->setContentsMargins(0, 0, 0, 0);
    versionRow->setSpacing(5);
    m_versionLabel = rowLabel("version_label", versionText(row.version), Qt::AlignCenter, version);
    QLabel* old = rowLabel("version_tip_label", tr("Old"), left, version);
    // Hiding the mark does not shift the columns after it: version_widget has its own minimum
    // width, and the stretch at its end takes up the space.
    old->setVisible(row.shouldUpgradeVersion);
    versionRow->addWidget(m_versionLabel);
    versionRow->addWidget(old);
    versionRow->addStretch();

    m_signedLabel = rowLabel("signed_label", QString(), left, this);
    // Some sign-in texts carry font tags and some are plain; a fixed format treats them alike
    // instead of leaving Qt to guess for each text.
    m_signedLabel->setTextFormat(Qt::RichText);
    // Needs m_signedLabel, so it can only run once that label exists.
    setSignState(row.signOnState);
    m_coinLabel = rowLabel("star_beans", QString::number(row.coinCount), Qt::AlignCenter, this);
    m_praiseLabel =
        rowLabel("praised_num", QString::number(row.praiseCount), Qt::AlignCenter, this);
    // Answers submitted out of the lesson's exams: 3 submitted with an examCount of 5 shows "3/5".
    m_answerLabel = rowLabel(
        "answer_num", QStringLiteral("%1/%2").arg(row.examSubmitCount).arg(examCount), left, this);
    m_rightLabel = rowLabel("right_num", QString::number(row.examCorrectCount), left, this);
    // Wrong answers are derived, not sent: 3 submitted with 2 correct shows 1. Exams left
    // unanswered do not count as wrong.
    m_errorLabel = rowLabel(
        "error_num", QString::number(row.examSubmitCount - row.examCorrectCount), left, this);

    // The order of these calls, not the order of creation above, sets the columns, so a column
    // moved here must be moved in the roster's header too.
    layout->addWidget(m_statusLabel, 0, left);
    layout->addSpacing(3);
    layout->addWidget(m_nameLabel, 0, left);
    layout->addSpacing(20);
    layout->addWidget(m_deviceLabel, 0, Qt::AlignCenter);
    layout->addSpacing(8);
    layout->addWidget(version);
    layout->addSpacing(10);
    layout->addWidget(m_signedLabel, 0, left);
    layout->addSpacing(8);
    layout->addWidget(m_coinLabel, 0, Qt::AlignCenter);
    layout->addSpacing(20);
    layout->addWidget(m_praiseLabel, 0, Qt::AlignCenter);
    // Takes the spare width, which keeps the three answer columns at the right edge when the row
    // grows.
    layout->addStretch();
    layout->addWidget(m_answerLabel, 0, left);
    layout->addWidget(m_rightLabel, 0, left);
    layout->addWidget(m_errorLabel, 0, left);
}

MusterRosterItem::~MusterRosterItem() = default;

void MusterRosterItem::setSignState(const QString& state) {
    m_signedLabel->setText(signStateText(state));
}

// Only the word for late is coloured; the prefix keeps the label's own colour. A state that
// matches none of the three, the empty one included, reads the same as NO_SIGN_ON but without the
// grey.
QString MusterRosterItem::signStateText(const QString& state) {
    const auto is = [&state](const char* name) {
        return state.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    const QString signedIn = tr("Sign") + QStringLiteral("-");
    if (is("NO_SIGN_ON")) return QStringLiteral("<font color=#686868>未签到</font>");
    if (is("PUNCTUAL_SIGN_ON")) return signedIn + QStringLiteral("准时");
    if (is("LATE_SIGN_ON")) return signedIn + QStringLiteral("<font color=#FF9B1A>迟到</font>");
    return QStringLiteral("未签到");
}

QString MusterRosterItem::deviceText(const QString& ua) {
    for (const RosterDeviceName& d : kDeviceNames)
        if (ua.compare(QLatin1String(d.ua), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(d.shown);
    return QStringLiteral("--");
}

QString MusterRosterItem::versionText(const QString& version) {
    // A substring test that, unlike the device and sign-in lookups, respects letter case:
    // "UNKNOWN_1" matches, "unknown" is shown as it came.
    if (version.contains(QLatin1String("UNKNOWN"))) return tr("unknown");
    if (version.isEmpty()) return QStringLiteral("--");
    return version;
}
