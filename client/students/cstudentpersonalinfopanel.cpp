/*
 * Builds the student's own info line in the constructor and afterwards changes it piece by piece.
 * setUserInfo refreshes head, name, group, medal and counts together, while the single setters
 * touch one part. Both counts go through setCount, whose result decides whether the count box is
 * measured again and the coins logged. Login name, theme and medal records are read from the
 * shared CKtVoCore. Hovering the medal or a star reaches eventFilter, which looks up the tip's
 * text.
 */
#include "cstudentpersonalinfopanel.h"

#include "kittext.h"
#include "api/ktnetworkrequest.h"
#include "labelhead.h"
#include "records/ktuserinfo.h"
#include "session/ktvocore.h"
#include "studentheadwidget.h"

#include <QDebug>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

CStudentPersonalInfoPanel::CStudentPersonalInfoPanel(QWidget* parent) : QWidget(parent) {
    m_head = new CStudentHeadWidget(this);
    m_head->setSelf(true);
    m_line = new QLabel(this);
    m_nameLabel = new QLabel(CKtVoCore::instance()->m_loginInfo.selfUser.name, this);
    // Plain text keeps a name that contains markup from being rendered as rich text.
    m_nameLabel->setTextFormat(Qt::PlainText);
    m_groupLabel = new QLabel(this);
    m_groupLabel->setTextFormat(Qt::PlainText);
    // Has no parent yet: holderLayout's addWidget below hands it to boxHolder, which owns it from
    // then on.
    m_countBox = new QWidget;
    m_coinIcon = new QLabel(m_countBox);
    m_coinIcon->setFixedSize(12, 12);
    m_coinCount = new QLabel(QStringLiteral("0"), m_countBox);
    m_praiseIcon = new QLabel(m_countBox);
    m_praiseIcon->setFixedSize(12, 12);
    m_praiseCount = new QLabel(QStringLiteral("0"), m_countBox);
    m_medal = new CLabelHead(this);
    m_medal->setFixedSize(48, 14);
    m_medal->setScaledContents(true);
    m_signOnStar = new QLabel(this);
    m_praiseStar = new QLabel(this);
    m_coinStar = new QLabel(this);
    for (QLabel* star : {m_signOnStar, m_praiseStar, m_coinStar}) star->setFixedSize(20, 20);

    auto* panel = new QVBoxLayout(this);
    panel->setContentsMargins(5, 1, 5, 0);
    panel->setSpacing(0);
    m_line->setFixedHeight(1);
    panel->addWidget(m_line);
    auto* rowB = new QHBoxLayout;
    rowB->setContentsMargins(0, 0, 0, 0);
    rowB->setSpacing(5);
    rowB->addWidget(m_head);
    auto* columnC = new QVBoxLayout;
    columnC->setContentsMargins(0, 0, 0, 0);
    columnC->setSpacing(0);
    auto* rowD = new QHBoxLayout;
    rowD->setContentsMargins(0, 0, 0, 0);
    rowD->setSpacing(5);
    rowD->addWidget(m_nameLabel);
    rowD->addWidget(m_groupLabel);
    rowD->addWidget(m_signOnStar);
    rowD->addWidget(m_coinStar);
    rowD->addWidget(m_praiseStar);
    rowD->addWidget(m_medal);
    rowD->addStretch();
    columnC->addLayout(rowD);
    auto* boxHolder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(boxHolder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(m_countBox);
    columnC->addWidget(boxHolder);
    rowB->addLayout(columnC);
    panel->addLayout(rowB);

    auto* box = new QHBoxLayout(m_countBox);
    box->setContentsMargins(5, 0, 5, 0);
    box->setSpacing(2);
    box->addWidget(m_coinIcon);
    box->addWidget(m_coinCount);
    box->addSpacing(10);
    box->addWidget(m_praiseIcon);
    box->addWidget(m_praiseCount);
    // Needs the layout installed just above, because resizeCountBox uses layout() without a null
    // check.
    resizeCountBox();

    m_signOnStar->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(:res/images/uifeatrue/star_signon.png);}"));
    m_praiseStar->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(:res/images/uifeatrue/star_praise.png);}"));
    m_coinStar->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(:res/images/uifeatrue/star_coin.png);}"));
    m_coinIcon->setStyleSheet(QStringLiteral("QLabel{border-image:url(:res/images/coin.png);}"));
    m_praiseIcon->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(:res/images/praise.png);}"));
    const QString countStyle =
        QStringLiteral("QLabel{font-size:12px;font-weight:500;color:#FFFFFF;}");
    m_coinCount->setStyleSheet(countStyle);
    m_praiseCount->setStyleSheet(countStyle);
    updateTheme();

    static_cast<QLabel*>(m_medal)->installEventFilter(this);
    for (QLabel* star : {m_signOnStar, m_praiseStar, m_coinStar}) star->installEventFilter(this);
    // The medal stays hidden until setMedal shows it, and the stars until their show calls.
    m_medal->hide();
    hideStars();
}

CStudentPersonalInfoPanel::~CStudentPersonalInfoPanel() = default;

void CStudentPersonalInfoPanel::setUserInfo(const KtUserInfo& user) {
    m_head->setHead(user.avatar, true, false);
    m_nameLabel->setText(user.name);
    // Without a group the brackets alone read as a fault: nothing then.
    const QString group = user.tutorRealmGroupName.trimmed();
    // "  A1 " becomes "[A1]". A group of blanks only gives an empty, hidden label, which also
    // takes no room in the row.
    m_groupLabel->setText(group.isEmpty() ? QString() : QStringLiteral("[%1]").arg(group));
    m_groupLabel->setVisible(!group.isEmpty());
    updateMedal(user.userId);
    // Both calls run before the test on purpose: inside the || a changed coin count would skip the
    // praise label and leave its old number.
    const bool coin = setCount(m_coinCount, user.coinCount);
    const bool praise = setCount(m_praiseCount, user.thumbUp);
    if (coin || praise) resizeCountBox();
    if (coin) logCoins();
}

void CStudentPersonalInfoPanel::updateMedal(const QString& userId) {
    // The first record with exactly this id wins, so a later one for the same user has no effect.
    for (const VirtualCommodity& record : CKtVoCore::instance()->m_virtualCommodities) {
        if (record.userId != userId) continue;
        setMedal(record.medalImg, record.medalName);
        m_head->setFrameUrl(record.portraitWidgetImg);
        return;
    }
}

void CStudentPersonalInfoPanel::setMedal(const QString& pictureUrl, const QString& name) {
    if (!m_medal) return;
    // Shown before the picture has been asked for; the label itself is handed to the request as
    // the receiver. The name is kept for tipText.
    m_medal->show();
    m_medalName = name;
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance())
        request->getHeadPicture(pictureUrl, m_medal);
}

void CStudentPersonalInfoPanel::setName(const QString& name) {
    m_nameLabel->setText(name);
}

bool CStudentPersonalInfoPanel::setCount(QLabel* label, int count) {
    // The label's text is the only store of the count. It starts as "0", so a first count of 0
    // returns false and causes neither a resize nor a log line, while 7 after 0 returns true.
    const QString text = QString::number(count);
    if (label->text() == text) return false;
    label->setText(text);
    return true;
}

void CStudentPersonalInfoPanel::setCoinCount(int count) {
    if (!setCount(m_coinCount, count)) return;
    // The log line comes only with a real change, so repeated equal counts stay silent.
    resizeCountBox();
    logCoins();
}

void CStudentPersonalInfoPanel::logCoins() const {
    // What the student sees of his coins, for whoever follows the lesson (the demo driver).
    qInfo().noquote() << QStringLiteral("own info panel shows %1 coins").arg(m_coinCount->text());
}

void CStudentPersonalInfoPanel::setPraiseCount(int count) {
    if (setCount(m_praiseCount, count)) resizeCountBox();
}

void CStudentPersonalInfoPanel::resizeCountBox() {
    // The layout caches its size hint. Dropping it first makes the width follow the new text at
    // once, for example when 9 becomes 10; the fixed width would otherwise be taken from the old
    // number.
    m_countBox->layout()->invalidate();
    m_countBox->setFixedSize(m_countBox->layout()->sizeHint().width(), 17);
}

void CStudentPersonalInfoPanel::hideStars() {
    for (QLabel* star : {m_signOnStar, m_praiseStar, m_coinStar}) star->hide();
}

void CStudentPersonalInfoPanel::showSignOnStar() {
    m_signOnStar->show();
}

void CStudentPersonalInfoPanel::showPraiseStar() {
    m_praiseStar->show();
}

void CStudentPersonalInfoPanel::showCoinStar() {
    m_coinStar->show();
}

void CStudentPersonalInfoPanel::updateTheme() {
    // Can be called again after a theme change: each style sheet is replaced as a whole. arg
    // returns a new string, so one template serves both labels.
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    const QString text = QStringLiteral("QLabel{font-size:12px;font-weight:500;color:%1;}");
    m_nameLabel->setStyleSheet(text.arg(theme.textColor));
    m_groupLabel->setStyleSheet(text.arg(theme.textColorMedium));
    m_countBox->setStyleSheet(
        QStringLiteral("QWidget{border-radius:8px;background:%1;}").arg(theme.color3));
    m_line->setStyleSheet(QStringLiteral("QLabel{background-color:%1;}").arg(theme.lineColor));
}

QString CStudentPersonalInfoPanel::tipText(const QObject* watched) const {
    // The medal's tip is empty until setMedal has stored a name.
    if (watched == static_cast<const QLabel*>(m_medal)) return m_medalName;
    if (watched == m_signOnStar) return QStringLiteral("签到之星");
    if (watched == m_praiseStar) return QStringLiteral("表扬之星");
    if (watched == m_coinStar) return QStringLiteral("金币之星");
    return QString();
}

bool CStudentPersonalInfoPanel::eventFilter(QObject* watched, QEvent* event) {
    // Only the pointer's coming and going matters here. The event is then passed on and not
    // swallowed, so the label still handles it.
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave)
        KitText::followHoverTip(event, tipText(watched));
    return QWidget::eventFilter(watched, event);
}
