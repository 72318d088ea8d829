#include "cachedpictureeffect.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QWidget>

namespace {

struct SharedPicture {
    QPixmap picture;
    QPoint offset;
};

// Main thread only, as the widgets. A list shows a few looks; more than
// this many means they change all the time, and the oldest go.
constexpr int kSharedMax = 256;

QHash<QByteArray, SharedPicture>& sharedPictures() {
    static QHash<QByteArray, SharedPicture> pictures;
    // The pictures go with the application, not after it.
    static const bool cleared = [] {
        qAddPostRoutine([] { sharedPictures().clear(); });
        return true;
    }();
    Q_UNUSED(cleared);
    return pictures;
}

quint64 s_picturesMade = 0;

// The contexts met, by a number each: a look holds the number, not the
// kilobytes of style sheets and palettes it stands for, so that making,
// comparing and finding looks at every draw reads little. A number is
// never given twice, so a look made before a clear stays true.
constexpr int kContextsMax = 256;

quint64 contextNumber(const QByteArray& context) {
    static QHash<QByteArray, quint64> numbers;
    static quint64 last = 0;
    const auto found = numbers.constFind(context);
    if (found != numbers.constEnd()) return *found;
    if (numbers.size() >= kContextsMax) numbers.clear();
    numbers.insert(context, ++last);
    return last;
}

template <class T>
void put(QByteArray& key, const T& value) {
    key.append(reinterpret_cast<const char*>(&value), int(sizeof value));
}

void putText(QByteArray& key, const QString& text) {
    put(key, text.size());
    key.append(reinterpret_cast<const char*>(text.constData()), text.size() * int(sizeof(QChar)));
}

// A palette by what it holds (style sheets give each widget a palette of its
// own, so its identity tells two alike ones apart).
void putPalette(QByteArray& key, const QPalette& palette) {
    for (int group = 0; group < QPalette::NColorGroups; ++group)
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const QBrush& brush =
                palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
            put(key, char(brush.style()));
            put(key, brush.color().rgba64());
            if (brush.style() == Qt::TexturePattern) put(key, brush.texture().cacheKey());
            else if (brush.gradient()) put(key, brush.gradient());
        }
}

// What a widget shows of itself that changes without an event to it.
void putWidget(QByteArray& key, const QWidget* w) {
    put(key, w->metaObject());
    put(key, w->geometry());
    const char flags = char((w->isHidden() ? 1 : 0) | (w->isEnabled() ? 2 : 0) |
                            (w->testAttribute(Qt::WA_UnderMouse) ? 4 : 0));
    put(key, flags);
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        putText(key, label->text());
        put(key, label->pixmap(Qt::ReturnByValue).cacheKey());
        put(key, int(label->alignment()));
        put(key, label->hasScaledContents());
    }
}

// Every widget under `w`, depth first, in child order.
template <class F>
void forEachDescendant(const QWidget* w, F&& f) {
    for (const QObject* child : w->children()) {
        if (!child->isWidgetType()) continue;
        const auto* cw = static_cast<const QWidget*>(child);
        f(cw);
        forEachDescendant(cw, f);
    }
}

}  // namespace

CCachedPictureEffect::CCachedPictureEffect(QWidget* widget, bool shared)
    : QGraphicsEffect(widget), m_widget(widget), m_shared(shared) {
    watch(widget);
    forEachDescendant(widget, [this](const QWidget* w) { watch(const_cast<QWidget*>(w)); });
    widget->setGraphicsEffect(this);
}

quint64 CCachedPictureEffect::picturesMade() {
    return s_picturesMade;
}

void CCachedPictureEffect::watch(QObject* object) {
    if (object && object->isWidgetType()) object->installEventFilter(this);
}

bool CCachedPictureEffect::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        watch(child);
        if (child->isWidgetType())
            forEachDescendant(static_cast<QWidget*>(child), [this](const QWidget* w) { watch(const_cast<QWidget*>(w)); });
        m_context = 0;
        break;
    }
    // What the look reads once: the style sheets, palettes and fonts in force.
    case QEvent::ChildRemoved:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::ParentChange:
    case QEvent::LanguageChange:
    case QEvent::LocaleChange:
    case QEvent::LayoutDirectionChange:
        m_context = 0;
        break;
    default:
        break;
    }
    return QGraphicsEffect::eventFilter(watched, event);
}

void CCachedPictureEffect::addContext(QByteArray& key) const {
    putText(key, qApp->styleSheet());
    for (const QWidget* w = m_widget; w; w = w->parentWidget()) {
        putText(key, w->styleSheet());
        if (w->isWindow()) break;
    }
    putPalette(key, m_widget->palette());
    putText(key, m_widget->font().key());
    forEachDescendant(m_widget, [&key](const QWidget* w) {
        putText(key, w->styleSheet());
        putPalette(key, w->palette());
        putText(key, w->font().key());
    });
}

QByteArray CCachedPictureEffect::look() {
    if (!m_context) {
        QByteArray context;
        context.reserve(4096);
        addContext(context);
        m_context = contextNumber(context);
    }
    QByteArray key;
    key.reserve(512);
    put(key, m_context);
    put(key, m_widget->size());
    // A window moved to another screen may paint at another ratio.
    put(key, m_widget->devicePixelRatioF());
    put(key, char((m_widget->isEnabled() ? 2 : 0) | (m_widget->testAttribute(Qt::WA_UnderMouse) ? 4 : 0)));
    forEachDescendant(m_widget, [&key](const QWidget* w) { putWidget(key, w); });
    return key;
}

void CCachedPictureEffect::draw(QPainter* painter) {
    // Only where the widget is painted at whole pixels, as widgets are.
    const QTransform device = painter->deviceTransform();
    const bool plain = device.type() <= QTransform::TxTranslate && device.dx() == qRound(device.dx()) &&
                       device.dy() == qRound(device.dy());
    if (!plain || !m_widget) {
        drawSource(painter);
        return;
    }
    const QPoint origin(qRound(device.dx()), qRound(device.dy()));
    const QByteArray now = look();
    if (m_picture.isNull() || now != m_pictureLook) {
        auto& shared = sharedPictures();
        auto found = m_shared ? shared.constFind(now) : shared.constEnd();
        if (found != shared.constEnd()) {
            m_picture = found->picture;
            m_offset = found->offset;
        } else {
            QPoint offset;
            m_picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
            if (m_picture.isNull()) return;
            ++s_picturesMade;
            m_offset = offset - origin;
            if (m_shared) {
                if (shared.size() >= kSharedMax) shared.clear();
                shared.insert(now, SharedPicture{m_picture, m_offset});
            }
        }
        m_pictureLook = now;
    }
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(origin + m_offset, m_picture);
    painter->restore();
}
