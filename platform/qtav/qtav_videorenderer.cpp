/*
 * Turns decoded frames into a picture in a widget, drawn by a painter or by OpenGL. A frame enters
 * through receive(), which notes its size and hands it to the subclass's frameReceived(); the
 * widget renderers store it there under their mutex, on the decoding thread, and queue an update()
 * to the widget's thread. The paint takes the same mutex, picks the visible part with sourceRect()
 * and places it with fitted(). The OpenGL path also compiles in the user's shader hooks and can
 * draw through a frame buffer first.
 */
#include "qtav_videorenderer.h"

#include <QByteArray>
#include <QImage>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPainter>
#include <QWidget>

#include <memory>

#include "mediacore.h"
#include "qtav_avplayer.h"
#include "qtav_shaders.h"
#include "qtav_testcontrol.h"

Q_LOGGING_CATEGORY(lcQtAVRenderer, "ktvo.qtav.renderer")

namespace QtAV {

// ---- Base ---------------------------------------------------------------------------

VideoRenderer::~VideoRenderer() {
    // By now the subclass part is already destroyed, so subclasses detach in their own
    // destructors; after that this call finds m_player null and does nothing.
    detach();
}

void VideoRenderer::detach() {
    if (m_player) m_player->rendererGone(this);
    m_player = nullptr;
}

// The region is in frame pixels. The widget renderers answer changed() with a direct update() and
// read the region while painting without a lock, so call this on the widget's thread.
void VideoRenderer::setRegionOfInterest(const QRectF& roi) {
    m_roi = roi;
    changed();
}

namespace {
// One switch for every renderer in the process; it decides whether takePicture() stores a value.
std::atomic<bool> g_pictureAccepted{false};
}  // namespace

void VideoRenderer::forcePreferredPixelFormat(bool force) {
    m_journal << QString("forcePreferredPixelFormat(%1)").arg(force ? "true" : "false");
    m_forcePreferred = force;
}

void VideoRenderer::setPreferredPixelFormat(int format) {
    m_journal << QString("setPreferredPixelFormat(%1)").arg(format);
    m_requestedFormat = format;
}

// The call is journalled before the answer is known, so refused calls show up too:
// setBrightness(0.5) adds "setBrightness(0.5)" either way. A refusal returns false and leaves the
// stored value as it was.
bool VideoRenderer::takePicture(const char* call, qreal value, qreal* slot) {
    m_journal << QString("%1(%2)").arg(QLatin1String(call)).arg(value);
    if (!g_pictureAccepted.load()) return false;
    *slot = value;
    return true;
}

bool VideoRenderer::setBrightness(qreal value) {
    return takePicture("setBrightness", value, &m_brightness);
}
bool VideoRenderer::setContrast(qreal value) {
    return takePicture("setContrast", value, &m_contrast);
}
bool VideoRenderer::setHue(qreal value) {
    return takePicture("setHue", value, &m_hue);
}
bool VideoRenderer::setSaturation(qreal value) {
    return takePicture("setSaturation", value, &m_saturation);
}

void VideoRenderer::setOutAspectRatioMode(OutAspectRatioMode mode) {
    m_journal << QString("setOutAspectRatioMode(%1)").arg(int(mode));
    m_aspectMode = mode;
}

void VideoRenderer::setOrientation(int degrees) {
    m_journal << QString("setOrientation(%1)").arg(degrees);
    m_orientation = degrees;
}

// Clips the region of interest to the frame: region (600, 400) of 100 x 100 in a 640 x 480 frame
// gives 40 x 80 at the same corner. An empty region, or one wholly outside the frame, falls back
// to the whole frame, so a paint still has something to show.
QRectF VideoRenderer::sourceRect(int w, int h) const {
    const QRectF whole(0, 0, w, h);
    if (m_roi.isEmpty()) return whole;
    const QRectF part = m_roi.intersected(whole);
    return part.isEmpty() ? whole : part;
}

// The filter is held by a QPointer and stays the caller's: deleting it elsewhere simply drops it
// from filters(). Null and a filter already installed are refused.
bool VideoRenderer::installFilter(GLSLFilter* filter) {
    if (!filter || filters().contains(filter)) return false;
    m_filters.append(filter);
    changed();
    return true;
}

bool VideoRenderer::uninstallFilter(GLSLFilter* filter) {
    for (int i = 0; i < m_filters.size(); ++i) {
        if (m_filters.at(i) == filter) {
            m_filters.removeAt(i);
            changed();
            return true;
        }
    }
    return false;
}

// Skips entries whose filter has been deleted, so callers may dereference what they get.
QList<GLSLFilter*> VideoRenderer::filters() const {
    QList<GLSLFilter*> out;
    for (const QPointer<GLSLFilter>& f : m_filters)
        if (f) out.append(f.data());
    return out;
}

// The size and the count are updated before the subclass sees the frame, so a frame that later
// fails to convert is still counted.
void VideoRenderer::receive(const KtMedia::VideoFrame& frame) {
    m_frameW = frame.width;
    m_frameH = frame.height;
    ++m_received;
    frameReceived(frame);
}

namespace {

// The largest rectangle of the picture's aspect inside `area`, centred.
QRect fitted(const QSize& picture, const QRect& area) {
    // For example, a 1920 x 1080 picture in an 800 x 600 area scales to 800 x 450 and starts at y
    // = 75, leaving equal bars above and below. An empty picture has no aspect to keep and takes
    // the whole area.
    if (picture.isEmpty()) return area;
    const QSize size = picture.scaled(area.size(), Qt::KeepAspectRatio);
    return QRect(area.x() + (area.width() - size.width()) / 2,
                 area.y() + (area.height() - size.height()) / 2, size.width(), size.height());
}

// ---- Raster -------------------------------------------------------------------------

class WidgetRenderer : public QWidget, public VideoRenderer {
public:
    WidgetRenderer() {
        // Qt no longer clears the background before a paint, so paintEvent() has to fill the whole
        // widget itself, bars included.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMinimumSize(16, 16);
    }
    // Detaches while the mutex, the image and the converter still exist, since frameReceived()
    // uses all three.
    ~WidgetRenderer() override { detach(); }

    VideoRendererId id() const override { return VideoRendererId_Widget; }
    QWidget* widget() override { return this; }
    PixelFormat preferredPixelFormat() const override { return PixelFormat::RGB32; }

protected:
    // Converted here, on the decoding thread, so a paint only draws.
    void frameReceived(const KtMedia::VideoFrame& frame) override {
        {
            QMutexLocker lock(&m_mutex);
            // The buffer is reused from frame to frame and allocated again only when the size
            // changes.
            if (m_image.width() != frame.width || m_image.height() != frame.height)
                m_image = QImage(frame.width, frame.height, QImage::Format_RGBA8888);
            // A null image means the allocation failed or the frame has no area; it is tested
            // first because bits() would have nothing to point to. Either failure ends here
            // without asking for a repaint.
            if (m_image.isNull() ||
                !m_converter.convert(frame, m_image.bits(), m_image.bytesPerLine())) {
                qCWarning(lcQtAVRenderer)
                    << "frame of" << frame.width << "x" << frame.height << "not converted";
                return;
            }
        }
        // QWidget::update() belongs to the widget's thread and this runs on the decoding thread,
        // hence the queued call. It comes after the lock is released, and Qt drops it if the
        // widget is destroyed first.
        QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
    }
    void changed() override { update(); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        // Held until the drawing is done, so that the decoding thread cannot overwrite the image
        // halfway through.
        QMutexLocker lock(&m_mutex);
        if (m_image.isNull()) return;
        const QRectF source = sourceRect(m_image.width(), m_image.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(fitted(source.size().toSize(), rect()), m_image, source);
    }

private:
    QMutex m_mutex;
    QImage m_image;
    KtMedia::RgbaConverter m_converter;
};

// ---- OpenGL -------------------------------------------------------------------------

const char* const kVertexShader =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texcoord;\n"
    "varying vec2 v_texcoord;\n"
    "void main() {\n"
    "    gl_Position = a_position;\n"
    "    v_texcoord = a_texcoord;\n"
    "}\n";

// Used when the user gives no sample hook. It ignores p because each plane already comes with its
// own sampler.
const char* const kDefaultSample =
    "vec4 sample2d(sampler2D tex, vec2 pos, int p) {\n"
    "    return texture(tex, pos);\n"
    "}\n";

// The second pass of the frame buffer path: the picture is already RGB there and the hooks have
// run, so it only copies.
const char* const kCopyShader =
    "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
    "uniform sampler2D u_tex;\n"
    "varying vec2 v_texcoord;\n"
    "void main() { gl_FragColor = texture2D(u_tex, v_texcoord); }\n";

// The YUV to RGB fragment shader (BT.601, limited range) with the user's hooks.
// Old GLSL has no texture(): it is mapped to texture2D so samples written
// against newer GLSL compile.
QByteArray fragmentShader(const VideoShader* user) {
    QByteArray s =
        "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
        "#if !defined(GL_ES) && __VERSION__ < 130\n#define texture texture2D\n#endif\n"
        "#if defined(GL_ES) && __VERSION__ < 300\n#define texture texture2D\n#endif\n"
        "uniform sampler2D u_tex0;\n"
        "uniform sampler2D u_tex1;\n"
        "uniform sampler2D u_tex2;\n"
        "varying vec2 v_texcoord;\n";
    // Without a user shader all three hooks are empty, which yields the plain shader that
    // buildProgram() falls back on.
    const QString header = user ? user->userFragmentShaderHeader() : QString();
    const QString sample = user ? user->userSample() : QString();
    const QString post = user ? user->userPostProcess() : QString();
    // The header follows the uniforms and precedes the sample function, so it can use the former
    // and declare things for the latter. The added newline keeps a hook ending in a // comment or
    // a directive from swallowing the next line.
    s += header.toUtf8() + "\n";
    // A sample of nothing but blanks counts as none. Any other text must define sample2d() itself,
    // since main() calls it for each plane.
    s += sample.trimmed().isEmpty() ? QByteArray(kDefaultSample) : sample.toUtf8() + "\n";
    // Chroma is centred on zero by the 0.5, so neutral chroma leaves pure grey. Luma 0.0625
    // becomes 0, black, while luma 1.0 becomes about 1.09 and is clamped to 1.
    s += "void main() {\n"
         "    float y = sample2d(u_tex0, v_texcoord, 0).r;\n"
         "    float u = sample2d(u_tex1, v_texcoord, 1).r - 0.5;\n"
         "    float v = sample2d(u_tex2, v_texcoord, 2).r - 0.5;\n"
         "    y = 1.1643 * (y - 0.0625);\n"
         "    gl_FragColor = vec4(clamp(vec3(y + 1.5958 * v, y - 0.39173 * u - 0.8129 * v,\n"
         "                                   y + 2.017 * u), 0.0, 1.0), 1.0);\n";
    // Spliced in before main() closes, so the lines can read and change gl_FragColor as well as y,
    // u and v.
    s += post.toUtf8() + "\n}\n";
    return s;
}

class OpenGLWidgetRenderer : public QOpenGLWidget,
                             public VideoRenderer,
                             public OpenGLVideo,
                             protected QOpenGLFunctions {
public:
    OpenGLWidgetRenderer() { setMinimumSize(16, 16); }
    ~OpenGLWidgetRenderer() override {
        // Detaching comes first so that the planes and the mutex outlive the use the engine makes
        // of them. The GL objects are then released by hand while the context is current; left to
        // the members' own destruction, they would go after doneCurrent().
        detach();
        makeCurrent();
        m_program.reset();
        m_copy.reset();
        m_fbo.reset();
        // The names stay zero until initializeGL() has run, so a widget that was never shown skips
        // a GL call whose functions were not resolved.
        if (m_textures[0]) glDeleteTextures(3, m_textures);
        doneCurrent();
    }

    VideoRendererId id() const override { return VideoRendererId_OpenGLWidget; }
    QWidget* widget() override { return this; }
    OpenGLVideo* opengl() override { return this; }
    PixelFormat preferredPixelFormat() const override { return PixelFormat::YUV420P; }
    bool isAvailable() const override {
        // Probes by creating a throwaway context, once per process; later calls return the first
        // answer.
        static const bool available = [] {
            QOpenGLContext context;
            return context.create();
        }();
        return available;
    }

    // The shader is not owned. One that is also a QObject is tracked and may be deleted at any
    // time; a plain VideoShader must stay alive until it is replaced. Null removes the hooks.
    void setUserShader(VideoShader* shader) override {
        m_user = shader;
        m_userObject = dynamic_cast<QObject*>(shader);
        m_userIsObject = m_userObject != nullptr;
        // Forces a rebuild even if the new shader has the same address and revision as the last
        // one built.
        m_builtRevision = -1;
        update();
    }
    VideoShader* userShader() const override {
        // A shader object deleted meanwhile is no longer used.
        if (m_userIsObject && !m_userObject) return nullptr;
        return m_user;
    }

protected:
    void frameReceived(const KtMedia::VideoFrame& frame) override {
        {
            QMutexLocker lock(&m_mutex);
            m_w = frame.width;
            m_h = frame.height;
            for (int p = 0; p < 3; ++p) {
                // Chroma planes are half size, rounded up so that an odd last column or row keeps
                // its sample: a 5 x 3 frame has 3 x 2 chroma.
                const int pw = p == 0 ? frame.width : (frame.width + 1) / 2;
                const int ph = p == 0 ? frame.height : (frame.height + 1) / 2;
                m_planes[p].resize(pw * ph);
                // Copied row by row because the frame's stride may exceed the plane's width; the
                // stored planes are tightly packed, as upload() expects.
                for (int row = 0; row < ph; ++row)
                    memcpy(m_planes[p].data() + row * pw, frame.data[p] + row * frame.stride[p],
                           size_t(pw));
            }
            m_dirty = true;
        }
        QMetaObject::invokeMethod(this, "update", Qt::QueuedConnection);
    }
    void changed() override { update(); }

    void initializeGL() override {
        initializeOpenGLFunctions();
        glGenTextures(3, m_textures);
        for (GLuint t : m_textures) {
            glBindTexture(GL_TEXTURE_2D, t);
            // The default minifying filter wants mipmaps, which are never uploaded, and without
            // them the texture would be incomplete. Clamping keeps the opposite edge from bleeding
            // in at the borders.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }

    void paintGL() override {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        int w = 0, h = 0;
        {
            // Size and upload are taken under one lock, so w and h match the textures even if
            // another frame arrives during the drawing, which then runs unlocked. A repaint
            // without a new frame reuses the textures.
            QMutexLocker lock(&m_mutex);
            w = m_w;
            h = m_h;
            if (m_dirty) upload();
            m_dirty = false;
        }
        // Until a first frame has been uploaded the widget just stays black.
        if (w <= 0 || h <= 0 || !m_uploaded) return;
        if (!buildProgram()) return;
        const QRectF source = sourceRect(w, h);
        // The region as fractions of the texture: 320 pixels starting at 160 in a 640 wide frame
        // give 0.25 to 0.75.
        const GLfloat s0 = GLfloat(source.left() / w), s1 = GLfloat(source.right() / w);
        const GLfloat t0 = GLfloat(source.top() / h), t1 = GLfloat(source.bottom() / h);
        // The quad's bottom row shows the frame's last row.
        const GLfloat texcoords[] = {s0, t1, s1, t1, s0, t0, s1, t0};
        // Viewports count device pixels, widget sizes do not: a 400 x 300 widget at ratio 2 is
        // drawn as 800 x 600.
        const qreal ratio = devicePixelRatioF();
        const QRect target = fitted(source.size().toSize(),
                                    QRect(0, 0, int(width() * ratio), int(height() * ratio)));

        // Only the first living filter decides; with it disabled the picture is drawn straight to
        // the widget.
        const bool viaFbo = !filters().isEmpty() && filters().first()->isEnabled();
        if (viaFbo) {
            const QSize size = source.size().toSize();
            // Sized to the visible part of the frame rather than to the widget, and kept until
            // that size changes; scaling is left to the second pass.
            if (!m_fbo || m_fbo->size() != size) m_fbo.reset(new QOpenGLFramebufferObject(size));
            m_fbo->bind();
            glViewport(0, 0, size.width(), size.height());
            glClear(GL_COLOR_BUFFER_BIT);
        } else {
            glViewport(target.x(), target.y(), target.width(), target.height());
        }
        m_program->bind();
        for (int p = 0; p < 3; ++p) {
            glActiveTexture(GLenum(GL_TEXTURE0 + p));
            glBindTexture(GL_TEXTURE_2D, m_textures[p]);
            m_program->setUniformValue(QByteArray("u_tex" + QByteArray::number(p)).constData(), p);
        }
        drawQuad(m_program.get(), texcoords);
        m_program->release();
        // Back to unit 0, where the copy pass and the next upload() bind their textures.
        glActiveTexture(GL_TEXTURE0);
        if (!viaFbo) return;
        m_fbo->release();
        QOpenGLFramebufferObject::bindDefault();
        // QOpenGLWidget draws into a frame buffer of its own, so the second pass must target that
        // one and not frame buffer 0.
        glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
        glViewport(target.x(), target.y(), target.width(), target.height());
        if (!m_copy) {
            m_copy = std::make_unique<QOpenGLShaderProgram>();
            m_copy->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
            m_copy->addShaderFromSourceCode(QOpenGLShader::Fragment, kCopyShader);
            m_copy->bindAttributeLocation("a_position", 0);
            m_copy->bindAttributeLocation("a_texcoord", 1);
            if (!m_copy->link()) {
                qCWarning(lcQtAVRenderer) << "frame buffer copy shader:" << m_copy->log();
                return;
            }
        }
        m_copy->bind();
        glBindTexture(GL_TEXTURE_2D, m_fbo->texture());
        m_copy->setUniformValue("u_tex", 0);
        // No flip here, unlike the first pass: the frame buffer already holds the picture the GL
        // way up.
        const GLfloat whole[] = {0, 0, 1, 0, 0, 1, 1, 1};
        drawQuad(m_copy.get(), whole);
        m_copy->release();
    }

private:
    // Needs the context current and m_mutex held, as paintGL() has them, because it reads the
    // planes that the decoding thread writes.
    void upload() {
        // Rows are packed without padding. With GL's default alignment of 4, a plane 5 wide would
        // be read as if its rows were 8 bytes apart.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (int p = 0; p < 3; ++p) {
            const int pw = p == 0 ? m_w : (m_w + 1) / 2;
            const int ph = p == 0 ? m_h : (m_h + 1) / 2;
            glBindTexture(GL_TEXTURE_2D, m_textures[p]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, pw, ph, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                         m_planes[p].constData());
        }
        m_uploaded = true;
    }

    // Returns true with a usable m_program, or false with none, in which case the next paint tries
    // again.
    bool buildProgram() {
        const VideoShader* user = userShader();
        const int revision = user ? user->revision() : 0;
        // A changed hook raises the shader's revision, so the program is rebuilt at the next
        // paint; otherwise the built one is kept.
        if (m_program && m_builtRevision == revision && m_builtUser == user) return true;
        m_program = std::make_unique<QOpenGLShaderProgram>();
        // Noted before compiling, so hooks that fail are not compiled and logged again at each
        // paint; the plain program stays until the shader or its revision changes.
        m_builtRevision = revision;
        m_builtUser = user;
        bool ok = m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
        ok =
            ok && m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader(user));
        // Locations take effect only at link time, so they are bound before it; drawQuad() relies
        // on 0 and 1.
        m_program->bindAttributeLocation("a_position", 0);
        m_program->bindAttributeLocation("a_texcoord", 1);
        ok = ok && m_program->link();
        if (!ok) {
            qCWarning(lcQtAVRenderer) << "fragment shader not built:" << m_program->log();
            if (!user) {
                m_program.reset();
                return false;
            }
            // The user's hooks broke it: the picture goes on without them.
            m_program = std::make_unique<QOpenGLShaderProgram>();
            m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader);
            m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragmentShader(nullptr));
            m_program->bindAttributeLocation("a_position", 0);
            m_program->bindAttributeLocation("a_texcoord", 1);
            if (!m_program->link()) {
                m_program.reset();
                return false;
            }
        }
        return true;
    }

    // Corners run bottom left, bottom right, top left, top right, and texcoords must follow that
    // order. The arrays are read from client memory at the draw call, so they have to live until
    // then.
    void drawQuad(QOpenGLShaderProgram* program, const GLfloat* texcoords) {
        static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        program->enableAttributeArray(0);
        program->enableAttributeArray(1);
        program->setAttributeArray(0, GL_FLOAT, positions, 2);
        program->setAttributeArray(1, GL_FLOAT, texcoords, 2);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        program->disableAttributeArray(0);
        program->disableAttributeArray(1);
    }

    QMutex m_mutex;
    QByteArray m_planes[3];
    int m_w = 0;
    int m_h = 0;
    bool m_dirty = false;
    bool m_uploaded = false;
    GLuint m_textures[3] = {0, 0, 0};
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    std::unique_ptr<QOpenGLShaderProgram> m_copy;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    VideoShader* m_user = nullptr;
    // Turns null when the shader object is deleted. m_userIsObject remembers that there was one,
    // which tells a deleted object from a shader that never was a QObject.
    QPointer<QObject> m_userObject;
    bool m_userIsObject = false;
    // Compared only, never dereferenced: the shader it points to may be gone.
    const VideoShader* m_builtUser = nullptr;
    int m_builtRevision = -1;
};

// The test control's renderer without a widget.
class HeadlessRenderer : public VideoRenderer {
public:
    ~HeadlessRenderer() override { detach(); }
    VideoRendererId id() const override { return VideoRendererId_Widget; }
    PixelFormat preferredPixelFormat() const override { return PixelFormat::RGB32; }

protected:
    void frameReceived(const KtMedia::VideoFrame&) override {}
};

}  // namespace

VideoRenderer* VideoRenderer::create(VideoRendererId id) {
    // Checked before the test control's failures, so an id that makes no renderer gives null in
    // every mode.
    if (id != VideoRendererId_Widget && id != VideoRendererId_OpenGLWidget) return nullptr;
    switch (TestControl::rendererFailure()) {
        case TestControl::RendererFailure::CreateFails:
            return nullptr;
        case TestControl::RendererFailure::NoWidget:
            return new HeadlessRenderer;
        case TestControl::RendererFailure::None:
            break;
    }
    if (id == VideoRendererId_Widget) return new WidgetRenderer;
    return new OpenGLWidgetRenderer;
}

struct RendererJournal {
    // Returns a copy, so calls made later do not appear in a list already taken.
    static QStringList of(const VideoRenderer* r) { return r->m_journal; }
};

namespace {

// A raster renderer under another id, for code that treats some ids apart.
class RenamedRenderer : public WidgetRenderer {
public:
    explicit RenamedRenderer(VideoRendererId id) : m_id(id) {}
    VideoRendererId id() const override { return m_id; }

private:
    VideoRendererId m_id;
};

}  // namespace

namespace TestControl {

QStringList journal(const VideoRenderer* renderer) {
    return renderer ? RendererJournal::of(renderer) : QStringList();
}
void setPictureAccepted(bool accepted) {
    // Values stored while accepted stay in place when this is switched off.
    g_pictureAccepted = accepted;
}
VideoRenderer* createWidgetRenderer(VideoRendererId reportedId) {
    // Bypasses VideoRenderer::create(), so neither its id check nor a set renderer failure
    // applies; the caller owns the result.
    return new RenamedRenderer(reportedId);
}

}  // namespace TestControl
}  // namespace QtAV
