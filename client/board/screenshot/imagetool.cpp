/*
 * Shows a downloaded chat picture in a frameless window over the classroom, where it can be
 * zoomed, turned by quarters, dragged and saved. A request's reply passes its checks, becomes the
 * kept full-size pixmap, and onRecover derives the base and current sizes from it before the
 * window appears. Zooms and turns compute a new label size in small static functions and then
 * render again from the kept pixmap, so quality doesn't fall with repeated steps. Closing only
 * emits a signal; the manager deletes the viewer afterwards.
 */
#include "imagetool.h"

#include "api/ktnetworkrequest.h"
#include "cscreenshotmanager.h"
#include "log/logexcerpt.h"
#include "net/logredaction.h"
#include "net/picturereader.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "voclientglobal.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QTransform>
#include <QUrl>

namespace {
constexpr int kToolsWidth = 330;
constexpr int kToolsHeight = 40;

// Starts out as Qt's file dialog and stays replaceable, because callers get a reference to the one
// stored function.
ImageTool::SaveDialog& saveDialog() {
    static ImageTool::SaveDialog dialog = [](QWidget* parent, const QString& caption,
                                             const QString& proposal, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, proposal, filter);
    };
    return dialog;
}

// Qt::Tool makes a widget a window of its own even with a parent. The tool bar is therefore shown,
// hidden and raised separately from the viewer.
const Qt::WindowFlags kToolWindowFlags = Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                                         Qt::WindowMinimizeButtonHint | Qt::Tool;
}  // namespace

ToolButtens::ToolButtens(QWidget* parent) : QWidget(parent, kToolWindowFlags) {
    setObjectName(QStringLiteral("toolItems"));
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    // 100 px above the classroom window's real bottom: one made shorter than
    // the design height to fit the screen would have the bar below its edge.
    QWidget* classroom = parent ? parent->parentWidget() : nullptr;
    // The bar's parent is the viewer and the viewer's parent is the classroom window, hence the
    // step to the grandparent. The design height serves when there is none.
    const int windowHeight = classroom ? classroom->height() : ui.windowHeight;
    setGeometry(ui.windowWidth / 2 - 140, windowHeight - 100, kToolsWidth, kToolsHeight);
    setStyleSheet(QStringLiteral("QWidget{border-radius:4px;background:rgba(57,58,66,1);}"));
    // The buttons are 16 wide and start 48 apart, so the last one ends at 279 + 16 = 295 of the
    // bar's 330. The row order is also the index order of button(), whose limit of 6 has to follow
    // the number of rows.
    const struct {
        int x;
        const char* picture;
        void (ToolButtens::*slot)();
    } rows[] = {
        {39, ":res/images/screenshot/min.png", &ToolButtens::onMinusBtclicked},
        {87, ":res/images/screenshot/plus.png", &ToolButtens::onPlusBtclicked},
        {135, ":res/images/screenshot/center.png", &ToolButtens::onCenterBtclicked},
        {183, ":res/images/screenshot/left.png", &ToolButtens::onLeftSpinBtclicked},
        {231, ":res/images/screenshot/right.png", &ToolButtens::onRightSpinBtclicked},
        {279, ":res/images/screenshot/downLoad.png", &ToolButtens::onDownloadBtclicked},
    };
    int i = 0;
    for (const auto& row : rows) {
        auto* button = new QPushButton(this);
        button->setGeometry(row.x, 11, 16, 16);
        button->setStyleSheet(
            QStringLiteral("QPushButton{border-image:url(%1);}")
                .arg(QLatin1String(row.picture)));
        // A click on the bar leaves the keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QPushButton::clicked, this, row.slot);
        m_buttons[i++] = button;
    }
}

QPushButton* ToolButtens::button(int index) const {
    return index >= 0 && index < 6 ? m_buttons[index] : nullptr;
}

ImageTool::ImageTool(QWidget* parent) : QWidget(parent, kToolWindowFlags) {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    setFixedSize(ui.windowWidth, ui.windowHeight);
    setWindowOpacity(1);
    setAttribute(Qt::WA_TranslucentBackground);
    // Over the classroom window's area, so the tool bar lies over it.
    if (parent) move(parent->mapToGlobal(QPoint(0, 0)));

    m_imageLabel = new QLabel(this);
    m_toolButtons = new ToolButtens(this);
    m_closeButton = new QPushButton(this);
    // Relies on the fixed size set above: a width of 1280 puts the button at x 1200, which leaves
    // 20 free at the right.
    m_closeButton->setGeometry(width() - 80, 20, 60, 60);
    m_closeButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-style:solid;background:transparent;"
        "border-image:url(:res/images/screenshot/close.png);}"));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    connect(m_closeButton, &QPushButton::clicked, this, &ImageTool::sigDeleteImageTool);

    connect(m_toolButtons, &ToolButtens::sigMinusBtclicked, this, &ImageTool::onToolMinus);
    connect(m_toolButtons, &ToolButtens::sigPlusBtclicked, this, &ImageTool::onToolPlus);
    connect(m_toolButtons, &ToolButtens::sigCenterBtclicked, this, &ImageTool::onRecover);
    connect(m_toolButtons, &ToolButtens::sigLeftSpinBtclicked, this, &ImageTool::onToolLeft);
    connect(m_toolButtons, &ToolButtens::sigRightSpinBtclicked, this, &ImageTool::onToolRight);
    connect(m_toolButtons, &ToolButtens::sigDownloadBtclicked, this, &ImageTool::onToolDownload);
    // Queued so that the deletion waits until the click or mouse handler that emitted the signal
    // has returned. A direct call would destroy the viewer in the middle of its own code.
    connect(this, &ImageTool::sigDeleteImageTool, CScreenShotManager::instance(),
            &CScreenShotManager::onDeleteImageTool, Qt::QueuedConnection);
    // Nothing is visible until a picture has been downloaded and decoded.
    hideWindow();
}

ImageTool::~ImageTool() {
    qInfo().noquote() << "====leave===ImageTool=======";
    // Deleting a child takes it off its parent's list, so the base class doesn't delete it again;
    // the close button is left to that cleanup.
    delete m_imageLabel;
    delete m_toolButtons;
}

// An empty function doesn't bring the file dialog back: onToolDownload then behaves as if the user
// had cancelled.
void ImageTool::setSaveDialog(SaveDialog dialog) {
    saveDialog() = dialog ? std::move(dialog) : SaveDialog();
}

void ImageTool::loadImage(const QString& url) {
    qInfo().noquote() << "==loadImage url=" << KtVoCore::redactAccessToken(url);
    const QUrl address(url);
    // A relative address has no scheme and a file address is not http, so both are refused below.
    const QString scheme = address.scheme().toLower();
    // A page-given address must never reach local files or other schemes.
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        qWarning().noquote() << "ImageTool::loadImage refused, not an http(s) address:"
                             << KtVoCore::redactAccessToken(url);
        showLoadFailure(QString());
        return;
    }
    CKtNetworkRequest* network = CKtNetworkRequest::instance();
    if (!network) {
        qWarning().noquote() << "ImageTool::loadImage: no service requests yet";
        showLoadFailure(QString());
        return;
    }
    // Returns before the picture is there. The slot's text matches by Qt's normalised signature,
    // without const and &.
    network->requestScreenshotImageWithUrl(
        url, this,
        SLOT(onDownloadScreenshotImageUrlFinished(KtVoCore::Request, KtVoCore::Response)));
}

// An empty message selects the general text, which callers use when the exact reason belongs in
// the log alone.
void ImageTool::showLoadFailure(const QString& message) {
    CToastMessage::showToast(message.isEmpty() ? QStringLiteral("failed to load image.") : message,
                             CToastMessage::FAILURE, CScreenShotManager::classroomWindow(), 3000);
}

void ImageTool::onDownloadScreenshotImageUrlFinished(const KtVoCore::Request& request,
                                                     const KtVoCore::Response& response) {
    const QString url = KtVoCore::redactAccessToken(request.url());
    // The tests run from cheap to costly: the reply code, the number of bytes, then decoding. Each
    // failure returns before the kept pixmap changes, so an earlier picture stays usable.
    if (response.code() != 0) {
        qWarning().noquote() << "ImageTool::onDownloadScreenshotImageUrlFinished" << url
                             << "error : " << KtVoCore::logExcerpt(response.message());
        showLoadFailure(response.message());
        return;
    }
    const QByteArray& raw = response.raw();
    if (raw.size() > kMaxDownloadBytes) {
        qWarning().noquote() << "ImageTool::onDownloadScreenshotImageUrlFinished" << url
                             << "error : the picture is over 32 MiB:" << raw.size();
        showLoadFailure(QString());
        return;
    }
    QString why;
    // The header's size is read first: a huge claimed picture is never decoded.
    const QImage image = KtVoCore::readPicture(raw, QSize(), &why);
    if (image.isNull()) {
        qWarning().noquote() << "ImageTool::onDownloadScreenshotImageUrlFinished" << url
                             << "error :" << why;
        showLoadFailure(QString());
        return;
    }
    // Kept at full size and never altered by zoom or turn; renderings and saved files come from
    // it.
    m_downloadedPixmap = QPixmap::fromImage(image);
    // Comes before showWindow so the label already has its pixmap, size and place when it appears.
    onRecover();
    showWindow();
}

QSize ImageTool::availableSize() {
    // value(0) gives null for an empty list where indexing would be invalid; the fixed size then
    // stands in.
    QScreen* screen = QGuiApplication::screens().value(0);
    return screen ? screen->availableSize() : QSize(1920, 1080);
}

// Shrinks but never enlarges. A 2000x1000 picture in a 1280x720 window becomes 1280x640, while
// 300x200 stays as it is.
QSize ImageTool::fittedSize(const QSize& picture, const QSize& window) {
    if (picture.width() > window.width() || picture.height() > window.height())
        return picture.scaled(window, Qt::KeepAspectRatio);
    return picture;
}

// Each step takes off a fifth of the base size, and the old size comes back once the result would
// be no larger than a step. From a base of 500x300 the sizes are 400x240, 300x180 and 200x120; the
// next, 100x60, equals the step and is refused.
QSize ImageTool::zoomedOut(const QSize& label, const QSize& base) {
    const QSize step(base.width() / 5, base.height() / 5);
    const QSize next = label - step;
    if (step.width() >= next.width() || step.height() >= next.height()) return label;
    return next;
}

// The limit is tested before the step is added, so the result can pass twice the available size
// once. With 1920 available and a base width of 1000, a width of 3800 still grows to 4000, and the
// next call leaves it there.
QSize ImageTool::zoomedIn(const QSize& label, const QSize& base, const QSize& available) {
    if (label.width() > 2 * available.width() || label.height() > 2 * available.height())
        return label;
    return label + QSize(base.width() / 5, base.height() / 5);
}

// Swaps the sides around the same centre. A 400x200 label at (100, 50) becomes 200x400 at (200,
// -50), with the centre at (300, 150) both times. The halves are rounded before they are
// subtracted, so a second turn restores the exact position even for odd sizes.
QRect ImageTool::turned(const QRect& label) {
    const int w = label.width();
    const int h = label.height();
    return QRect(label.x() + w / 2 - h / 2, label.y() + h / 2 - w / 2, h, w);
}

// Centres in the window, or on the available screen area if that place would start below zero or
// run past the area. For a 1400x600 label, a 1280x720 window and 1920x1040 available, x is -60, so
// both coordinates are taken anew: (260, 220).
QPoint ImageTool::centred(const QSize& label, const QSize& window, const QSize& available) {
    int x = window.width() / 2 - label.width() / 2;
    int y = window.height() / 2 - label.height() / 2;
    if (x < 0 || x > available.width() - label.width() || y < 0 ||
        y > available.height() - label.height()) {
        x = available.width() / 2 - label.width() / 2;
        y = available.height() / 2 - label.height() / 2;
    }
    return {x, y};
}

// Undoes zoom, turn and drag, and sets the state the other operations build on, so it has to run
// once for each new picture.
void ImageTool::onRecover() {
    const QSize shown = fittedSize(m_downloadedPixmap.size(), size());
    m_shownPixmap = shown == m_downloadedPixmap.size()
                        ? m_downloadedPixmap
                        : m_downloadedPixmap.scaled(shown, Qt::KeepAspectRatio,
                                                    Qt::SmoothTransformation);
    // The base stays fixed during zooming and sets the step; the current size has to be set before
    // onToolCenter, which reads it.
    m_baseWidth = m_curWidth = m_shownPixmap.width();
    m_baseHeight = m_curHeight = m_shownPixmap.height();
    m_imageLabel->setGeometry(50, 50, m_curWidth, m_curHeight);
    onToolCenter();
    // 100 stands for upright, since 100 % 4 is 0. One left turn gives 99 % 4 = 3, or 270 degrees,
    // and one right turn 101 % 4 = 1, or 90.
    m_rotation = 100;
    m_imageLabel->setPixmap(m_shownPixmap);
}

void ImageTool::onToolCenter() {
    m_imageLabel->move(centred(QSize(m_curWidth, m_curHeight), size(), availableSize()));
}

// Applies the turns counted so far to the full-size picture, so several turns never stack their
// resampling.
QPixmap ImageTool::turnedPicture() const {
    QTransform turn;
    turn.rotate(90.0 * (m_rotation % 4));
    return m_downloadedPixmap.transformed(turn, Qt::SmoothTransformation);
}

void ImageTool::applyZoom(const QSize& next) {
    // The zoom functions return the unchanged size at their limits, so this ends the call without
    // a new rendering or a move.
    if (next == m_imageLabel->size()) return;
    m_curWidth = next.width();
    m_curHeight = next.height();
    // Only the size matters here; onToolCenter replaces the position at the end, which also means
    // that a zoom undoes a drag.
    m_imageLabel->setGeometry(50, 50, m_curWidth, m_curHeight);
    m_shownPixmap = turnedPicture().scaled(next, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_imageLabel->setPixmap(m_shownPixmap);
    onToolCenter();
}

void ImageTool::onToolMinus() {
    // Works from the label's present size, while baseSize follows the turns, so the steps keep the
    // picture's proportions.
    applyZoom(zoomedOut(m_imageLabel->size(), baseSize()));
}

void ImageTool::onToolPlus() {
    applyZoom(zoomedIn(m_imageLabel->size(), baseSize(), availableSize()));
}

void ImageTool::onToolLeft() { turnBy(-1); }

void ImageTool::onToolRight() { turnBy(1); }

void ImageTool::turnBy(int quarterTurns) {
    m_rotation += quarterTurns;
    // The step has to turn with the picture: a base of 500x300 with steps of 100x60 becomes
    // 300x500 with steps of 60x100.
    std::swap(m_baseWidth, m_baseHeight);
    const QRect next = turned(m_imageLabel->geometry());
    m_curWidth = next.width();
    m_curHeight = next.height();
    // Turned in place and not centred again, so a dragged picture stays where the user put it.
    m_imageLabel->setGeometry(next);
    m_shownPixmap = turnedPicture().scaled(next.size(), Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
    m_imageLabel->setPixmap(m_shownPixmap);
}

void ImageTool::showWindow() {
    show();
    // The window comes first, the picture and the bar 10 ms later. With this as the context
    // object, the call is dropped if the viewer is deleted meanwhile.
    QTimer::singleShot(10, this, &ImageTool::onShowParts);
}

void ImageTool::onShowParts() {
    m_imageLabel->show();
    m_toolButtons->show();
    m_toolButtons->raise();
    // Where the picture is on the screen: a support log reader (and the
    // demo's driver) finds it there.
    qInfo().noquote() << QStringLiteral("picture viewer shows the picture at %1")
                             .arg(VoClientGlobal::globalPlaceText(m_imageLabel));
}

void ImageTool::hideWindow() {
    // Hidden explicitly, so the next show() doesn't bring the picture back by itself; onShowParts
    // does that.
    m_imageLabel->hide();
    m_toolButtons->hide();
    hide();
}

void ImageTool::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // An alpha of 100 out of 255 dims what lies behind by about 39 percent, which works because
    // the window has a translucent background.
    painter.fillRect(rect(), QColor(0, 0, 0, 100));
}

void ImageTool::mousePressEvent(QMouseEvent* event) {
    // A QLabel passes mouse presses on to its parent, so a press on the picture arrives here and
    // starts a drag; a press beside it closes the viewer.
    if (m_imageLabel->geometry().contains(event->pos())) {
        m_labelPressPos = m_imageLabel->pos();
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        return;
    }
    emit sigDeleteImageTool();
    // The viewer still exists here because the delete signal is queued.
    m_rotation = 100;
}

void ImageTool::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() == Qt::NoButton) return;
    // The distance from the press, not from the last event, so rounding can't add up. A press at
    // (300, 200) in the window and a pointer now at (340, 190) move the label by (40, -10) from
    // where it was at the press.
    const QPoint travel = event->globalPos() - frameGeometry().topLeft() - m_dragOffset;
    m_imageLabel->move(m_labelPressPos + travel);
}

void ImageTool::mouseReleaseEvent(QMouseEvent* event) {
    // The bar is a separate window that the clicked viewer may cover, so it is brought to the
    // front again.
    if (m_imageLabel->geometry().contains(event->pos())) m_toolButtons->raise();
}

void ImageTool::onToolDownload() {
    qInfo().noquote() << "==onToolDownload";
    CScreenShotManager* manager = CScreenShotManager::instance();
    const QString proposal =
        manager->screenshotDir() + QLatin1Char('/') +
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
    const SaveDialog& dialog = saveDialog();
    const QString file = dialog ? dialog(this, QStringLiteral("Save Image"), proposal,
                                         QStringLiteral("*.jpg;; *.png;; *.bmp"))
                                : QString();
    // Cancelling returns here, before the remembered folder is changed.
    if (file.isEmpty()) return;
    // Stored before the save, so the next proposal starts in this folder even if writing fails.
    manager->setScreenshotDir(QFileInfo(file).absolutePath());
    // The text after the last dot: photo.v2.png gives png. The local array keeps the bytes alive
    // while save uses the pointer.
    const QByteArray format = QFileInfo(file).suffix().toLatin1();
    // Writes the picture as downloaded, without the zoom and turns on the screen.
    if (!m_downloadedPixmap.save(file, format.isEmpty() ? nullptr : format.constData()))
        qWarning().noquote() << "==download screenshot image failed";
}
