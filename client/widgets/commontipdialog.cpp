/*
 * Builds a confirmation panel of fixed size on top of a mask that it creates for itself. The
 * constructor stacks a picture, a tip and two buttons, then styles them with one sheet that finds
 * the children by object name. Clicks are relayed as the dialog's own signals and change nothing
 * here. The setters alter single children, while the panel behind them is drawn in paintEvent.
 */
#include "commontipdialog.h"

#include "maskwidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// The name must match a QPushButton rule in the dialog's style sheet, or the button loses its size
// and colours. Without a focus policy the button answers the mouse but is not reached with Tab.
QPushButton* dialogButton(const QString& text, const QString& name, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// The given parent becomes the parent of the mask, not of the dialog: parentWidget() returns the
// mask from here on.
CCommonTipDialog::CCommonTipDialog(QWidget* parent) : QWidget(new CMaskWidget(parent, 0)) {
    // The mask receives the dialog before it has children or its final size, so setContentWidget
    // cannot rely on either at this point.
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    // Leaves the area outside the rounded corners see-through instead of filling it with the
    // window colour.
    setAttribute(Qt::WA_TranslucentBackground);
    // close() ends in deletion, so a pointer kept by the owner must not be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 20, 30, 20);
    layout->setSpacing(0);

    m_pixmapLayout = new QHBoxLayout;
    m_pixmapLayout->setContentsMargins(0, 0, 0, 0);
    m_pixmapLayout->setSpacing(0);
    m_tipPixmap = new QLabel(this);
    m_tipPixmap->setObjectName(QStringLiteral("tip_pixmap"));
    m_pixmapLayout->addStretch();
    m_pixmapLayout->addWidget(m_tipPixmap, 0, Qt::AlignHCenter);
    m_pixmapLayout->addStretch();

    m_tipLabel = new QLabel(this);
    m_tipLabel->setObjectName(QStringLiteral("tip_label"));
    m_tipLabel->setAlignment(Qt::AlignCenter);
    m_tipLabel->setWordWrap(true);

    m_cancelButton = dialogButton(tr("Cancel"), QStringLiteral("cancel_button"), this);
    m_confirmButton = dialogButton(QString(), QStringLiteral("confirm_button"), this);
    m_buttonLayout = new QHBoxLayout;
    m_buttonLayout->setContentsMargins(0, 0, 0, 0);
    m_buttonLayout->setSpacing(20);
    // The stretches at both ends keep the buttons centred, also when one of them is hidden.
    // Together they take about 240 of the 300 pixels between the side margins.
    m_buttonLayout->addStretch();
    m_buttonLayout->addWidget(m_cancelButton);
    m_buttonLayout->addWidget(m_confirmButton);
    m_buttonLayout->addStretch();

    // The heights are fixed and have to fit: 100 + 4 + 60 + 44 = 208, borders aside, of the 232
    // pixels between the top and bottom margins. A taller picture or tip needs a larger dialog.
    layout->addLayout(m_pixmapLayout);
    layout->addSpacing(4);
    layout->addWidget(m_tipLabel);
    layout->addLayout(m_buttonLayout);

    connect(m_cancelButton, &QPushButton::clicked, this, &CCommonTipDialog::sigCancel);
    connect(m_confirmButton, &QPushButton::clicked, this, &CCommonTipDialog::sigConfirm);

    // The first selector is the class name, which Qt takes from the meta-object, so renaming the
    // class means renaming it here. The panel size is stated both in the sheet and in
    // setFixedSize; change them together.
    setStyleSheet(QStringLiteral(
        "CCommonTipDialog{min-width:360px;max-width:360px;min-height:272px;max-height:272px;"
        "background-color:rgba(255, 255, 255, 1);border:none;border-radius:10px;}"
        "QLabel#tip_pixmap{min-width:200px;max-width:200px;min-height:100px;max-height:100px;"
        "background:transparent;}"
        "QLabel#tip_label{min-width:276px;min-height:60px;max-height:60px;"
        "background:transparent;font-family:\"Microsoft YaHei\";font-size:16px;"
        "font-weight:700;color:rgba(51, 51, 51, 1);line-height:22px;}"
        "QPushButton#cancel_button,QPushButton#confirm_button{min-width:110px;max-width:110px;"
        "min-height:44px;max-height:44px;border-radius:22px;font-family:\"Microsoft YaHei\";"
        "font-size:16px;font-weight:700;line-height:22px;}"
        "QPushButton#cancel_button{background:transparent;border:1px solid rgba(239,76,79,1);"
        "color:rgba(239,76,79,1);}"
        "QPushButton#cancel_button:hover{border:1px solid rgba(239,76,79,0.79);"
        "color:rgba(239,76,79,0.79);}"
        "QPushButton#cancel_button:pressed{border:1px solid rgba(229,47,51,1);}"
        "QPushButton#confirm_button{border:none;background-color:rgba(239, 76, 79, 1);"
        "color:rgba(255,255,255,1);}"
        "QPushButton#confirm_button:hover{background-color:rgba(239, 76, 79, 0.8);"
        "color:rgba(255, 255, 255, 0.8);}"
        "QPushButton#confirm_button:pressed{background-color:rgba(229, 47, 51, 1);}"));
    setFixedSize(360, 272);
}

CCommonTipDialog::~CCommonTipDialog() {
    // Not every connection: the mask closes on this dialog's destroyed().
    disconnect(this, &CCommonTipDialog::sigConfirm, nullptr, nullptr);
    disconnect(this, &CCommonTipDialog::sigCancel, nullptr, nullptr);
}

void CCommonTipDialog::setTipImage(const QString& path) {
    // The label's own sheet takes precedence over the dialog's rule for it, so the size is
    // repeated. A border-image is stretched to the box: a picture that is not 2:1 appears
    // distorted.
    m_tipPixmap->setStyleSheet(
        QStringLiteral("QLabel{min-width:200px;max-width:200px;min-height:100px;"
                       "max-height:100px;border-image:url(%1);}")
            .arg(path));
}

void CCommonTipDialog::setTipText(const QString& text) {
    const QSignalBlocker blocker(m_tipLabel);
    m_tipLabel->setText(text);
}

void CCommonTipDialog::setTipTextVisible(bool visible) { m_tipLabel->setVisible(visible); }
void CCommonTipDialog::setCancelVisible(bool visible) { m_cancelButton->setVisible(visible); }
void CCommonTipDialog::setConfirmVisible(bool visible) { m_confirmButton->setVisible(visible); }
void CCommonTipDialog::setConfirmText(const QString& text) { m_confirmButton->setText(text); }

void CCommonTipDialog::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    // The rounded white panel of the style sheet, on the translucent window.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // A QWidget subclass does not draw its style sheet background by itself; without this call the
    // children would stand on a transparent window.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
