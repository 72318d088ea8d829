/*
 * Uploads the three planes of a frame as separate textures and lets a fragment shader turn them
 * into RGB on a quad that fills the viewport. initialize() has to run first: it links the program,
 * finds the sampler locations and makes the textures that render() then refills for each frame.
 * Both need the same GL context current, because the program and texture names belong to it.
 */
#include "yuv420p_render.h"

#include <QDebug>

#ifndef GL_UNPACK_ROW_LENGTH
// OpenGL ES 2.0 headers may lack this constant.
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace {

// Put in front of both shaders. OpenGL ES needs a default float precision in fragment shaders,
// while for desktop GLSL the precision words are defined away.
const char kPrecision[] =
    "#ifdef GL_ES\n"
    "precision mediump int;\n"
    "precision mediump float;\n"
    "#else\n"
    "#define highp\n"
    "#define mediump\n"
    "#define lowp\n"
    "#endif\n";

// Chroma is stored around 0.5, hence the subtraction. With y, u and v all sampled as 0.5, both
// chroma terms are 0 and the pixel is mid grey (0.5, 0.5, 0.5). Results outside 0 to 1 are clamped
// when written to a normal framebuffer.
const char kFragment[] =
    "varying vec2 texture_Out;\n"
    "uniform sampler2D tex_y;\n"
    "uniform sampler2D tex_u;\n"
    "uniform sampler2D tex_v;\n"
    "void main(void) {\n"
    "    float y = texture2D(tex_y, texture_Out).r;\n"
    "    float u = texture2D(tex_u, texture_Out).r - 0.5;\n"
    "    float v = texture2D(tex_v, texture_Out).r - 0.5;\n"
    "    gl_FragColor = vec4(y + 1.13983 * v, y - 0.39465 * u - 0.58060 * v,\n"
    "                        y + 2.03211 * u, 1.0);\n"
    "}\n";

const char kVertex[] =
    "attribute vec4 vertexPosition;\n"
    "attribute vec2 textureCoordinate;\n"
    "varying vec2 texture_Out;\n"
    "void main(void) {\n"
    "    gl_Position = vertexPosition;\n"
    "    texture_Out = textureCoordinate;\n"
    "}\n";

// Corners in triangle strip order: bottom left, bottom right, top left, top right. kTexCoords must
// keep the same order.
const GLfloat kVertices[] = {-1.f, -1.f, 1.f, -1.f, -1.f, 1.f, 1.f, 1.f};
// The image's first row at the top.
const GLfloat kTexCoords[] = {0.f, 1.f, 1.f, 1.f, 0.f, 0.f, 1.f, 0.f};

}  // namespace

YUV420P_Render::YUV420P_Render() = default;

YUV420P_Render::~YUV420P_Render() = default;

void YUV420P_Render::initialize() {
    qDebug() << "initializeGL";
    initializeOpenGLFunctions();
    const bool fragment = m_program.addShaderFromSourceCode(QOpenGLShader::Fragment,
                                                            QByteArray(kPrecision) + kFragment);
    qDebug() << "fragment shader:" << fragment;
    const bool vertex =
        m_program.addShaderFromSourceCode(QOpenGLShader::Vertex, QByteArray(kPrecision) + kVertex);
    qDebug() << "vertex shader:" << vertex;
    // Attribute locations take effect only at link time, so both are bound before link(). The
    // numbers 0 and 1 are the ones used by the glVertexAttribPointer calls.
    m_program.bindAttributeLocation("vertexPosition", 0);
    m_program.bindAttributeLocation("textureCoordinate", 1);
    qDebug() << "m_program.link() = " << m_program.link();
    qDebug() << "m_program.bind() = " << m_program.bind();

    // The pointer refers to client memory that GL reads at draw time, so the array has to outlive
    // this call; it is a file-level constant.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    glEnableVertexAttribArray(1);

    m_texYLocation = m_program.uniformLocation("tex_y");
    m_texULocation = m_program.uniformLocation("tex_u");
    m_texVLocation = m_program.uniformLocation("tex_v");
    // Uniforms can be set only while the program is bound, which is why this comes after bind().
    m_program.setUniformValue(m_texYLocation, 0);
    m_program.setUniformValue(m_texULocation, 1);
    m_program.setUniformValue(m_texVLocation, 2);

    GLuint textures[3] = {0, 0, 0};
    glGenTextures(3, textures);
    m_texY = textures[0];
    m_texU = textures[1];
    m_texV = textures[2];
    for (GLuint texture : textures) {
        glBindTexture(GL_TEXTURE_2D, texture);
        // Without this the default filter expects mipmaps, and a texture that has none can't be
        // sampled properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Clamping keeps the linear filter from mixing in the opposite edge, and OpenGL ES 2.0
        // requires it for sizes that aren't powers of two.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void YUV420P_Render::render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width,
                            int height, int yStride, int uStride, int vStride) {
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    // Rows may begin at any byte; the default alignment of 4 would misread planes whose row length
    // isn't a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!y || !u || !v) return;
    m_program.bind();
    // The attribute arrays point at our own constants; set them again, as
    // another GL user of the context may have changed them.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, kVertices);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 0, kTexCoords);
    glEnableVertexAttribArray(1);
    struct Plane {
        GLuint texture;
        int location;
        int unit;
        const uint8_t* data;
        int width;
        int height;
        int stride;
    };
    // Chroma has half the size in both directions: a 640x360 frame has 320x180 U and V planes.
    const Plane planes[] = {{m_texY, m_texYLocation, 0, y, width, height, yStride},
                            {m_texU, m_texULocation, 1, u, width / 2, height / 2, uStride},
                            {m_texV, m_texVLocation, 2, v, width / 2, height / 2, vStride}};
    for (const Plane& plane : planes) {
        glActiveTexture(GL_TEXTURE0 + plane.unit);
        glBindTexture(GL_TEXTURE_2D, plane.texture);
        // Row length counts pixels, and at one byte per pixel that equals the byte stride. A plane
        // 1900 wide with a stride of 1920 thus skips 20 padding bytes per row.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, plane.stride);
        // The storage is specified anew for each frame, so the frame size may change between
        // calls.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, plane.width, plane.height, 0, GL_LUMINANCE,
                     GL_UNSIGNED_BYTE, plane.data);
        m_program.setUniformValue(plane.location, plane.unit);
    }
    // Back to the default, or later uploads by other users of this context would take the last
    // stride as their row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
