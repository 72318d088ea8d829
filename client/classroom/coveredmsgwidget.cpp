#include "coveredmsgwidget.h"

#include "cmediaplayermanager.h"
#include "session/ktvocore.h"
#include "smoothimagelabel.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool isFinalKind(int type) {
    return type >= CCoveredMsgWidget::COVERED_TOO_EARLY &&
           type <= CCoveredMsgWidget::COVERED_END_LESSON;
}

bool isMessageKind(int type) {
    return (type >= 1 && type <= 4) || type == 6 || type == 7;
}

bool isAnimationKind(int type) {
    return type == 5 || (type >= 8 && type <= 10);
}

// Picture, title and second line of a message kind.
struct MessageTexts {
    QString picture;
    QString title;
    QString subTitle;
};

MessageTexts messageTexts(int type) {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    switch (type) {
        case 1:
            return {theme.timeImg, QStringLiteral("太早了，老师还没来"),
                    QStringLiteral("先去预习下吧")};
        case 2:
            return {theme.socketFailedImg, QStringLiteral("登录过期"),
                    QStringLiteral("请重新登录")};
        case 3:
            return {theme.timeImg, QStringLiteral("该课程已结束"),
                    QStringLiteral("请选择其他课程")};
        case 4:
            return {theme.timeImg, QStringLiteral("课程已结束"), QString()};
        case 6:
            return {theme.noNetworkImg, QStringLiteral("当前网络不可用"),
                    QStringLiteral("请检查网络设置")};
        case 7:
            return {theme.socketFailedImg, QStringLiteral("加载失败"),
                    QStringLiteral("请刷新课堂或退出重进")};
        default:
            return {};
    }
}

}  // namespace

CCoveredMsgWidget::CCoveredMsgWidget(QWidget* parent) : QWidget(parent), m_parentWindow(parent) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainBgWidget = new QWidget(this);
    m_mainBgWidget->setObjectName(QStringLiteral("mainBgWidget"));
    layout->addWidget(m_mainBgWidget);
    m_mainLayout = new QHBoxLayout(m_mainBgWidget);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    m_btnBack = new QPushButton(m_mainBgWidget);
    m_btnBack->setGeometry(15, 15, 20, 20);
    m_btnBack->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border-style:solid;border-width:0px;"
                       "background-image:url(:res/images/back.png);background-repeat:no-repeat;}"));
    m_btnBack->setFocusPolicy(Qt::NoFocus);
    m_btnBack->setCursor(Qt::PointingHandCursor);
    VoClientGlobal::setWidgetOpacity(m_btnBack, 0.6f);
    connect(m_btnBack, &QPushButton::clicked, this, &CCoveredMsgWidget::sigBack);
    m_btnBack->hide();
    hide();
}

CCoveredMsgWidget::~CCoveredMsgWidget() = default;

void CCoveredMsgWidget::showWidget(int type, const QString& text) {
    qDebug() << "CCoveredMsgWidget::showWidget-" << type;
    if (!m_parentWindow) return;
    if (isFinalKind(m_type)) return;
    m_type = type;

    m_btnBack->hide();
    if (m_animationPanel) {
        m_btnAction->disconnect();
        m_animationPanel->hide();
        m_movie->stop();
    }
    if (m_messagePanel) {
        m_messagePanel->hide();
        m_btnLeft->disconnect();
        m_btnRight->disconnect();
    }
    if (type == COVERED_HIDE) {
        hide();
        return;
    }

    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    const int windowWidth = m_parentWindow->width();
    const int windowHeight = m_parentWindow->height();
    if (type == COVERED_NO_NETWORK || type == COVERED_RECONNECTING)
        setFixedSize(windowWidth, windowHeight - ui.titleBarHeight);
    else if (type == COVERED_LOAD_FAILED)
        setFixedSize(ui.boardRight, windowHeight - ui.titleBarHeight);
    else
        setFixedSize(windowWidth, windowHeight);

    if (isMessageKind(type))
        showMessageKind(type);
    else if (isAnimationKind(type))
        showAnimationKind(type, text);
    if ((type >= 1 && type <= 4) || type == COVERED_ENTERING_CLASS) m_btnBack->show();

    if (type == COVERED_END_LESSON) {
        CMediaPlayerManager::instance()->closeMicroVideo();
    } else if (type == COVERED_NO_NETWORK || type == COVERED_LOAD_FAILED) {
        CMediaPlayerManager::instance()->releaseVideoPlayer();
        CMediaPlayerManager::instance()->closeMicroVideo();
    }

    updateThemeStyle();
    updatePosition();
    show();
    raise();
}

void CCoveredMsgWidget::showMessageKind(int type) {
    initMessagePanel();
    const MessageTexts texts = messageTexts(type);
    m_pictureLabel->setStyleSheet(
        QStringLiteral("QLabel{border-image:url(%1);background-repeat:no-repeat;}")
            .arg(texts.picture));
    m_titleLabel->setText(texts.title);
    m_subTitleLabel->setText(texts.subTitle);
    if (type == COVERED_LOGIN_EXPIRED) {
        m_btnRight->setText(QStringLiteral("重新登录"));
        connect(m_btnRight, &QPushButton::clicked, this, &CCoveredMsgWidget::sigReLogin);
    } else if (type == COVERED_LOAD_FAILED) {
        m_btnLeft->setText(QStringLiteral("退出课堂"));
        m_btnRight->setText(QStringLiteral("刷新课堂"));
        connect(m_btnLeft, &QPushButton::clicked, this, &CCoveredMsgWidget::sigQuitClass);
        connect(m_btnRight, &QPushButton::clicked, this, &CCoveredMsgWidget::sigRefreshClass);
    } else if (type != COVERED_NO_NETWORK) {
        m_btnRight->setText(QStringLiteral("退出课堂"));
        connect(m_btnRight, &QPushButton::clicked, this, &CCoveredMsgWidget::sigQuitClass);
    }
    const bool left = type == COVERED_LOAD_FAILED;
    const bool right = type != COVERED_NO_NETWORK;
    m_btnLeft->setVisible(left);
    m_buttonSpacer->setVisible(left);
    m_btnRight->setVisible(right);
    m_messagePanel->show();
}

void CCoveredMsgWidget::showAnimationKind(int type, const QString& text) {
    initAnimationPanel();
    QString file;
    QSize size;
    QString line;
    switch (type) {
        case COVERED_END_LESSON:
            file = CKtVoCore::instance()->getDataPath() + QStringLiteral("/gif/endlesson.gif");
            size = QSize(316, 175);
            break;
        case COVERED_RECONNECTING:
            file = QStringLiteral(":res/gif/reconnecting.gif");
            size = QSize(200, 200);
            line = text.isEmpty() ? QStringLiteral("网络异常，正在重连...") : text;
            break;
        case COVERED_ENTERING_CLASS:
            file = QStringLiteral(":res/gif/enterclass.gif");
            size = QSize(316, 200);
            line = QStringLiteral("正在进入课堂...");
            break;
        default:  // COVERED_GROUP_ROOM
            if (CKtVoCore::instance()->isSelfStudent()) {
                file = QStringLiteral(":res/gif/entergroup.gif");
                size = QSize(215, 175);
            } else {
                file = QStringLiteral(":res/gif/enterclass.gif");
                size = QSize(316, 200);
            }
            line = text.isEmpty() ? QStringLiteral("正在前往小组教室...") : text;
            break;
    }
    m_movieLabel->setFixedSize(size);
    m_movie->setFileName(file);
    m_movie->setScaledSize(size);
    m_textLabel->setText(line);
    m_movie->start();
    m_animationPanel->show();
    if (type == COVERED_END_LESSON) {
        m_btnAction->setText(QStringLiteral("退出课堂"));
        connect(m_btnAction, &QPushButton::clicked, this, &CCoveredMsgWidget::sigQuitClass);
        m_buttonRow->show();
        m_textLabel->hide();
    } else {
        m_buttonRow->hide();
        m_textLabel->show();
    }
}

void CCoveredMsgWidget::updatePosition() {
    if (!m_parentWindow) return;
    const int top = m_parentWindow->height() - height() >= 5
                        ? CKtVoCore::instance()->m_uiMessage.titleBarHeight
                        : 0;
    move(m_parentWindow->mapToGlobal(QPoint(0, top)));
}

void CCoveredMsgWidget::updateThemeStyle() {
    CKtVoCore* core = CKtVoCore::instance();
    const AppTheme& theme = core->m_appConfig.appTheme;
    if (m_type == COVERED_RECONNECTING)
        m_mainBgWidget->setStyleSheet(QStringLiteral("QWidget{background-color:%1;}")
                                          .arg(QStringLiteral("rgba(255,255,255,0.01)")));
    else if (m_type == COVERED_GROUP_ROOM && core->isSelfStudent())
        m_mainBgWidget->setStyleSheet(QStringLiteral(
            "QWidget#mainBgWidget{border-image:url(:/res/images/background/bg_entergroup.png);}"));
    else
        m_mainBgWidget->setStyleSheet(
            QStringLiteral("QWidget{background-color:%1;}").arg(theme.color1));
    if (m_btnLeft) m_btnLeft->setStyleSheet(theme.outlineButtonQss);
    if (m_btnRight) m_btnRight->setStyleSheet(theme.filledButtonQss);
    if (m_btnAction) m_btnAction->setStyleSheet(theme.filledButtonQss);
}

void CCoveredMsgWidget::initMessagePanel() {
    if (m_messagePanel) return;
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    m_messagePanel = new QWidget(m_mainBgWidget);
    m_messagePanel->setFixedSize(266, 334);
    const int w = m_messagePanel->width();
    m_pictureLabel = new QLabel(m_messagePanel);
    m_pictureLabel->setGeometry(13, 24, 240, 190);
    m_titleLabel = new QLabel(m_messagePanel);
    m_titleLabel->setGeometry(0, 214, w, 18);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:14px;color:%1;}").arg(theme.textColor));
    m_subTitleLabel = new QLabel(m_messagePanel);
    m_subTitleLabel->setGeometry(0, 234, w, 18);
    m_subTitleLabel->setAlignment(Qt::AlignCenter);
    m_subTitleLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:12px;color:%1;}").arg(theme.textColorMedium));
    VoClientGlobal::setWidgetOpacity(m_subTitleLabel, 0.5f);

    auto* row = new QWidget(m_messagePanel);
    row->setGeometry(0, 285, w, 44);
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    m_btnLeft = new QPushButton(row);
    m_btnLeft->setFixedSize(110, 44);
    m_buttonSpacer = new QLabel(row);
    m_buttonSpacer->setFixedSize(20, 44);
    m_btnRight = new QPushButton(row);
    m_btnRight->setFixedSize(110, 44);
    for (QPushButton* b : {m_btnLeft, m_btnRight}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setCursor(Qt::PointingHandCursor);
    }
    rowLayout->addStretch();
    rowLayout->addWidget(m_btnLeft);
    rowLayout->addWidget(m_buttonSpacer);
    rowLayout->addWidget(m_btnRight);
    rowLayout->addStretch();
    m_mainLayout->addWidget(m_messagePanel);
}

void CCoveredMsgWidget::initAnimationPanel() {
    if (m_animationPanel) return;
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    m_animationPanel = new QWidget(m_mainBgWidget);
    m_animationPanel->setFixedSize(316, 336);
    m_animationPanel->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    auto* layout = new QVBoxLayout(m_animationPanel);

    auto* movieRow = new QHBoxLayout;
    m_movieLabel = new CSmoothImageLabel(m_animationPanel);
    movieRow->addStretch();
    movieRow->addWidget(m_movieLabel);
    movieRow->addStretch();
    layout->addLayout(movieRow);

    m_buttonRow = new QWidget(m_animationPanel);
    m_buttonRow->setFixedSize(316, 44);
    auto* buttonLayout = new QHBoxLayout(m_buttonRow);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_btnAction = new QPushButton(m_buttonRow);
    m_btnAction->setFixedSize(110, 44);
    m_btnAction->setStyleSheet(QStringLiteral(
        "QPushButton{border:0px solid #EF4C4F;border-radius:22px;background-color:#EF4C4F;"
        "font-size:16px;color:#FFFFFF;}"));
    m_btnAction->setFocusPolicy(Qt::NoFocus);
    m_btnAction->setCursor(Qt::PointingHandCursor);
    buttonLayout->addStretch();
    buttonLayout->addWidget(m_btnAction);
    buttonLayout->addStretch();
    m_buttonRow->hide();
    layout->addWidget(m_buttonRow);

    m_textLabel = new QLabel(m_animationPanel);
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:14px;color:%1;}").arg(theme.textColor));
    layout->addWidget(m_textLabel);
    layout->addStretch();

    m_movie = new QMovie(QStringLiteral(":res/gif/enterclass.gif"), QByteArray(), m_animationPanel);
    m_movieLabel->setMovie(m_movie);
    m_mainLayout->addWidget(m_animationPanel);
}
