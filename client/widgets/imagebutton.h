#pragma once

#include "loadinglabel.h"

#include <QPointer>
#include <QPushButton>

class QHBoxLayout;
class QLabel;

// A dark 26 px push button with a small loading animation before its text.
// Main thread only.
class CImageButton : public QPushButton {
    Q_OBJECT

public:
    explicit CImageButton(QWidget* parent = nullptr);
    ~CImageButton() override;

    void setLoadingFile(const QString& file);
    void setText(const QString& text);
    // On: the animation runs in a shown image label; off: the label is
    // cleared and hidden.
    void setLoading(bool on);

    CLoadingLabel* imageLabel() const { return m_imageLabel; }
    QLabel* textLabel() const { return m_textLabel; }

private:
    QHBoxLayout* m_layout = nullptr;
    QPointer<CLoadingLabel> m_imageLabel;
    QLabel* m_textLabel = nullptr;
    QString m_loadingFile;
};
