/*
 * Shows the results of a team contest in up to two windows, first the ranking of the teams, then
 * that of the members of one team, and asks for the questionnaire when the student is done with
 * them. showTeamRank takes over the payload's two lists, fills a window from each and decides
 * which one is seen first. A click travels from the board's button or the close button through the
 * window's sigConfirm to the manager, and the type string it carries picks the next step. The
 * manager holds each window in a guarded pointer, and whether that pointer is set decides what is
 * built, shown or asked for.
 */
#include "cteamrankmanager.h"

#include "api/ktnetworkrequest.h"
#include "iclassroomwindow.h"
#include "maskwidget.h"
#include "session/ktvocore.h"
#include "smoothimagelabel.h"
#include "studentheadwidget.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// These two strings tie the parts together: the setters store them, sigConfirm carries them and
// the manager compares them, so a type spelled differently anywhere would fall into the wrong
// branch.
constexpr const char* kPKGroup = "PKGroup";
constexpr const char* kUserGroup = "userGroup";
constexpr const char* kFont = "font-family:'Microsoft YaHei';";

// Centres a picture of at most `picture` pixels a side in a square label of `box` pixels, keeping
// its proportions. With 20 and 15 the icon has 2.5 pixels around it on its longer side. The parent
// owns the label.
QLabel* iconLabel(const char* name, const char* path, int box, int picture, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(box, box);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(QPixmap(QLatin1String(path))
                         .scaled(picture, picture, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

// The object name is more than a tag: textStyle picks out the count labels by it. The fixed size
// keeps the columns in place whatever the text, so a text that is too long is cut off and does not
// push its neighbours.
QLabel* textLabel(const char* name, const QString& text, QSize size, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFixedSize(size);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The texts of a row or card, red when highlighted.
QString textStyle(bool highlight, const char* normal, const char* counts) {
    const QString red = QStringLiteral("#EF4C4F");
    // The id selectors are more specific than the plain QLabel rule, so the count labels take the
    // third colour while keeping the font of the first rule. All three values go into one arg
    // call, which fills the places in a single pass.
    return QStringLiteral("QLabel{%1font-size:14px;font-weight:400;background:transparent;color:%2;}"
                          "QLabel#coinNumLabel,QLabel#praiseNumLabel{color:%3;}")
        .arg(QLatin1String(kFont), highlight ? red : QLatin1String(normal),
             highlight ? red : QLatin1String(counts));
}

}  // namespace

// --- Team row ---

CTeamItemWidget::CTeamItemWidget(QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("teamRowPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setFixedSize(426, 36);
    outer->addWidget(m_panel);
    auto* row = new QHBoxLayout(m_panel);
    row->setContentsMargins(20, 8, 32, 8);
    row->setSpacing(0);
    m_rankLabel = textLabel("iconLabel", QString(), QSize(20, 20), m_panel);
    m_rankLabel->setAlignment(Qt::AlignCenter);
    row->addWidget(m_rankLabel);
    row->addSpacing(20);
    m_nameLabel = textLabel("teamNameLabel", QString(), QSize(210, 20), m_panel);
    row->addWidget(m_nameLabel);
    row->addSpacing(20);
    row->addWidget(iconLabel("coin", ":res1/images1/pkGroupRank/coin.png", 20, 15, m_panel));
    row->addSpacing(5);
    m_coinLabel = textLabel("coinNumLabel", QStringLiteral("0"), QSize(40, 20), m_panel);
    row->addWidget(m_coinLabel);
    row->addSpacing(40);
    row->addWidget(iconLabel("praise", ":res1/images1/pkGroupRank/praise.png", 20, 15, m_panel));
    row->addSpacing(5);
    m_praiseLabel = textLabel("praiseNumLabel", QStringLiteral("0"), QSize(40, 20), m_panel);
    row->addWidget(m_praiseLabel);
    restyle();
}

CTeamItemWidget::~CTeamItemWidget() = default;

// Ranks 1 to 3 show a medal, any other number is written out: rank 2 takes medals[1], rank 4 shows
// "4".
void CTeamItemWidget::setRank(int rank) {
    static const char* const medals[] = {":res1/images1/pkGroupRank/one.png",
                                         ":res1/images1/pkGroupRank/two.png",
                                         ":res1/images1/pkGroupRank/three.png"};
    if (rank >= 1 && rank <= 3) {
        // A QLabel holds either a text or a pixmap, and setting one clears the other. The text is
        // therefore emptied first; done after setPixmap it would wipe the medal.
        m_rankLabel->setText(QString());
        m_rankLabel->setPixmap(QPixmap(QLatin1String(medals[rank - 1]))
                                   .scaled(20, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_rankLabel->setPixmap(QPixmap());
        m_rankLabel->setText(QString::number(rank));
    }
}

void CTeamItemWidget::setName(const QString& name) {
    m_nameLabel->setText(name);
}
void CTeamItemWidget::setCoinNum(const QString& coins) {
    m_coinLabel->setText(coins);
}
void CTeamItemWidget::setPraiseNum(const QString& praises) {
    m_praiseLabel->setText(praises);
}
QString CTeamItemWidget::nameText() const {
    return m_nameLabel->text();
}
QString CTeamItemWidget::coinText() const {
    return m_coinLabel->text();
}
QString CTeamItemWidget::praiseText() const {
    return m_praiseLabel->text();
}

void CTeamItemWidget::setHighlight(bool highlight) {
    m_highlight = highlight;
    restyle();
}

// Sets one sheet on the panel that colours the background and, by inheritance, the labels inside.
// setStyleSheet replaces the previous sheet, so both parts are built again on each change of the
// highlight.
void CTeamItemWidget::restyle() {
    m_panel->setStyleSheet(
        QStringLiteral("QWidget#teamRowPanel{background:%1;border-radius:4px;}")
            .arg(m_highlight ? QStringLiteral("#FFF6DC") : QStringLiteral("#F8F8F8")) +
        textStyle(m_highlight, "rgba(0,0,0,0.8)", "#666666"));
}

// --- Member card ---

CUserItemWidget::CUserItemWidget(QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("mainWidget"));
    m_panel->setAttribute(Qt::WA_StyledBackground);
    m_panel->setFixedSize(160, 54);
    outer->addWidget(m_panel);
    auto* row = new QHBoxLayout(m_panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The head's picture is 36 x 36 inside its own 50 x 50 ring and frame.
    m_head = new CStudentHeadWidget(m_panel);
    row->addWidget(m_head);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_nameLabel = textLabel("nameLabel", QString(), QSize(80, 15), m_panel);
    column->addWidget(m_nameLabel);
    // The count row is 15 + 2 + 38 + 15 + 2 + 38 = 110 pixels wide, which together with the 50
    // pixels of the head fills the 160 of the card. Widening a label here means widening the panel
    // too.
    auto* counts = new QHBoxLayout();
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(0);
    counts->addWidget(iconLabel("coin", ":res1/images1/pkGroupRank/coin.png", 15, 15, m_panel));
    counts->addSpacing(2);
    m_coinLabel = textLabel("coinNumLabel", QStringLiteral("0"), QSize(38, 15), m_panel);
    counts->addWidget(m_coinLabel);
    counts->addWidget(iconLabel("praise", ":res1/images1/pkGroupRank/praise.png", 15, 15, m_panel));
    counts->addSpacing(2);
    m_praiseLabel = textLabel("praiseNumLabel", QStringLiteral("0"), QSize(38, 15), m_panel);
    counts->addWidget(m_praiseLabel);
    counts->addStretch();
    column->addLayout(counts);
    row->addLayout(column);
    row->addStretch();
    restyle();
}

CUserItemWidget::~CUserItemWidget() = default;

void CUserItemWidget::setHead(const QString& url) {
    m_head->setHead(url, true, false);
}
void CUserItemWidget::setName(const QString& name) {
    m_nameLabel->setText(name);
}
void CUserItemWidget::setCoinNum(const QString& coins) {
    m_coinLabel->setText(coins);
}
void CUserItemWidget::setPraiseNum(const QString& praises) {
    m_praiseLabel->setText(praises);
}
QString CUserItemWidget::nameText() const {
    return m_nameLabel->text();
}
QString CUserItemWidget::coinText() const {
    return m_coinLabel->text();
}
QString CUserItemWidget::praiseText() const {
    return m_praiseLabel->text();
}

void CUserItemWidget::setHighlight(bool highlight) {
    m_highlight = highlight;
    restyle();
}

void CUserItemWidget::restyle() {
    m_panel->setStyleSheet(
        QStringLiteral("QWidget#mainWidget{background:%1;border-radius:27px;}")
            .arg(m_highlight ? QStringLiteral("#FFF6DC") : QStringLiteral("#F2F2F2")) +
        textStyle(m_highlight, "#333333", "#666666"));
}

// --- Board ---

CTeamBoardWidget::CTeamBoardWidget(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("boardWidget"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral(
        "QWidget#boardWidget{background:#FFFFFF;border-radius:32px;border:6px solid #FFDD88;}"));
    outer->addWidget(panel);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignHCenter);
    // Leaves room for the title plate, which the result window lays over the board's upper edge:
    // the board starts at y 99 and the plate ends at 76 + 47 = 123, so the rank text begins below
    // it.
    column->addSpacing(30);
    m_rankLabel = new QLabel(panel);
    m_rankLabel->setObjectName(QStringLiteral("rankTextLabel"));
    m_rankLabel->setFixedSize(540, 20);
    m_rankLabel->setAlignment(Qt::AlignCenter);
    m_rankLabel->setStyleSheet(QStringLiteral("QLabel{%1font-size:12px;color:#333333;background:transparent;}")
                                   .arg(QLatin1String(kFont)));
    column->addWidget(m_rankLabel, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    // An empty area of fixed size that the result window fills with its rows or cards. The scroll
    // area copies this size once when it is made, so the size has to be set here beforehand.
    m_content = new QWidget(panel);
    m_content->setObjectName(QStringLiteral("boardContent"));
    m_content->setFixedSize(540, 220);
    column->addWidget(m_content, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    m_continue = new QPushButton(QStringLiteral("继续"), panel);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    m_continue->setFixedSize(128, 40);
    m_continue->setFlat(true);
    m_continue->setFocusPolicy(Qt::NoFocus);
    m_continue->setCursor(Qt::PointingHandCursor);
    m_continue->setStyleSheet(QStringLiteral(
        "QPushButton{background:#EF4C4F;border-radius:20px;font-size:16px;font-weight:500;"
        "color:#FFFFFF;border:none;}"));
    column->addWidget(m_continue, 0, Qt::AlignHCenter);
    column->addSpacing(25);
    column->addStretch();
    connect(m_continue, &QPushButton::clicked, this, &CTeamBoardWidget::onContinue);
}

CTeamBoardWidget::~CTeamBoardWidget() = default;

QString CTeamBoardWidget::rankText() const {
    return m_rankLabel->text();
}

// Chooses the sentence above the list from the type and the student's own rank, and keeps the type
// for the log and the tracking in onContinue. For teams, ranks 1 and 2 have their own wording and
// rank 3 gives "NO.3" in the general one; for members only rank 1 stands apart. A type that is
// neither of the two clears the text.
void CTeamBoardWidget::setRankText(const QString& type, int rank) {
    m_type = type;
    QString text;
    if (type == QLatin1String(kPKGroup)) {
        if (rank == 1)
            text = QStringLiteral("本组在本次课堂PK中获得NO.1，你们表现都很棒哦！");
        else if (rank == 2)
            text = QStringLiteral("本组在本次课堂PK中获得NO.2，距离冠军仅一步之遥哦～");
        else
            text = QStringLiteral("本组在本次课堂PK中获得NO.%1，继续加油哦！").arg(rank);
    } else if (type == QLatin1String(kUserGroup)) {
        if (rank == 1)
            text = QStringLiteral("你在本组中，贡献值排名第1，堪称表率！");
        else
            text = QStringLiteral("你在本组中，贡献值排名第%1，还可以做的更好哦!").arg(rank);
    }
    m_rankLabel->setText(text);
}

void CTeamBoardWidget::onContinue() {
    // The type is read first: the confirmation may delete this board.
    const QString type = m_type;
    qInfo().noquote() << QStringLiteral("team rank board %1 continued").arg(type);
    emit sigConfirm();
    // The type comes from setRankText, which the window calls only for the student's own entry.
    // When the list holds no such entry, neither event is tracked, although sigConfirm has been
    // emitted all the same.
    if (type == QLatin1String(kPKGroup))
        CTrackReporter::instance()->track(QStringLiteral("stu_zbj_jskczpkph_jx"), QStringLiteral("0090"));
    else if (type == QLatin1String(kUserGroup))
        CTrackReporter::instance()->track(QStringLiteral("stu_zbj_jskcbzpkzj_jx"), QStringLiteral("0090"));
}

// --- Result window ---

CTeamRankWidget::CTeamRankWidget(QWidget* parent) : QWidget(new CMaskWidget(parent, 0)) {
    // Without a classroom window the size falls back to that of the main panel, 892 x 580, and the
    // window is not moved.
    setFixedSize(parent ? parent->size() : QSize(892, 580));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) {
        mask->setContentWidget(this);
        mask->setMaskColor(QColor(0, 0, 0, 255), 1.0);
    }
    // The classroom window's top-left: the window has its size and lies over it.
    if (parent) move(parent->mapToGlobal(QPoint(0, 0)));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* main = new QWidget(this);
    main->setObjectName(QStringLiteral("mainWidget"));
    main->setAttribute(Qt::WA_StyledBackground);
    main->setFixedSize(892, 580);
    main->setStyleSheet(QStringLiteral("QWidget#mainWidget{background:%1;border-radius:32px;}")
                            .arg(CKtVoCore::instance()->m_appConfig.appTheme.color1));
    layout->addWidget(main);

    m_board = new CTeamBoardWidget(main);
    m_board->move(168, 99);
    // Made after the board, so it is stacked above it and covers its upper edge. It is centred on
    // the panel: (892 - 232) / 2 = 330.
    auto* plate = new QLabel(main);
    plate->setObjectName(QStringLiteral("headLabel"));
    plate->setGeometry(330, 76, 232, 47);
    plate->setStyleSheet(QStringLiteral(
        "QLabel#headLabel{border-image:url(:res1/images1/pkGroupRank/head.png);background:transparent;}"));
    m_title = new QLabel(plate);
    m_title->setObjectName(QStringLiteral("sonLabel"));
    m_title->setGeometry(35, 0, 166, 36);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setStyleSheet(QStringLiteral(
        "QLabel{color:#FFFFFF;font-size:18px;font-weight:500;line-height:25px;background:transparent;}"));

    // The close sign is a private use character that ordinary fonts do not draw, so the icon font
    // is loaded before the button asks for it.
    VoClientGlobal::loadIconFont();
    m_closeButton = new QPushButton(QString(QChar(0xE70F)), main);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    // 892 - 70 = 822 leaves 30 pixels to the right of the 40 pixel button, the same as above it.
    m_closeButton->setGeometry(main->width() - 70, 30, 40, 40);
    m_closeButton->setFont(VoClientGlobal::iconFont(26));
    m_closeButton->setFlat(true);
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    m_closeButton->setStyleSheet(
        QStringLiteral("QPushButton{background:%1;border-radius:20px;color:#FFFFFF;border:none;}")
            .arg(CKtVoCore::instance()->m_appConfig.appTheme.borderColor));

    // The lambda reads m_type at the click, not now: the type is set later, by setPKGroupList or
    // setUserGroupList.
    connect(m_board, &CTeamBoardWidget::sigConfirm, this, [this] { emit sigConfirm(m_type); });
    // Reports the member type whichever board is showing. On the team window this makes
    // onPKGroupConfirm skip the member board and go straight to the questionnaire. With
    // WA_DeleteOnClose, close() only schedules the deletion, so the window still exists for the
    // emit.
    connect(m_closeButton, &QPushButton::clicked, this, [this] {
        close();
        emit sigConfirm(QLatin1String(kUserGroup));
    });

    m_confetti = new CSmoothImageLabel(this);
    m_confetti->setGeometry(rect());
    // The confetti covers the whole window and is raised above the buttons. Without this attribute
    // it would swallow the clicks meant for them while it is visible.
    m_confetti->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_confetti->setAttribute(Qt::WA_TranslucentBackground);
    m_confetti->setStyleSheet(QStringLiteral("background:transparent;"));
    m_confetti->setScaledContents(true);
    m_movie = new QMovie(CKtVoCore::instance()->getDataPath() + QStringLiteral("/apng/sanhua.apng"),
                         QByteArray(), this);
    m_confetti->setMovie(m_movie);
    m_movie->start();
    m_confetti->show();
    m_confetti->raise();
    // Passing `this` as context drops the call if the window is destroyed before the three seconds
    // are over.
    QTimer::singleShot(3000, this, [this] { hideConfetti(); });
}

CTeamRankWidget::~CTeamRankWidget() = default;

void CTeamRankWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The demo driver reads where "继续" is once the window is placed.
    QTimer::singleShot(0, this, [this] {
        QPushButton* button = m_board->continueButton();
        const QPoint at = button->mapToGlobal(QPoint(0, 0));
        qInfo().noquote() << QStringLiteral("team rank board %1 shown, its continue at %2,%3 %4x%5")
                                 .arg(m_type)
                                 .arg(at.x())
                                 .arg(at.y())
                                 .arg(button->width())
                                 .arg(button->height());
    });
}

// Stops the movie as well as hiding the label, so no frames are decoded for a picture nobody sees.
// Both objects stay children of the window and go with it.
void CTeamRankWidget::hideConfetti() {
    if (m_movie) m_movie->stop();
    if (m_confetti) m_confetti->hide();
}

QLabel* CTeamRankWidget::confettiLabel() const {
    return m_confetti;
}

QString CTeamRankWidget::title() const {
    return m_title->text();
}

// Searches the widget tree instead of keeping a list, so the rows come in the order in which
// setPKGroupList made them, and the result is empty before that call.
QList<CTeamItemWidget*> CTeamRankWidget::teamRows() const {
    return m_board->contentArea()->findChildren<CTeamItemWidget*>();
}

QList<CUserItemWidget*> CTeamRankWidget::memberCards() const {
    return m_board->contentArea()->findChildren<CUserItemWidget*>();
}

// Keeps the text short enough for the narrow count labels: 9999 is written out, while 10000 and
// 25000 both give "1w+".
QString CTeamRankWidget::countText(int count) {
    return count >= 10000 ? QStringLiteral("1w+") : QString::number(count);
}

QString CTeamRankWidget::shortName(const QString& name, int keep) {
    return name.size() < keep ? name : name.left(keep) + QStringLiteral("...");
}

namespace {

// A scroll area over the whole content area, its bar thin and grey.
QScrollArea* contentScrollArea(QWidget* content) {
    // Takes the content's rectangle as it is now and does not follow later resizing, which
    // suffices because the content area has a fixed size.
    auto* area = new QScrollArea(content);
    area->setGeometry(content->rect());
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    // The viewport is matched by the name Qt gives it and the inner widget by the name set below.
    // Renaming the inner widget would lose its transparent background.
    area->setStyleSheet(QStringLiteral(
        "QScrollArea{background:transparent;border:none;}"
        "QWidget#qt_scrollarea_viewport,QWidget#boardScrollContent{background:transparent;}"));
    area->viewport()->setAutoFillBackground(false);
    area->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:6px;background:transparent;border:none;}"
        "QScrollBar::handle:vertical{border-radius:3px;min-height:66px;max-height:66px;"
        "background:rgba(45,60,78,0.14);}"
        "QScrollBar::handle:vertical:hover{background:#bababa;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    auto* inner = new QWidget(area);
    inner->setObjectName(QStringLiteral("boardScrollContent"));
    inner->setAutoFillBackground(false);
    area->setWidget(inner);
    return area;
}

}  // namespace

// Meant to run once per window and before it is shown: each call lays another scroll area over the
// content, and widgets added to a parent that is already visible stay hidden until they are shown
// themselves. The rows keep the order of the list; nothing is sorted by rank here.
void CTeamRankWidget::setPKGroupList(const QList<pkGroupInfo>& groups) {
    if (m_board && m_board->contentArea()) {
        QScrollArea* area = contentScrollArea(m_board->contentArea());
        auto* column = new QVBoxLayout(area->widget());
        column->setContentsMargins(0, 0, 0, 0);
        // Five rows of 36 pixels with four gaps of 10 make 220, exactly the height of the content
        // area; a sixth starts the scrolling.
        column->setSpacing(10);
        for (const pkGroupInfo& group : groups) {
            auto* row = new CTeamItemWidget(area->widget());
            row->setRank(group.rankNo);
            if (group.myGroup) {
                row->setHighlight(true);
                m_board->setRankText(QLatin1String(kPKGroup), group.rankNo);
            }
            row->setName(shortName(group.groupName, 8));
            row->setCoinNum(countText(group.coinCount));
            row->setPraiseNum(countText(group.praisedCount));
            column->addWidget(row, 0, Qt::AlignHCenter);
        }
        column->addStretch();
    }
    // This is the window's own type, the one sigConfirm carries. It is set even when no team is
    // marked as the student's, so the manager's choice does not depend on the board's type.
    m_type = QLatin1String(kPKGroup);
    m_title->setText(QStringLiteral("小组PK战绩"));
}

// Lays the members out in rows of three, in list order; seven members give rows of 3, 3 and 1.
// Like setPKGroupList it is for one call, before the window is shown.
void CTeamRankWidget::setUserGroupList(const QList<userGroupInfo>& users) {
    if (m_board && m_board->contentArea()) {
        // The cards scroll once they pass two rows.
        m_memberScroll = contentScrollArea(m_board->contentArea());
        auto* column = new QVBoxLayout(m_memberScroll->widget());
        // The side margins leave 540 - 40 = 500 pixels, just enough for three cards of 160 and two
        // gaps of 10. Two rows need 40 + 54 + 25 + 54 + 40 = 213 of the 220 pixels in height, and
        // a third brings 79 more.
        column->setContentsMargins(20, 40, 20, 40);
        column->setSpacing(25);
        QHBoxLayout* row = nullptr;
        int inRow = 0;
        const bool student = CKtVoCore::instance()->isSelfStudent();
        for (const userGroupInfo& user : users) {
            // Opens a row for the first card and whenever the current one holds three. The
            // finished row gets a stretch, as the last one does after the loop, so a short row
            // keeps its cards on the left.
            if (!row || inRow == 3) {
                if (row) row->addStretch();
                row = new QHBoxLayout();
                row->setContentsMargins(0, 0, 0, 0);
                row->setSpacing(10);
                column->addLayout(row);
                inRow = 0;
            }
            auto* card = new CUserItemWidget(m_memberScroll->widget());
            // Only a student has a card of their own to mark. For other roles no card is
            // highlighted and the rank text is never set.
            if (student && CKtVoCore::instance()->isSelf(user.userId)) {
                card->setHighlight(true);
                m_board->setRankText(QLatin1String(kUserGroup), user.myUserGroupRankNo);
            }
            card->setName(shortName(user.userName, 5));
            card->setHead(user.userAvatar);
            card->setCoinNum(countText(user.coinCount));
            card->setPraiseNum(countText(user.praisedCount));
            row->addWidget(card);
            ++inRow;
        }
        if (row) row->addStretch();
        column->addStretch();
    }
    m_type = QLatin1String(kUserGroup);
    m_title->setText(QStringLiteral("本组战绩"));
}

// --- Manager ---

CTeamRankManager* CTeamRankManager::instance() {
    static CTeamRankManager manager;
    return &manager;
}

// Tells whether a window exists, not whether it is visible: a member window waiting hidden behind
// the team window counts too.
bool CTeamRankManager::isShowing() const {
    return m_pkGroupWindow || m_userGroupWindow;
}

// Does nothing when there is no network object, so the callers need no check of their own.
void CTeamRankManager::requestQuestionnaire() {
    if (CKtNetworkRequest* request = CKtNetworkRequest::instance()) request->getQuestionnaireTrigger();
}

// Takes the pointer by reference so that the manager's member itself is cleared. Deletion is
// deferred with deleteLater because this runs inside the window's own click signal, whose sender
// has to outlive the handler.
void CTeamRankManager::dropWindow(QPointer<CTeamRankWidget>& window) {
    if (!window) return;
    // The mask goes with its content; deleting the mask takes the window.
    if (QWidget* mask = window->parentWidget())
        mask->deleteLater();
    else
        window->deleteLater();
    // The deletion waits for the event loop, so hiding takes the window off the screen at once.
    window->hide();
    // The guarded pointer would become null only with the actual deletion. Clearing it now lets
    // isShowing() answer false straight away, which the check at the end of showTeamRank needs,
    // and lets a later payload build a new window.
    window.clear();
}

// Takes ownership of both lists: the pointers in `data` are set to null so nobody else frees them,
// and the lists are deleted here once the windows are filled. A window that still exists is not
// refilled and keeps its earlier list.
void CTeamRankManager::showTeamRank(rankData& data) {
    QList<pkGroupInfo>* groups = data.rankGroups;
    QList<userGroupInfo>* users = data.myUserGroupRanks;
    data.rankGroups = nullptr;
    data.myUserGroupRanks = nullptr;
    if (!groups) qWarning() << "team rank: the payload has no rankGroups";
    if (!users) qWarning() << "team rank: the payload has no myUserGroupRanks";
    // An empty member list would show an empty board: it counts as none.
    if (users && users->isEmpty()) {
        delete users;
        users = nullptr;
    }

    QWidget* parent = IClassroomWindow::live()
                          ? qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow())
                          : nullptr;
    bool madePk = false;
    bool madeUser = false;
    if (!m_pkGroupWindow && groups) {
        m_pkGroupWindow = new CTeamRankWidget(parent);
        m_pkGroupWindow->setPKGroupList(*groups);
        madePk = true;
    }
    if (!m_userGroupWindow && users) {
        m_userGroupWindow = new CTeamRankWidget(parent);
        m_userGroupWindow->setUserGroupList(*users);
        madeUser = true;
    }
    // Each window is connected once, when it is made: a second payload while
    // boards show asks for no second questionnaire.
    if (madePk)
        connect(m_pkGroupWindow, &CTeamRankWidget::sigConfirm, this,
                &CTeamRankManager::onPKGroupConfirm);
    if (madeUser)
        connect(m_userGroupWindow, &CTeamRankWidget::sigConfirm, this,
                [this](const QString&) { onUserGroupConfirm(); });

    // A ranking needs at least two teams. With three teams and a member list the team window shows
    // and the member window waits hidden. With one team or none the team window is dropped, even
    // one left from an earlier payload, and the member window shows at once.
    if (groups && groups->size() > 1) {
        if (m_pkGroupWindow) m_pkGroupWindow->show();
        if (m_userGroupWindow) m_userGroupWindow->hide();
    } else {
        dropWindow(m_pkGroupWindow);
        if (m_userGroupWindow) m_userGroupWindow->show();
    }
    delete groups;
    delete users;
    // With every window dropped nothing would ever ask for the questionnaire.
    if (!isShowing()) requestQuestionnaire();
}

// The continue button sends the team type and leads on to the member window if there is one; its
// own confirmation then asks for the questionnaire. The close button sends the member type, so the
// questionnaire is asked for here and the waiting member window is dropped unseen. Each way asks
// once.
void CTeamRankManager::onPKGroupConfirm(const QString& type) {
    if (m_userGroupWindow && type == QLatin1String(kPKGroup)) {
        m_userGroupWindow->show();
        m_userGroupWindow->raise();
    } else {
        requestQuestionnaire();
        dropWindow(m_userGroupWindow);
    }
    // Comes last because `type` may refer to a string held by this very window.
    dropWindow(m_pkGroupWindow);
}

// Continue and close end alike here, so the connection ignores the type: no board follows this
// one.
void CTeamRankManager::onUserGroupConfirm() {
    requestQuestionnaire();
    dropWindow(m_userGroupWindow);
}
