#pragma once

#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>

// Draws three 8-bit planes of a 4:2:0 frame with a YUV-to-RGB shader.
class YUV420P_Render : protected QOpenGLFunctions {
public:
    YUV420P_Render();
    virtual ~YUV420P_Render();

    // With the GL context current (initializeGL).
    void initialize();
    // Planes whose rows lie `strides` bytes apart; a missing plane only clears.
    void render(const uint8_t* y, const uint8_t* u, const uint8_t* v, int width, int height,
                int yStride, int uStride, int vStride);

protected:
    QOpenGLShaderProgram m_program;
    int m_texYLocation = -1;
    int m_texULocation = -1;
    int m_texVLocation = -1;
    GLuint m_texY = 0;
    GLuint m_texU = 0;
    GLuint m_texV = 0;
};
