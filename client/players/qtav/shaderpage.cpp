/*
 * Lets the user edit the fragment shader pieces and two related switches, and moves them between
 * the controls and the shared Config instance. The constructor only creates the controls;
 * applyToUi() has to run before they show the configured values. Edits stay in the controls until
 * applyFromUi() writes them back.
 */
#include "shaderpage.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <QVBoxLayout>

#include "config.h"

ShaderPage::ShaderPage(QWidget* parent) : ConfigPageBase(parent) {
    auto* box = new QVBoxLayout;
    box->setSizeConstraint(QLayout::SetMaximumSize);
    // With the layout set on the page, the widgets added below become its children and are deleted
    // with it.
    setLayout(box);
    mpEnable = new QCheckBox(tr("Enable"));
    mpEnable->setObjectName("userShaderEnabled");
    box->addWidget(mpEnable);
    mpFBO = new QCheckBox(tr("Intermediate FBO"));
    mpFBO->setObjectName("intermediateFBO");
    box->addWidget(mpFBO);
    box->addWidget(new QLabel(tr("Fragment shader header")));
    mpHeader = new QTextEdit;
    mpHeader->setObjectName("fragHeader");
    mpHeader->setMaximumHeight(100);
    mpHeader->setToolTip(tr("Additional header code"));
    box->addWidget(mpHeader);
    box->addWidget(new QLabel(tr("Fragment shader texel sample function")));
    mpSample = new QTextEdit;
    mpSample->setObjectName("fragSample");
    mpSample->setMaximumHeight(100);
    mpSample->setToolTip("vec4 sample2d(sampler2D tex, vec2 pos, int p)");
    box->addWidget(mpSample);
    box->addWidget(new QLabel("Fragment shader RGB post process code"));
    mpPP = new QTextEdit;
    mpPP->setObjectName("fragPostProcess");
    mpPP->setMaximumHeight(100);
    box->addWidget(mpPP);
    // Takes up the spare height below the editors, whose own height is capped at 100.
    box->addStretch();
}

// No meta-object of its own: the texts are translated in the base's context.
QString ShaderPage::name() const {
    return ConfigPageBase::tr("Shader");
}

// Plain text: shader code with "<" must not be taken for markup.
void ShaderPage::applyToUi() {
    const Config& c = Config::instance();
    mpEnable->setChecked(c.userShaderEnabled());
    mpFBO->setChecked(c.intermediateFBO());
    mpHeader->setPlainText(c.fragHeader());
    mpSample->setPlainText(c.fragSample());
    mpPP->setPlainText(c.fragPostProcess());
}

// Writes the five settings whether edited or not, so calling it before applyToUi() would replace
// the configured values with the controls' initial ones.
void ShaderPage::applyFromUi() {
    Config& c = Config::instance();
    c.setUserShaderEnabled(mpEnable->isChecked());
    c.setIntermediateFBO(mpFBO->isChecked());
    c.setFragHeader(mpHeader->toPlainText());
    c.setFragSample(mpSample->toPlainText());
    c.setFragPostProcess(mpPP->toPlainText());
}
