// The micro-lecture setting of a self-study room and its tiles.
#include "microlecturesetting.h"

#include "api/ktnetworkrequest.h"
#include "api/requestconventions.h"
#include "climitdclickpushbutton.h"
#include "cstudyroommanager.h"
#include "examwidgets.h"
#include "iclassroomwindow.h"
#include "iconbutton.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "net/picturereader.h"
#include "net/request.h"
#include "net/response.h"
#include "pixmaplabel.h"
#include "session/ktvocore.h"
#include "shellutils.h"
#include "toastlabel.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QCheckBox>
#include <QDebug>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkReply>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr const char* kListWhere = "CMicroLectureSetting::onGetMicroLectureList";
// A lesson holds a handful; a reply with thousands would only flood the grid.
constexpr int kMaxTiles = 200;
constexpr int kColumns = 3;

const char kLectureSettingStyle[] = R"(
QWidget#mainWidget { background: rgba(69, 69, 69, 1); border-radius: 8px; }
CIconButton#backButton { border: none; background: transparent; }
CIconButton#backButton QLabel { color: #FFFFFF; font-size: 16px; }
QWidget#headSeparator { background: rgba(255, 255, 255, 0.1); }
QLabel#tipLabel { color: rgba(255, 255, 255, 0.5); font-size: 12px; }
QScrollArea#microLectureContent { background: rgba(0, 0, 0, 0.2); border: none; border-radius: 4px; }
QWidget#microLectureView { background: transparent; }
QPushButton#confirmButton, QPushButton#back_button { color: #FFFFFF; font-size: 14px; border: none; border-radius: 20px; background: rgba(239, 76, 79, 1); }
QPushButton#confirmButton:hover, QPushButton#back_button:hover { background: rgba(239, 76, 79, 0.8); }
QPushButton#confirmButton:pressed, QPushButton#back_button:pressed { background: rgba(229, 47, 51, 1); }
QPushButton#confirmButton:disabled { background: rgba(239, 76, 79, 0.3); }
)";

const char kItemStyle[] = R"(
QLabel#flagLabel[flag="2"] { border-image: url(:/res/images/studyroom/content_invalid.png); }
QLabel#flagLabel[flag="1"] { border-image: url(:/res/images/studyroom/content_delete.png); }
QWidget#showLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgba(0, 0, 0, 0), stop:1 rgba(0, 0, 0, 0.4)); }
QLabel#iconLabel, QLabel#durationLabel { color: #FFFFFF; font-size: 12px; background: transparent; }
QLabel#titleLabel { color: rgba(255, 255, 255, 0.5); font-family: "Microsoft YaHei"; font-size: 13px; }
QLabel#titleLabel[checked="true"] { color: #FFFFFF; }
QCheckBox#selectCheckBox::indicator { width: 14px; height: 14px; }
QCheckBox#selectCheckBox::indicator:unchecked { image: url(:/res/images/grouproom/checkbox_uncheck.png); }
QCheckBox#selectCheckBox::indicator:checked { image: url(:/res/images/grouproom/checkbox_check.png); }
QCheckBox#selectCheckBox::indicator:disabled { image: url(:/res/images/grouproom/checkbox_disabled.png); }
)";

const char kEmptyTipStyle[] = R"(
CEmptyMicroLectureTip { background: rgba(255, 255, 255, 0.04); border-radius: 4px; }
CEmptyMicroLectureTip[isTrans="true"] { background: transparent; }
QLabel#no_info_tip_image { border-image: url(:/res/images/message/nodata.png); }
QLabel#no_info_tip_text { color: rgba(255, 255, 255, 0.5); font-size: 12px; }
)";

QWidget* lectureMainWindow() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

QPushButton* redButton(const char* name, const QString& text, QWidget* parent) {
    QPushButton* b = ExamWidgets::flatButton(QLatin1String(name), text, parent);
    b->setFixedSize(128, 40);
    CLimitDClickPushButton::install(b, 1000);
    return b;
}

}  // namespace

QVector<MicroLecture> parseMicroLectureList(const QJsonValue& data) {
    QVector<MicroLecture> out;
    if (!data.isArray()) return out;
    for (const QJsonValue& value : data.toArray()) {
        const QJsonObject o = value.toObject();
        if (o.isEmpty()) continue;
        MicroLecture m;
        m.videoId = o.value(QStringLiteral("joinCourseId")).toInt(0);
        m.videoName = o.value(QStringLiteral("joinCourseTitle")).toString();
        m.videoUrl = o.value(QStringLiteral("joinVideoUrl")).toString();
        m.videoDuration = o.value(QStringLiteral("joinVideoDuration")).toInt(0);
        m.videoImage = o.value(QStringLiteral("joinVideoImage")).toString();
        m.videoExist = o.value(QStringLiteral("joinDelete")).toBool(true);
        m.videoValid = o.value(QStringLiteral("joinStatus")).toBool(false);
        if (m.videoId > 0 && !m.videoUrl.isEmpty()) out.append(m);
    }
    return out;
}

// ---- CEmptyMicroLectureTip

CEmptyMicroLectureTip::CEmptyMicroLectureTip(QWidget* parent) : QWidget(parent) {
    setStyleSheet(QLatin1String(kEmptyTipStyle));
    auto* column = new QVBoxLayout(this);
    column->addStretch();
    QLabel* picture = ExamWidgets::label(QStringLiteral("no_info_tip_image"), QString(), this);
    picture->setFixedSize(106, 81);
    column->addWidget(picture, 0, Qt::AlignHCenter);
    m_text = ExamWidgets::label(QStringLiteral("no_info_tip_text"), QString(), this);
    m_text->setTextFormat(Qt::PlainText);
    column->addWidget(m_text, 0, Qt::AlignHCenter);
    column->addStretch();
}

void CEmptyMicroLectureTip::setText(const QString& text) {
    const QSignalBlocker block(m_text);
    m_text->setText(text);
}

QString CEmptyMicroLectureTip::text() const {
    return m_text->text();
}

void CEmptyMicroLectureTip::paintEvent(QPaintEvent*) {
    ExamWidgets::paintStyledBackground(this);
}

// ---- CMicroLectureItem

CMicroLectureItem::CMicroLectureItem(QWidget* parent) : QWidget(parent) {
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setFixedSize(165, 134);
    setStyleSheet(QLatin1String(kItemStyle));
    initUI();
}

CMicroLectureItem::~CMicroLectureItem() = default;

void CMicroLectureItem::initUI() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_cover = new CPixmapLabel(this);
    m_cover->setObjectName(QStringLiteral("coverPanel"));
    m_cover->setFixedSize(165, 93);
    m_cover->setScaledContents(true);
    m_cover->setPixmap(QPixmap(QStringLiteral(":/res/images/studyroom/default_cover.png")));
    column->addWidget(m_cover);

    auto* inside = new QVBoxLayout(m_cover);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->addStretch();
    m_flagLabel = ExamWidgets::label(QStringLiteral("flagLabel"), QString(), m_cover);
    m_flagLabel->setFixedSize(45, 45);
    m_flagLabel->setProperty("flag", 0);
    top->addWidget(m_flagLabel);
    inside->addLayout(top);
    inside->addStretch();
    auto* bar = new QWidget(m_cover);
    bar->setObjectName(QStringLiteral("showLabel"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setFixedSize(165, 30);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(5, 5, 5, 5);
    barRow->setSpacing(4);
    m_iconLabel = ExamWidgets::glyphLabel(QStringLiteral("iconLabel"), QChar(0xE71C), 10, bar);
    m_durationLabel = ExamWidgets::label(QStringLiteral("durationLabel"), QString(), bar);
    m_durationLabel->setWordWrap(false);
    barRow->addWidget(m_iconLabel);
    barRow->addWidget(m_durationLabel);
    barRow->addStretch();
    m_checkBox = new QCheckBox(bar);
    m_checkBox->setObjectName(QStringLiteral("selectCheckBox"));
    m_checkBox->setFixedSize(14, 14);
    m_checkBox->setFocusPolicy(Qt::NoFocus);
    m_checkBox->setCursor(Qt::PointingHandCursor);
    barRow->addWidget(m_checkBox);
    inside->addWidget(bar);

    m_titleLabel = ExamWidgets::label(QStringLiteral("titleLabel"), QString(), this);
    m_titleLabel->setFixedSize(160, 40);
    m_titleLabel->setWordWrap(true);
    // Names come from the service: shown as they are, never as markup.
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_titleLabel->setProperty("checked", false);
    column->addWidget(m_titleLabel);

    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool checked) {
        ExamWidgets::setSelector(m_titleLabel, "checked", checked);
        emit sigItemChecked(m_lecture, checked);
    });
}

void CMicroLectureItem::setMicroLecture(const MicroLecture& lecture) {
    m_lecture = lecture;
    refresh();
}

bool CMicroLectureItem::isChosen() const {
    for (const MicroLecture& m : CKtVoCore::instance()->m_studyRoomData)
        if (m.isUseful() && m.videoId == m_lecture.videoId) return true;
    return false;
}

void CMicroLectureItem::refresh() {
    if (m_lecture.videoImage.isEmpty())
        m_cover->setPixmap(QPixmap(QStringLiteral(":/res/images/studyroom/no_cover.png")));
    else
        loadCoverImage(m_lecture.videoImage);

    const int flag = m_lecture.isVideoInvalid() ? 2 : m_lecture.isVideoDelete() ? 1 : 0;
    ExamWidgets::setSelector(m_flagLabel, "flag", flag);

    const bool timed = m_lecture.videoDuration >= 1;
    m_iconLabel->setVisible(timed);
    m_durationLabel->setVisible(timed);
    m_durationLabel->setText(timed ? formatSeconds(m_lecture.videoDuration) : QString());

    const bool useful = m_lecture.isUseful();
    const bool chosen = useful && isChosen();
    m_checkBox->setCheckable(useful);
    if (useful) {
        const QSignalBlocker block(m_checkBox);
        m_checkBox->setChecked(chosen);
    }
    m_titleLabel->setText(elideText(m_titleLabel->font(), m_lecture.videoName, 320));
    ExamWidgets::setSelector(m_titleLabel, "checked", chosen);
}

void CMicroLectureItem::setChecked(bool checked) {
    if (!m_checkBox->isCheckable()) return;
    const QSignalBlocker block(m_checkBox);
    m_checkBox->setChecked(checked);
    ExamWidgets::setSelector(m_titleLabel, "checked", checked);
}

void CMicroLectureItem::loadCoverImage(const QString& url) {
    if (url.isEmpty()) return;
    const QUrl target(url, QUrl::StrictMode);
    // A cover address comes from the service: only web addresses are fetched.
    if (!target.isValid() || !KtVoCore::Api::isFetchAllowed(target, "CMicroLectureItem::loadCoverImage")) {
        qWarning().noquote() << "CMicroLectureItem: cover of lecture" << m_lecture.videoId
                             << "not fetched; the default cover stays";
        return;
    }
    // Through the service API's requests: bounded and timed.
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    QNetworkReply* reply = api ? api->requestNetworkGetFile(url) : nullptr;
    if (!reply) {
        qWarning() << "CMicroLectureItem: no service requests yet; the default cover stays";
        return;
    }
    KtVoCore::Api::whenFinished(reply, this, [this](QNetworkReply* r) { onLoadCoverImage(r); });
}

void CMicroLectureItem::onLoadCoverImage(QNetworkReply* pNetworkReply) {
    if (!pNetworkReply) return;
    if (pNetworkReply->error() == QNetworkReply::NoError) {
        QString why;
        const QImage picture =
            KtVoCore::readPicture(pNetworkReply->readAll(), m_cover->size(), &why);
        if (!picture.isNull()) {
            const QSignalBlocker block(m_cover);
            m_cover->setPixmap(QPixmap::fromImage(picture));
        } else {
            qWarning().noquote() << "CMicroLectureItem: the cover of lecture" << m_lecture.videoId
                                 << "is no picture:" << why;
        }
    } else {
        qWarning() << "CMicroLectureItem: the cover of lecture" << m_lecture.videoId
                   << "failed:" << pNetworkReply->errorString();
    }
}

void CMicroLectureItem::mousePressEvent(QMouseEvent* event) {
    // A box that cannot be checked reads unchecked: the press asks to check it.
    emit sigItemChecked(m_lecture, !m_checkBox->isChecked());
    QWidget::mousePressEvent(event);
}

void CMicroLectureItem::paintEvent(QPaintEvent*) {
    ExamWidgets::paintStyledBackground(this);
}

// ---- CMicroLectureSetting

CMicroLectureSetting::CMicroLectureSetting(QWidget* parent) : QWidget(parent) {
    static const int registered = qRegisterMetaType<MicroLecture>("MicroLecture");
    Q_UNUSED(registered)
    setFixedSize(588, 428);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QLatin1String(kLectureSettingStyle));
    initUI();
}

CMicroLectureSetting::~CMicroLectureSetting() = default;

void CMicroLectureSetting::initUI() {
    QWidget* main = ExamWidgets::shadowedMain(this, 4, 8, QColor(0, 0, 0, 50));
    main->setObjectName(QStringLiteral("mainWidget"));
    main->setFixedSize(580, 420);
    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(0);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(15, 12, 20, 13);
    m_headBackButton = new CIconButton(main, 1);
    m_headBackButton->setObjectName(QStringLiteral("backButton"));
    VoClientGlobal::loadIconFont();
    m_headBackButton->iconLabel()->setFont(VoClientGlobal::iconFont(15));
    m_headBackButton->setIconAndText(QChar(0xE650), tr("Fine micro-class learning"));
    m_headBackButton->setCursor(Qt::PointingHandCursor);
    m_headBackButton->setFlat(true);
    m_headBackButton->setFocusPolicy(Qt::NoFocus);
    head->addWidget(m_headBackButton);
    head->addStretch();
    column->addLayout(head);
    column->addWidget(ExamWidgets::line(QStringLiteral("headSeparator"), main));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 10, 20, 20);
    body->setSpacing(10);
    QLabel* tip = ExamWidgets::label(QStringLiteral("tipLabel"),
                                     tr("Multiple course content can be selected for students to study"), main);
    tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    tip->setWordWrap(false);
    body->addWidget(tip);

    m_stack = new QStackedLayout;
    m_emptyTip = new CEmptyMicroLectureTip(main);
    m_emptyTip->setObjectName(QStringLiteral("empty_micro_lecture_tip"));
    m_emptyTip->setText(tr("please add them to the \"MicroLesson Library\" outside the class"));
    m_emptyTip->setProperty("isTrans", false);
    m_stack->addWidget(m_emptyTip);
    m_scrollArea = new QScrollArea(main);
    m_scrollArea->setObjectName(QStringLiteral("microLectureContent"));
    m_scrollArea->setFixedSize(540, 250);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->setWidgetResizable(true);
    ExamWidgets::thinScrollBar(m_scrollArea->verticalScrollBar());
    auto* view = new QWidget(m_scrollArea);
    view->setObjectName(QStringLiteral("microLectureView"));
    auto* viewColumn = new QVBoxLayout(view);
    viewColumn->setContentsMargins(0, 0, 0, 0);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(10, 10, 10, 10);
    m_grid->setHorizontalSpacing(12);
    m_grid->setVerticalSpacing(12);
    m_grid->setColumnStretch(3, 1);
    viewColumn->addLayout(m_grid);
    viewColumn->addStretch();
    m_scrollArea->setWidget(view);
    m_stack->addWidget(m_scrollArea);
    m_stack->setCurrentWidget(m_scrollArea);
    body->addLayout(m_stack);
    column->addLayout(body);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_confirmButton = redButton("confirmButton", tr("Confirm"), main);
    m_backButton = redButton("back_button", tr("Back"), main);
    m_backButton->hide();
    buttons->addWidget(m_confirmButton);
    buttons->addWidget(m_backButton);
    buttons->addStretch();
    column->addLayout(buttons);
    m_confirmButton->setEnabled(!CKtVoCore::instance()->m_studyRoomData.isEmpty());

    connect(m_confirmButton, &QPushButton::clicked, this, [this] { leave(true, false); });
    connect(m_headBackButton, &QPushButton::clicked, this, [this] { leave(false, true); });
    connect(m_backButton, &QPushButton::clicked, this, [this] { leave(false, false); });
}

void CMicroLectureSetting::leave(bool keepChoice, bool dropChoice) {
    IClassroomWindow* window = IClassroomWindow::live();
    if (!window) return;
    if (keepChoice && !m_chosen.isEmpty()) {
        CKtVoCore::instance()->m_studyRoomData.swap(m_chosen);
        CStudyRoomManager::instance()->m_checkInfo.needMicroLesson = true;
    }
    if (dropChoice) m_chosen.clear();
    // The task setting is made anew and shows the choice; this window goes.
    window->showStudyTaskSetting(true);
    window->showMicroLectureSetting(false);
}

void CMicroLectureSetting::requestMicroLectureList() {
    CKtNetworkRequest* api = CKtNetworkRequest::instance();
    if (!api) {
        qWarning() << "CMicroLectureSetting: no service API for the micro-lecture list";
        return;
    }
    api->getMicroLectureList(this, SLOT(onGetMicroLectureList(const KtVoCore::Request&, const KtVoCore::Response&)));
}

void CMicroLectureSetting::onGetMicroLectureList(const KtVoCore::Request& request,
                                                 const KtVoCore::Response& response) {
    const QString url = KtVoCore::redactAccessToken(request.url());
    qDebug().noquote() << kListWhere << url << KtVoCore::redactAccessToken(KtVoCore::logExcerpt(response.raw()));
    QWidget* main = lectureMainWindow();
    if (response.code() != KtVoCore::Response::Success) {
        CToastMessage::showToast(tr("Failed to get microlecture list [%1]").arg(response.message()),
                                 CToastMessage::FAILURE, main, 3000);
        return;
    }
    if (response.status() == 404) {
        CToastMessage::showToast(tr("Failed to get microlecture list [%1]").arg(404), CToastMessage::FAILURE,
                                 main, 3000);
        return;
    }
    if (!response.data().isArray())
        qWarning().noquote() << kListWhere << url << ": the data is no list; no lectures shown";
    showMicroLectures(parseMicroLectureList(response.data()));
}

void CMicroLectureSetting::clearItems() {
    for (const QPointer<CMicroLectureItem>& item : qAsConst(m_items)) {
        if (!item) continue;
        m_grid->removeWidget(item);
        item->disconnect(this);
        item->deleteLater();
    }
    m_items.clear();
}

QList<CMicroLectureItem*> CMicroLectureSetting::items() const {
    QList<CMicroLectureItem*> out;
    for (const QPointer<CMicroLectureItem>& item : m_items)
        if (item) out.append(item.data());
    return out;
}

void CMicroLectureSetting::showMicroLectures(const QVector<MicroLecture>& lectures) {
    clearItems();
    if (lectures.isEmpty()) {
        m_stack->setCurrentWidget(m_emptyTip);
        m_confirmButton->hide();
        m_backButton->show();
        return;
    }
    m_stack->setCurrentWidget(m_scrollArea);
    m_confirmButton->show();
    m_backButton->hide();
    QWidget* view = m_scrollArea->widget();
    int shown = 0;
    for (const MicroLecture& lecture : lectures) {
        if (!lecture.isValid()) continue;
        if (shown == kMaxTiles) {
            qWarning().noquote() << kListWhere << ": " << lectures.size() << "lectures; only the first"
                                 << kMaxTiles << "are shown";
            break;
        }
        auto* item = new CMicroLectureItem(view);
        item->setObjectName(QStringLiteral("microLectureItem"));
        item->setMicroLecture(lecture);
        connect(item, &CMicroLectureItem::sigItemChecked, this, &CMicroLectureSetting::onItemChecked,
                Qt::QueuedConnection);
        m_grid->addWidget(item, shown / kColumns, shown % kColumns);
        m_items.append(item);
        ++shown;
    }
    m_chosen = CKtVoCore::instance()->m_studyRoomData;
}

void CMicroLectureSetting::refuse(CMicroLectureItem* item, const QString& text, int top) {
    QRect area = geometry();
    area.setTop(top);
    CToastLabel::showToastAboveRect(text, this, area, 2000);
    if (item) item->setChecked(false);
}

void CMicroLectureSetting::onItemChecked(MicroLecture microLecture, bool checked) {
    // The tile that asked, if it is still one of ours.
    CMicroLectureItem* item = nullptr;
    for (const QPointer<CMicroLectureItem>& candidate : qAsConst(m_items))
        if (candidate && candidate.data() == sender()) item = candidate.data();
    if (!item) return;
    if (checked) {
        if (microLecture.isVideoInvalid()) {
            refuse(item, tr("Current Video cannot be select for it is invalid"), 90);
        } else if (microLecture.isVideoDelete()) {
            refuse(item, tr("Current Video cannot be select for it has been deleted"), 90);
        } else if (m_chosen.size() > kMaxChosen - 1) {
            refuse(item, tr("At most %1 content can be selected").arg(kMaxChosen), 50);
        } else if (microLecture.isUseful()) {
            m_chosen.append(microLecture);
            item->setChecked(true);
        }
    } else {
        for (int i = 0; i < m_chosen.size(); ++i) {
            if (m_chosen.at(i).videoId == microLecture.videoId) {
                m_chosen.removeAt(i);
                break;
            }
        }
        item->setChecked(false);
    }
    m_confirmButton->setEnabled(!m_chosen.isEmpty());
}
