#include "progressboard.h"

#include "cuploadermanager.h"
#include "log/logexcerpt.h"
#include "session/ktvocore.h"
#include "tracking/trackreporter.h"
#include "uploadpopup.h"

#include <QApplication>
#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kRowGrowth = 62;
constexpr int kGrowLimit = 520;
constexpr int kHeaderHeight = 41;
constexpr int kSuccessRemovalMs = 2000;
constexpr int kFailureRemovalMs = 200;

const char kBarStyle[] =
    "QProgressBar{border: 1px solid #F2F2F2;border-radius:4px;font-family:PingFangSC-Regular,"
    "PingFang SC;font-weight:400;font-size:14px;font-weight:100;color:rgba(51,51,51,1);"
    "line-height:20px;}QProgressBar::chunk{background-color:rgba(233,243,255,1);}";

QString statusStyle(const char* colour) {
    return QStringLiteral(
               "QLabel{background:transparent;font-size:12px;font-family:PingFangSC-Regular,"
               "PingFang SC;font-weight:400;color:%1;line-height:16px;}")
        .arg(QLatin1String(colour));
}

QLabel* styledLabel(QWidget* parent, const QRect& geometry, const QString& style,
                    const QString& text = QString()) {
    auto* label = new QLabel(text, parent);
    // Lesson names and failure texts come from the services: never markup.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    label->setStyleSheet(style);
    return label;
}

}  // namespace

// ---- Row ---------------------------------------------------------------------

ProgressBar::ProgressBar(QWidget* parent) : QWidget(parent) {
    setFixedSize(420, 52);
    m_frame = new QWidget(this);
    m_frame->setGeometry(0, 0, 420, 52);
    m_frame->setStyleSheet(
        QStringLiteral("QWidget{border-radius:4px;border:1px solid rgba(238,238,238,1);}"));
    m_progressBar = new QProgressBar(m_frame);
    m_progressBar->setGeometry(0, 0, 420, 52);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(QLatin1String(kBarStyle));
    m_iconLabel = new QLabel(this);
    m_iconLabel->setGeometry(15, 11, 25, 30);
    m_nameLabel = styledLabel(
        this, QRect(48, 6, 250, 20),
        QStringLiteral("QLabel{background:transparent;font-size:14px;font-family:PingFangSC-Regular,"
                       "PingFang SC;font-weight:400;color:rgba(51,51,51,1);line-height:20px;}"),
        QStringLiteral("化学.PM4"));
    m_statusLabel = styledLabel(this, QRect(48, 28, 150, 16), statusStyle("rgba(153,153,153,1)"),
                                QStringLiteral("请稍后"));
    m_cancelButton = new QPushButton(QStringLiteral("取消"), this);
    m_cancelButton->setGeometry(376, 16, 30, 20);
    m_cancelButton->setStyleSheet(QStringLiteral(
        "QPushButton{font-size:14px;font-family:PingFangSC-Regular,PingFang SC;font-weight:400;"
        "color:rgba(2,145,255,1);line-height:20px;background:rgba(233,243,255,0);}"));
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    connect(m_cancelButton, &QPushButton::clicked, this,
            [this] { emit sigUploadCanceled(m_lessonId, m_type); });
}

// ---- Board -------------------------------------------------------------------

ProgressBoard::ProgressBoard(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    initUI();
    initStyle();
    qRegisterMetaType<CKtTime>("CKtTime");
    CUploaderManager* manager = CUploaderManager::instance();
    connect(manager, &CUploaderManager::sigShowLessonProgress, this,
            &ProgressBoard::onShowLessonProgress);
    connect(manager, &CUploaderManager::sigLessonUploadFinished, this,
            &ProgressBoard::onLessonUploadFinished);
    connect(this, &ProgressBoard::sigUploadBoardContinueUpload, manager,
            &CUploaderManager::onUploadBoardContinueUpload);
}

ProgressBoard::~ProgressBoard() {
    delete m_cancelPopup.data();
    qDeleteAll(m_rows);
    m_rows.clear();
}

void ProgressBoard::initUI() {
    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("mainWidget"));
    m_mainWidget->setGeometry(0, 0, 460, 81);
    resize(460, 81);

    auto* outer = new QVBoxLayout(m_mainWidget);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(20, 10, 20, 10);
    header->setSpacing(10);
    m_headerLabel = new QLabel(QStringLiteral("课程视频上传中"), m_mainWidget);
    m_headerLabel->setObjectName(QStringLiteral("left"));
    m_headerLabel->setFixedSize(98, 20);
    m_headerTip = new QLabel(QStringLiteral("上传过程中请勿刷新页面或退出程序"), m_mainWidget);
    m_headerTip->setObjectName(QStringLiteral("right"));
    m_headerTip->setFixedSize(192, 16);
    header->addWidget(m_headerLabel);
    header->addWidget(m_headerTip);
    header->addStretch();
    outer->addLayout(header);
    auto* sep = new QLabel(m_mainWidget);
    sep->setObjectName(QStringLiteral("sep"));
    sep->setFixedSize(460, 1);
    outer->addWidget(sep);
    outer->addStretch();

    m_scrollArea = new QScrollArea(m_mainWidget);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    auto* inner = new QWidget;
    inner->setContextMenuPolicy(Qt::NoContextMenu);
    m_rowLayout = new QVBoxLayout(inner);
    m_rowLayout->setContentsMargins(20, 20, 20, 20);
    m_rowLayout->setSpacing(10);
    m_scrollArea->setWidget(inner);
    placeScrollArea();
}

void ProgressBoard::initStyle() {
    m_scrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea {background-color:transparent;border-style:solid;border-width: 0px;}"));
    m_scrollArea->viewport()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->widget()->setStyleSheet(QStringLiteral("background-color:transparent;"));
    m_scrollArea->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:6px;background:transparent;border:none;}"
        "QScrollBar::handle:vertical{border-radius:3px;min-height:66px;max-height:66px;"
        "background:rgba(45,60,78,0.14);}"
        "QScrollBar::handle:vertical:hover{background:#bababa;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    setStyleSheet(QStringLiteral(
        "ProgressBoard{background:transparent;border:none;}"
        // Qt's style sheets draw no box shadow; the panel keeps the rest.
        "QWidget#mainWidget{background-color:#FFFFFF;border-radius:6px;border:1px solid #DDDDDD;}"
        "QLabel#left{font-size:14px;font-family:PingFangSC-Semibold;font-weight:600;"
        "color:#333333;line-height:20px;}"
        "QLabel#right{font-size:12px;font-family:PingFangSC-Regular;font-weight:400;"
        "color:#999999;line-height:16px;}"
        "QLabel#sep{background-color:#EEEEEE;}"));
}

void ProgressBoard::placeScrollArea() {
    m_scrollArea->setGeometry(0, kHeaderHeight, m_mainWidget->width(),
                              m_mainWidget->height() - kHeaderHeight);
}

void ProgressBoard::growForNewRow() {
    if (m_mainWidget->height() >= kGrowLimit) return;
    const int height = m_mainWidget->height() + kRowGrowth;
    m_mainWidget->resize(m_mainWidget->width(), height);
    resize(m_mainWidget->width(), height);
    placeScrollArea();
}

void ProgressBoard::addUploadItem(QString lessonId, QString type, QString lessonName) {
    QPixmap icon;
    if (type == QLatin1String("ai")) {
        icon = QPixmap(QStringLiteral(":res/images/upload/ai.png"));
    } else if (type == QLatin1String("replay") || type == QLatin1String("studyRoom")) {
        icon = QPixmap(QStringLiteral(":res/images/upload/replay.png"));
        if (!icon.isNull()) icon = icon.scaled(25, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    auto* row = new ProgressBar(this);
    if (!icon.isNull()) row->iconLabel()->setPixmap(icon);
    row->setLessonId(lessonId);
    row->setType(type);
    row->nameLabel()->setText(lessonName);
    m_rows.append(row);
    connect(row, &ProgressBar::sigUploadCanceled, this, &ProgressBoard::onUploadCanceled);
    growForNewRow();
    m_rowLayout->addWidget(row);
    startNextUpload();
    emit sigUpdateBoardPos();
    row->show();
    show();
}

void ProgressBoard::showHeader(bool uploading) {
    m_headerLabel->setText(uploading ? QStringLiteral("课程视频上传中")
                                     : QStringLiteral("课程视频已上传"));
    m_headerTip->setVisible(uploading);
}

void ProgressBoard::startNextUpload() {
    // A finished first row still shown is not started again: a row added in
    // its last seconds waits for its removal (it started the finished lesson
    // once more, and that lesson's result then marked the new row).
    if (m_rows.isEmpty() || m_uploading || m_finishedRowShown) return;
    m_uploading = true;
    showHeader(true);
    CUploaderManager::instance()->uploadLesson(m_rows.first()->lessonId(), m_rows.first()->type());
}

void ProgressBoard::reportIsUploading(QString uuid) {
    if (m_rows.isEmpty()) {
        emit sigReportIsUploading(QString(), false, uuid);
        return;
    }
    QJsonArray rows;
    for (const ProgressBar* row : m_rows)
        rows.append(QJsonObject{{QStringLiteral("id"), row->lessonId()},
                                {QStringLiteral("type"), row->type()}});
    emit sigReportIsUploading(QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact)),
                              true, uuid);
}

void ProgressBoard::onShowLessonProgress(float progress, CKtTime time) {
    if (m_rows.isEmpty()) return;
    ProgressBar* row = m_rows.first();
    // A value from elsewhere may be anything: the bar takes 0 to 100.
    const int value = std::isfinite(progress) ? static_cast<int>(qBound(0.0f, progress, 100.0f)) : 0;
    row->progressBar()->setValue(value);
    row->statusLabel()->setText(QStringLiteral("预计还需要%1小时%2分钟")
                                    .arg(time.hours())
                                    .arg(qMax(1, time.minutes())));
}

void ProgressBoard::onLessonUploadFinished(bool isSuccess, QString errorMess) {
    qDebug().noquote() << "== onLessonUploadFinished" << isSuccess
                       << KtVoCore::logExcerpt(errorMess, 80);
    m_uploading = false;
    if (m_rows.isEmpty()) return;
    m_finishedRowShown = true;
    ProgressBar* row = m_rows.first();
    // A finished lesson has nothing left to cancel.
    row->cancelButton()->hide();
    if (isSuccess) {
        row->progressBar()->setValue(100);
        row->statusLabel()->setStyleSheet(statusStyle("rgba(12,183,40,1)"));
        row->statusLabel()->setText(QStringLiteral("上传成功"));
        CUploaderManager::instance()->reportLessonUpload(row->lessonId(), row->type(), true);
        QTimer::singleShot(kSuccessRemovalMs, this, &ProgressBoard::removeFinishedRow);
        // The last lesson is up: the board says so while it shows the row.
        if (m_rows.size() == 1) showHeader(false);
    } else {
        row->statusLabel()->setStyleSheet(statusStyle("rgba(239,76,79,1)"));
        row->statusLabel()->setText(errorMess.isEmpty() ? QStringLiteral("上传失败") : errorMess);
        CUploaderManager::instance()->reportLessonUpload(row->lessonId(), row->type(), false);
        QTimer::singleShot(kFailureRemovalMs, this, &ProgressBoard::removeFinishedRow);
        CTrackReporter::instance()->track(QStringLiteral("lotfai"), QStringLiteral("0090"));
    }
    closeCancelPopup();
}

void ProgressBoard::removeFinishedRow() {
    onUpdateBoard(0);
    m_finishedRowShown = false;
    startNextUpload();
    if (m_rows.isEmpty()) emit sigUploadAllFinished();
}

void ProgressBoard::onUpdateBoard(int pos) {
    if (QLayoutItem* item = m_rowLayout->itemAt(pos); item && item->widget())
        delete m_rowLayout->takeAt(pos);
    if (m_mainWidget->height() < kGrowLimit) {
        m_mainWidget->resize(m_mainWidget->width(), m_mainWidget->height() - kRowGrowth);
        placeScrollArea();
    }
    if (pos >= 0 && pos < m_rows.size()) delete m_rows.takeAt(pos);
    if (m_rows.isEmpty()) emit sigUploadAllFinished();
    emit sigUpdateBoardPos();
}

void ProgressBoard::onUploadCanceled(QString lessonId, QString type) {
    if (m_cancelPopup) return;
    QWidget* active = QApplication::activeWindow();
    auto* popup = new UploadPopup(380, 154, active ? active->parentWidget() : nullptr);
    popup->layoutTitle();
    popup->titleLabel()->setText(QStringLiteral("确定要取消上传吗？"));
    popup->leftButton()->setText(QStringLiteral("直接退出"));
    popup->rightButton()->setText(QStringLiteral("继续上传"));
    connect(popup, &UploadPopup::sigRightBtClicked, this, &ProgressBoard::closeCancelPopup);
    connect(popup, &UploadPopup::sigLeftBtClicked, this,
            [this, lessonId, type] { cancelLessonUpload(lessonId, type); });
    m_cancelPopup = popup;
    popup->show();
}

void ProgressBoard::closeCancelPopup() {
    // Later: the prompt may be the one whose button is being handled.
    if (m_cancelPopup) m_cancelPopup->deleteLater();
    m_cancelPopup = nullptr;
}

void ProgressBoard::cancelLessonUpload(const QString& lessonId, const QString& type) {
    int index = -1;
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows[i]->lessonId() == lessonId && m_rows[i]->type() == type) {
            index = i;
            break;
        }
    }
    if (index == 0)
        CUploaderManager::instance()->onUploadBoardCancelUpload();
    else if (index > 0)
        onUpdateBoard(index);
    if (index >= 0) closeCancelPopup();
    emit sigUpdateBoardPos();
    emit sigReportCancelUpload(lessonId, type);
}

// ---- Single-file dialog ------------------------------------------------------

ProgressDlg::ProgressDlg(int width, int height, QWidget* parent) : QWidget(parent) {
    QWidget* panel =
        UploadPopup::makeShadowFrame(this, width, height, Qt::FramelessWindowHint | Qt::Tool);
    styledLabel(panel, QRect(20, 20, 112, 28),
                QStringLiteral("QLabel{font-size:20px;font-weight:500;color:rgba(51,51,51,1);}"));
    styledLabel(panel, QRect(137, 26, 137, 20), QStringLiteral("QLabel{font-size:14px;}"));
    m_successLabel = styledLabel(panel, QRect(52, 18, 80, 28),
                                 QStringLiteral("QLabel{font-size:20px;color:rgba(3,200,1,1);}"),
                                 QStringLiteral("上传成功"));
    m_successLabel->hide();
    styledLabel(panel, QRect(20, 20, 500, 20), QStringLiteral("QLabel{font-size:14px;}"))->hide();
    m_progressBar = new QProgressBar(panel);
    m_progressBar->setGeometry(20, height - 122, 500, 52);
    m_progressBar->setTextVisible(false);
    m_progressBar->setStyleSheet(QLatin1String(kBarStyle));
    m_fileLabel = new QLabel(QStringLiteral("课件.MP4"), panel);
    m_fileLabel->setGeometry(70, height - 122, 500, 52);
    const QString dataPath = CKtVoCore::instance()->getDataPath();
    auto* success = new QPushButton(panel);
    success->setGeometry(20, 20, 24, 24);
    success->setIcon(QIcon(dataPath + QStringLiteral("/upload/success.png")));
    success->setIconSize(QSize(24, 24));
    success->hide();
    auto* progress = new QPushButton(panel);
    progress->setGeometry(20, height - 122, 50, 52);
    progress->setIcon(QIcon(dataPath + QStringLiteral("/upload/progress.png")));
    progress->setIconSize(QSize(25, 30));
    m_cancelButton = new QPushButton(QStringLiteral("取消上传"), panel);
    m_cancelButton->setGeometry(width - 120, height - 54, 100, 34);
    m_cancelButton->setCursor(Qt::PointingHandCursor);
    m_cancelButton->setFocusPolicy(Qt::NoFocus);
    m_cancelButton->setStyleSheet(QStringLiteral(
        "QPushButton{border:1px solid rgba(204,204,204,1);border-radius:4px;font-family:"
        "PingFangSC-Regular,PingFang SC;font-size:16px;font-weight:400;color:rgba(102,102,102,1);"
        "line-height:20px;}"));
    connect(m_cancelButton, &QPushButton::clicked, this, [this] {
        qDebug() << "===========ProgressDlg::onBtclicked===============";
        emit sigUploadCancel();
    });
}
