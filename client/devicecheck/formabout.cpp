#include "formabout.h"

#include "helppageparts.h"
#include "maskwidget.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// A version text longer than the line can hold is cut, not laid out wider.
constexpr int kMaxVersionChars = 40;
}  // namespace

FormAbout::FormAbout(QWidget* parent) : QWidget(new CMaskWidget(parent, 0)) {
    setFixedSize(340, 470);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);

    auto* background = new QWidget(this);
    background->setObjectName(QStringLiteral("main_widget"));
    background->setAttribute(Qt::WA_StyledBackground);
    background->setGeometry(0, 0, 340, 470);
    background->lower();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 20);
    layout->setSpacing(0);

    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(120, 0, 0, 10);
    titleRow->setSpacing(0);
    auto* title = new QLabel(tr("About"), this);
    title->setObjectName(QStringLiteral("title_label"));
    title->setFixedSize(150, 25);
    m_closeButton = HelpPageParts::glyphButton("close_button", 0xE653, 16, this);
    m_closeButton->setFixedSize(20, 20);
    titleRow->addStretch();
    titleRow->addWidget(title);
    titleRow->addStretch();
    titleRow->addWidget(m_closeButton);
    titleRow->addSpacing(20);

    auto* separator = new QLabel(this);
    separator->setObjectName(QStringLiteral("separator_label"));
    separator->setFixedSize(340, 1);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo_label"));
    logo->setFixedSize(100, 100);
    logo->setAlignment(Qt::AlignCenter);
    const QPixmap picture(QStringLiteral(":res/images/versionlogo.png"));
    if (picture.isNull()) qWarning() << "about dialog: no version logo in the resources";
    logo->setPixmap(picture);

    QString version = CKtVoCore::instance()->m_appConfig.version;
    if (version.size() > kMaxVersionChars) {
        qWarning() << "about dialog: version text of" << version.size() << "characters cut";
        version = version.left(kMaxVersionChars);
    }
    const QString line = CKtVoCore::instance()->isSelfStudent() ? tr("Version V STU %1")
                                                                : tr("Version V TEC %1");
    m_versionLabel = new QLabel(line.arg(version), this);
    m_versionLabel->setObjectName(QStringLiteral("version_label"));
    m_versionLabel->setFixedSize(200, 30);
    m_versionLabel->setAlignment(Qt::AlignCenter);
    m_versionLabel->setContextMenuPolicy(Qt::NoContextMenu);

    m_updateLabel = new QLabel(QStringLiteral("正在检查更新..."), this);
    m_updateLabel->setObjectName(QStringLiteral("update_label"));
    m_updateLabel->setFixedSize(200, 30);
    m_updateLabel->setAlignment(Qt::AlignCenter);
    m_updateLabel->setContextMenuPolicy(Qt::NoContextMenu);

    m_updateButton = new QPushButton(QStringLiteral("立即更新"), this);
    m_updateButton->setFixedSize(100, 30);
    m_updateButton->setStyleSheet(QStringLiteral(
        "QPushButton{border-style:solid;border-width:0px;border-radius:6px;"
        "background-color:#F32735;font-size:13px;font-weight:400;color:#ffffff;}"));
    m_updateButton->setCursor(Qt::PointingHandCursor);
    m_updateButton->hide();

    layout->addLayout(titleRow);
    layout->addWidget(separator);
    layout->addStretch();
    layout->addWidget(logo, 0, Qt::AlignHCenter);
    layout->addWidget(m_versionLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_updateLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_updateButton, 0, Qt::AlignHCenter);
    layout->addStretch();

    setStyleSheet(QStringLiteral(
        "QWidget#main_widget{background-color:#FFFFFF;border-radius:6px;}"
        "QLabel#title_label{font-size:18px;font-weight:bold;color:#333333;}"
        "QLabel#separator_label{background-color:rgba(244,244,244,1);}"
        "QLabel#version_label{font-size:15px;color:#333333;}"
        "QLabel#update_label{font-size:13px;color:#999999;}"
        "QPushButton#close_button{border:none;background:transparent;color:#9F9F9F;}"
        "QPushButton#close_button:hover,QPushButton#close_button:pressed{color:#585858;}"
        "QPushButton#close_button:disabled{color:#E5E5E5;}"));

    connect(m_updateButton, &QPushButton::clicked, this, &FormAbout::sigStartUpdateFromAboutDialog);
    connect(m_closeButton, &QPushButton::clicked, this, &FormAbout::sigCloseAboutDialog);
}

void FormAbout::setUpdateState(bool updateExists) {
    if (updateExists) {
        m_updateLabel->setText(QStringLiteral("检测到有新的版本需要更新"));
        m_updateButton->show();
    } else {
        m_updateLabel->setText(QStringLiteral("当前已是最新版本"));
    }
}

// Centred over the home window the mask stands on.
void FormAbout::showEvent(QShowEvent* event) {
    QWidget* host = parentWidget() ? parentWidget()->parentWidget() : nullptr;
    if (host) {
        const QPoint origin = host->mapToGlobal(QPoint(0, 0));
        move(origin.x() + (host->width() - width()) / 2, origin.y() + (host->height() - height()) / 2);
    }
    QWidget::showEvent(event);
    // Where its close button stands, once laid out (support logs, the demo's driver).
    QPointer<QPushButton> close(m_closeButton);
    QTimer::singleShot(0, this, [close] {
        if (!close || !close->isVisible()) return;
        const QPoint at = close->mapToGlobal(QPoint(0, 0));
        qInfo().noquote() << QStringLiteral("about dialog shown, its close button at %1,%2 %3x%4")
                                 .arg(at.x()).arg(at.y()).arg(close->width()).arg(close->height());
    });
}
