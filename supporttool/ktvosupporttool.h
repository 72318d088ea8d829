#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSettings;
class QWidget;

namespace Ui {
class KtVoSupportToolClass;
}

// The support tool's window: an advanced page of client settings under a
// basic page that an access code lifts.
class KtVoSupportTool : public QMainWindow {
    Q_OBJECT

public:
    explicit KtVoSupportTool(const QString& dataLocation, QWidget* parent = nullptr);
    ~KtVoSupportTool() override;

    // Empties `path` but keeps the folder; true when nothing visible is left.
    bool clearDirectory(const QString& path);

private slots:
    void onRoleTextChanged(const QString& text);
    void onEnvironmentTextChanged(const QString& text);
    void onOpenConfigDirClicked();
    void onClearCacheClicked();
    void onUseQtScaleTextChanged(const QString& text);
    void onScaleFactorTextChanged(const QString& text);
    void onRenderModeTextChanged(const QString& text);
    void onRebotPointRateChanged(const QString& text);
    void onRebotPointGapTime(const QString& text);
    void onUseSystemProxyTextChanged(const QString& text);
    void onUseChromeFlagsChanged(const QString& text);
    void onBtEnterClicked();
    void onOpenRecordFileDirClicked();
    void onUseRecordCompatibility(const QString& text);
    void onWhiteboardMsgOptimize(const QString& text);
    void onRebotHandWriteOptimize(const QString& text);
    void onUseMicDenoise(const QString& text);
    void onVideoFPSChange(int value);
    void onCefRenderFpsChange(int value);

private:
    QLabel* createLabel(int x, int y, const QString& text, QWidget* parent);
    QPushButton* createButton(int x, int y, const QString& text, QWidget* parent);
    QComboBox* createComboBox(int x, int y, const QStringList& items, QWidget* parent);

    void buildAdvancedPage();
    void buildBasicPage();
    // Writes one key of an INI file, checks that it landed, tells the user when not.
    void writeSetting(const QString& file, const QString& key, const QVariant& value);
    // Flushes `settings` and tells the user when the change did not land.
    bool commit(QSettings& settings, const QString& what);
    void showMessage(const QString& text);
    QStringList accessCodes() const;

    std::unique_ptr<Ui::KtVoSupportToolClass> ui;
    QString m_clientDataDir;
    QString m_userInfoPath;
    QString m_recordConfigPath;
    QWidget* m_coverWidget = nullptr;
    QLineEdit* m_accessCodeEdit = nullptr;
};
