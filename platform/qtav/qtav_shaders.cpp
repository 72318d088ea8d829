/*
 * Stores the three shader hooks; a differing text raises the revision before its signal goes out,
 * so a slot already reads the new number, and an equal text does nothing.
 */
#include "qtav_shaders.h"

namespace QtAV {

void DynamicShaderObject::setHeader(const QString& text) {
    if (m_header == text) return;
    m_header = text;
    ++m_revision;
    emit headerChanged();
}

void DynamicShaderObject::setSample(const QString& text) {
    if (m_sample == text) return;
    m_sample = text;
    ++m_revision;
    emit sampleChanged();
}

void DynamicShaderObject::setPostProcess(const QString& text) {
    if (m_postProcess == text) return;
    m_postProcess = text;
    ++m_revision;
    emit postProcessChanged();
}

}  // namespace QtAV
