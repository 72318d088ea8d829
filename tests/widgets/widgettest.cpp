/*
 * Supports the widget suites with event loop waits, synthetic events, pixel measurements and a
 * rerun of a test on an X display. The search for cut texts takes the longest path: clippedTexts()
 * works out the text and room of each widget, inkRect() draws the text to measure it, cutBy()
 * looks for an edge that cuts it and describe() words the finding. Image helpers work on plain
 * QImages, so they serve screenshots and painted widgets alike. Several helpers make test
 * expectations themselves, so their failures count against the running test.
 */
#include "widgettest.h"

#include "ktvotest.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QRegularExpression>
#include <QStringList>
#include <QDir>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QShowEvent>
#include <QHideEvent>

#include <iostream>

namespace WidgetTest {

int scaled(int msec) { return KtVoTest::scaledMs(msec); }

bool waitUntil(const std::function<bool()>& done, int timeoutMsec) {
    QDeadlineTimer deadline(scaled(timeoutMsec));
    while (!done()) {
        // Asks once more after the deadline, as the condition may have come true during the last
        // wait.
        if (deadline.hasExpired()) return done();
        // Objects passed to deleteLater() are destroyed here explicitly, so a condition that waits
        // for a deletion can come true even though no outer event loop is running.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(5);
    }
    return true;
}

void flushEvents() {
    // Delivering an event or deleting an object can post further events, so one pass is not
    // enough. The fixed number of passes also ends when a widget keeps posting, where looping
    // until the queue is empty might not.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Visibility is read right after each call, without running the event loop in between. Any
// top-level window that is already visible fails the check too, so the caller must start with none
// shown.
void expectEachShowsNoWindow(const std::vector<std::function<void()>>& calls) {
    for (size_t i = 0; i < calls.size(); ++i) {
        calls[i]();
        QStringList shown;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) shown << QString::fromLatin1(w->metaObject()->className());
        EXPECT_TRUE(shown.isEmpty()) << "call " << i << ": " << shown.join(' ').toStdString();
    }
}

// The caller owns the returned window, which has no parent to delete it.
QWidget* showWindow(const QRect& geometry, const QString& background) {
    auto* window = new QWidget;
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // The QWidget selector also matches child widgets, so they take the background too unless
    // their own style says otherwise.
    if (!background.isEmpty())
        window->setStyleSheet(QStringLiteral("QWidget{background-color:%1;}").arg(background));
    window->setGeometry(geometry);
    window->show();
    // An expectation does not leave the function, so the caller gets the window even when it was
    // not exposed in time.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window, scaled(5000)));
    return window;
}

QString screenshotDir() {
    const QString dir = KtVoTest::binaryDir() + QStringLiteral("/test-output/widgets");
    QDir().mkpath(dir);
    return dir;
}

QString keepScreenshot(const QImage& image, const QString& name) {
    const QString path = screenshotDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(path)) << path.toStdString();
    std::cout << "screenshot: " << path.toStdString() << std::endl;
    return path;
}

std::unique_ptr<QEvent> makeEvent(QEvent::Type type) {
    // Used as both local and global position, so the events do not tell where the receiver really
    // lies on the screen.
    const QPointF at(5, 5);
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
        // The last button argument is the state after the event: the left button is down after a
        // press and no longer down after a release.
        return std::make_unique<QMouseEvent>(type, at, at, Qt::LeftButton,
                                             type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                              : Qt::NoButton,
                                             Qt::NoModifier);
    case QEvent::MouseMove:
        return std::make_unique<QMouseEvent>(type, at, at, Qt::NoButton, Qt::NoButton,
                                             Qt::NoModifier);
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        return std::make_unique<QFocusEvent>(type);
    case QEvent::Enter:
        return std::make_unique<QEnterEvent>(at, at, at);
    case QEvent::Resize:
        return std::make_unique<QResizeEvent>(QSize(100, 60), QSize(90, 50));
    case QEvent::Move:
        return std::make_unique<QMoveEvent>(QPoint(1, 1), QPoint(0, 0));
    case QEvent::Paint:
        return std::make_unique<QPaintEvent>(QRect(0, 0, 1, 1));
    case QEvent::KeyPress:
        return std::make_unique<QKeyEvent>(type, Qt::Key_A, Qt::NoModifier);
    case QEvent::Show:
        return std::make_unique<QShowEvent>();
    case QEvent::Hide:
        return std::make_unique<QHideEvent>();
    // Only fit for types that carry no data. A handler casts the event to the class its type
    // implies, so a type with a class of its own needs a case above.
    default:
        return std::make_unique<QEvent>(type);
    }
}

namespace {

// Where the text's ink lies when drawn into `room` with `flags` at `font`,
// unclipped: drawn on a canvas with space all round, as the fallback fonts of
// its characters draw it.
QRect inkRect(const QFont& font, const QRect& room, int flags, const QString& text) {
    // Room for ink that runs over on any side. With a font height of 16 the margin is 56, so a
    // room of 100 x 20 gets a canvas of 212 x 132.
    const int margin = 3 * QFontMetrics(font).height() + 8;
    QImage canvas(room.size() + QSize(2 * margin, 2 * margin), QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // Without TextDontClip the painter could cut the text at the rectangle, and the overflow
        // being looked for would not appear.
        painter.drawText(QRect(QPoint(margin, margin), room.size()), flags | Qt::TextDontClip, text);
    }
    const QRect ink = inkBounds(canvas);
    if (ink.isEmpty()) return QRect();
    // Moves the ink from canvas to widget coordinates. With margin 56 and a room at (10, 5), ink
    // found at (60, 58) lies at (14, 7).
    return ink.translated(room.topLeft() - QPoint(margin, margin));
}

// Why the ink is cut, or empty: by the widget's room (labels and buttons clip
// their text to it) or by the edges of a parent below its window (where in
// its window a part lies is a matter of placement, not of fonts).
QString cutBy(QWidget* widget, const QRect& room, const QRect& ink) {
    // Both rectangles are in the widget's own coordinates here; only the walk up the parents below
    // converts them.
    if (!room.contains(ink)) return QStringLiteral("its room");
    QRect shown = ink;
    for (QWidget* w = widget; w->parentWidget() && !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        // Stops before the window itself, so text reaching past the window's edge is not reported.
        if (parent->isWindow()) break;
        // Content a scroll area scrolls is meant to be cut by its viewport.
        if (qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
            static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent)
            return QString();
        // Turns the rectangle into the parent's coordinates before comparing. Ink at x 90, 20
        // wide, in a label at x 50 covers 140 to 159, which a parent 150 wide cuts.
        shown.translate(w->pos());
        if (!parent->rect().contains(shown))
            return QStringLiteral("its parent %1#%2")
                .arg(QLatin1String(parent->metaObject()->className()), parent->objectName());
    }
    return QString();
}

QString describe(QWidget* widget, QString text, const QString& why, const QRect& ink,
                 const QRect& room) {
    // Goes from the end to the start because each replacement makes the text longer; the positions
    // still to be visited stay valid. The character 0xE6C5 becomes "U+E6C5".
    for (int i = text.size() - 1; i >= 0; --i)  // icon-font glyphs by their code
        if (text.at(i).unicode() >= 0xE000 && text.at(i).unicode() <= 0xF8FF)
            text.replace(i, 1, QStringLiteral("U+%1").arg(text.at(i).unicode(), 4, 16).toUpper());
    return QStringLiteral("%1#%2 \"%3\" is cut by %4: its ink %5x%6 at (%7,%8), its room %9x%10 at "
                          "(%11,%12)")
        .arg(QLatin1String(widget->metaObject()->className()), widget->objectName(), text, why)
        .arg(ink.width())
        .arg(ink.height())
        .arg(ink.x())
        .arg(ink.y())
        .arg(room.width())
        .arg(room.height())
        .arg(room.x())
        .arg(room.y());
}

}  // namespace

QStringList clippedTexts(QWidget* root) {
    QStringList cut;
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // isVisibleTo() also holds for children of a hidden root, so such a tree can still be
        // measured. Once the root is shown, a child must really be visible as well.
        if (!w->isVisibleTo(root) || (w != root && !w->isVisible() && root->isVisible())) continue;
        // Style sheet fonts are applied when a widget is polished, so this has to come before
        // font() and the geometry are read.
        w->ensurePolished();
        QString text;
        QRect room;
        int flags = 0;
        if (auto* label = qobject_cast<QLabel*>(w)) {
            text = label->text();
            // Labels that show a picture or a movie draw no text, and a class name containing
            // "Elided" marks labels that shorten their text themselves.
            if (text.isEmpty() || label->pixmap(Qt::ReturnByValue).width() > 0 || label->movie() ||
                QByteArray(w->metaObject()->className()).contains("Elided"))
                continue;
            // Rich text is skipped because the plain drawing in inkRect() would measure its tags
            // as if they were words.
            if (label->textFormat() == Qt::RichText ||
                (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
                continue;
            room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                  -label->margin(), -label->margin());
            flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            text = button->text();
            // Drops the shortcut marks but keeps a literal ampersand: in "Save && &Quit" the first
            // of the pair stays, giving "Save & Quit".
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            if (text.isEmpty()) continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            option.icon = button->icon();
            option.iconSize = button->iconSize();
            QStyle::SubElement element = QStyle::SE_PushButtonContents;
            flags = Qt::AlignCenter;
            if (qobject_cast<QCheckBox*>(button)) {
                element = QStyle::SE_CheckBoxContents;
                flags = Qt::AlignLeft | Qt::AlignVCenter;
            } else if (qobject_cast<QRadioButton*>(button)) {
                element = QStyle::SE_RadioButtonContents;
                flags = Qt::AlignLeft | Qt::AlignVCenter;
            } else if (!qobject_cast<QPushButton*>(button)) {
                // Other buttons, such as tool buttons, lay out their text differently, so none of
                // the three rectangles would fit them.
                continue;
            }
            // Asking the style takes borders and padding into account. An icon 16 px wide then
            // moves the left edge of a push button's room by 20.
            room = button->style()->subElementRect(element, &option, button);
            // A push button's icon sits beside the text, 4 px apart.
            if (element == QStyle::SE_PushButtonContents && !button->icon().isNull())
                room.adjust(button->iconSize().width() + 4, 0, 0, 0);
        } else {
            continue;
        }
        const QRect ink = inkRect(w->font(), room, flags, text);
        // Text made only of blanks leaves no ink, so there is nothing that could be cut.
        if (ink.isEmpty()) continue;
        const QString why = cutBy(w, room, ink);
        if (!why.isEmpty()) cut << describe(w, text, why, ink, room);
    }
    return cut;
}

QImage painted(QWidget* widget) {
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    // Passing DrawChildren alone leaves out the window background flag, so untouched pixels stay
    // transparent and inkBounds() can find what was painted.
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Even the faintest antialiased pixel counts. The box starts as a null rectangle, which uniting
// ignores, so an image without ink returns an empty one.
QRect inkBounds(const QImage& image) {
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) box |= QRect(x, y, 1, 1);
    return box;
}

std::unique_ptr<QWidget> window(const QRect& geometry) {
    auto w = std::make_unique<QWidget>();
    w->setGeometry(geometry);
    return w;
}

int pixelsNear(const QImage& image, const QRect& area, const QColor& colour, int tolerance) {
    int count = 0;
    // Limits the area to the image so that no pixel outside it is read; an area lying wholly
    // outside gives an empty rectangle and a count of 0.
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor c(image.pixel(x, y));
            // Each channel is compared by itself and alpha is ignored. With a tolerance of 24, a
            // red of 200 accepts 176 to 224.
            if (std::abs(c.red() - colour.red()) <= tolerance &&
                std::abs(c.green() - colour.green()) <= tolerance &&
                std::abs(c.blue() - colour.blue()) <= tolerance)
                ++count;
        }
    return count;
}

std::string colourAt(const QImage& image, const QPoint& p) {
    return QColor(image.pixel(p)).name(QColor::HexRgb).toUpper().toStdString();
}

QImage stacked(const QList<QImage>& images) {
    int width = 0, height = 0;
    for (const QImage& i : images) {
        width = std::max(width, i.width());
        // The gap is added after the last image too, so images 10 and 20 high make a sheet of 38,
        // with the second starting at 14.
        height += i.height() + 4;
    }
    QImage sheet(width, height, QImage::Format_RGB32);
    sheet.fill(QColor(0xE0, 0xE0, 0xE0));
    QPainter painter(&sheet);
    int y = 0;
    for (const QImage& i : images) {
        painter.drawImage(0, y, i);
        y += i.height() + 4;
    }
    return sheet;
}

QByteArray pngBytes(const QColor& colour, int w, int h) {
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

XRun runOnXDisplay(const QProcessEnvironment& extraEnv) {
    // Must come first: the child also has a display, and without this check it would start another
    // child instead of running the body.
    if (KtVoTest::childRole() == QLatin1String("xcb")) return XRun::Body;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) return XRun::NoDisplay;
    // Set only while a test is running, so this function has to be called from a test body. The
    // suite and test name select just that test in the child.
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') +
                           QString::fromUtf8(info->name());
    QProcessEnvironment env = extraEnv;
    // Inserted after copying the caller's environment, so the platform chosen here wins over one
    // given there.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // The widgets paint without GL; the system GL library keeps one-time
    // allocations that the leak checker would report.
    env.insert(QStringLiteral("QT_XCB_GL_INTEGRATION"), QStringLiteral("none"));
    const KtVoTest::ChildResult r =
        KtVoTest::runChild(filter, QStringLiteral("xcb"), env, scaled(120000));
    std::cout << r.out.toStdString();
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished);
    EXPECT_FALSE(r.crashed) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The exit code alone is not enough: a filter that matches no test, or a test that is skipped,
    // also ends with 0.
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << r.out.toStdString();
    // Returned even when a check above failed; that failure is already recorded, and the caller
    // only has to leave the test.
    return XRun::Done;
}

}  // namespace WidgetTest
