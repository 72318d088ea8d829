#pragma once

// The user's hooks into the OpenGL renderer's fragment shader, and the filter
// that makes it draw through an intermediate frame buffer first.
#include <QObject>
#include <QString>

namespace QtAV {

// What a renderer splices into its fragment shader: a header before main, a
// replacement of `vec4 sample2d(sampler2D tex, vec2 pos, int p)` and lines run
// after gl_FragColor is set. revision() grows with every change.
class VideoShader {
public:
    virtual ~VideoShader() = default;
    virtual QString userFragmentShaderHeader() const { return QString(); }
    virtual QString userSample() const { return QString(); }
    virtual QString userPostProcess() const { return QString(); }
    virtual int revision() const { return 0; }
};

class DynamicShaderObject : public QObject, public VideoShader {
    Q_OBJECT
    Q_PROPERTY(QString header READ header WRITE setHeader NOTIFY headerChanged)
    Q_PROPERTY(QString sample READ sample WRITE setSample NOTIFY sampleChanged)
    Q_PROPERTY(QString postProcess READ postProcess WRITE setPostProcess NOTIFY postProcessChanged)
public:
    explicit DynamicShaderObject(QObject* parent = nullptr) : QObject(parent) {}

    QString header() const { return m_header; }
    void setHeader(const QString& text);
    QString sample() const { return m_sample; }
    void setSample(const QString& text);
    QString postProcess() const { return m_postProcess; }
    void setPostProcess(const QString& text);

    QString userFragmentShaderHeader() const override { return m_header; }
    QString userSample() const override { return m_sample; }
    QString userPostProcess() const override { return m_postProcess; }
    int revision() const override { return m_revision; }

signals:
    void headerChanged();
    void sampleChanged();
    void postProcessChanged();

private:
    QString m_header;
    QString m_sample;
    QString m_postProcess;
    int m_revision = 0;
};

// Installed on an OpenGL renderer: the picture is drawn at its own size into
// a frame buffer, which is then drawn to the widget.
class GLSLFilter : public QObject {
    Q_OBJECT
public:
    explicit GLSLFilter(QObject* parent = nullptr) : QObject(parent) {}
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    bool m_enabled = true;
};

}  // namespace QtAV
