/*
 * Lays out a push button whose animation and text are two child labels in a row, centred by a
 * stretch on either side. The image label is held through a QPointer, which turns null if that
 * label is deleted elsewhere. The next setLoading(true) then builds a new one and gives it the
 * file name kept in m_loadingFile, so the button outlives the loss of its label.
 */
#include "imagebutton.h"

#include "loadinglabel.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

CLoadingLabel* makeImageLabel(QWidget* parent) {
    auto* label = new CLoadingLabel(parent);
    label->setObjectName(QStringLiteral("image_label"));
    return label;
}

}  // namespace

CImageButton::CImageButton(QWidget* parent) : QPushButton(parent) {
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_imageLabel = makeImageLabel(this);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("show_label"));
    m_textLabel->setAlignment(Qt::AlignCenter);
    m_textLabel->setWordWrap(false);
    m_layout->addStretch(1);
    m_layout->addWidget(m_imageLabel, 0, Qt::AlignVCenter);
    m_layout->addWidget(m_textLabel, 0, Qt::AlignCenter);
    m_layout->addStretch(1);
    setStyleSheet(QStringLiteral(
        "CImageButton,CImageButton:pressed,CImageButton:hover{min-height:26px;max-height:26px;"
        "background-color:rgb(92, 92, 92);border-radius:4px;border:none;}"
        "CLoadingLabel#image_label{min-width:16px;max-width:16px;min-height:16px;"
        "max-height:16px;background:transparent;border:none;}"
        "QLabel#show_label{background:transparent;border:none;font-family:\"Microsoft YaHei\";"
        "font-size:12px;font-weight:500;color:rgba(255,255,255,0.8);}"));
}

CImageButton::~CImageButton() = default;

void CImageButton::setLoadingFile(const QString& file) {
    if (!m_imageLabel) return;
    m_loadingFile = file;
    m_imageLabel->setMovieFile(file);
}

// Hides the base class's non-virtual setText: a call through a QPushButton pointer sets the
// button's own text and leaves this label unchanged.
void CImageButton::setText(const QString& text) { m_textLabel->setText(text); }

void CImageButton::setLoading(bool on) {
    if (on) {
        if (!m_imageLabel) {
            m_imageLabel = makeImageLabel(this);
            m_imageLabel->setMovieFile(m_loadingFile);
            // Index 0 is the leading stretch and a deleted label has already left the layout, so
            // index 1 puts the new one back just before the text.
            m_layout->insertWidget(1, m_imageLabel, 0, Qt::AlignVCenter);
        }
        m_imageLabel->onUpdateState(LoadingState::Loading);
        m_imageLabel->show();
    } else if (m_imageLabel) {
        m_imageLabel->onUpdateState(LoadingState::Hidden);
        m_imageLabel->hide();
    }
}
