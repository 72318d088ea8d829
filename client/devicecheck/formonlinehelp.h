#pragma once

#include "records/devicerecords.h"

#include <QList>
#include <QWidget>

class CCommonTextEdit;
class QButtonGroup;
class QPushButton;

// The help centre's "Online Help" page: the user picks the kind of problem,
// describes it and asks support staff for live assistance. The description
// must be mostly Chinese and pass the rejection patterns (the server's, else
// two built-ins); when the device checks found nothing wrong the user is
// told so first. The reply goes to the classroom window, and the page asks
// the help centre to close right after sending. Main thread.
class FormOnlineHelp : public QWidget {
    Q_OBJECT

public:
    explicit FormOnlineHelp(QWidget* parent = nullptr);
    ~FormOnlineHelp() override;

    void setDeviceOk(bool ok);
    bool isDeviceOk() const;

signals:
    void sigGotoCommonQuestion(bool ok);
    void sigClose();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    friend struct OnlineHelpTestAccess;

    void initUi();
    void onSubmitClicked();
    void submitQuestion();
    void showDeviceOkDialog();
    static bool isMostlyChinese(const QString& text);
    // The first pattern that refuses the text, or null.
    const PatternData* refusingPattern(const QString& text) const;

    CCommonTextEdit* m_questionEdit = nullptr;
    int m_questionType = 1;
    bool m_deviceOk = true;
    QList<PatternData> m_patterns;
    QButtonGroup* m_typeGroup = nullptr;
    QPushButton* m_submitButton = nullptr;
};
