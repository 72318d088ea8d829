#pragma once

#include "net/boundednetworkaccessmanager.h"

#include <QFrame>
#include <QNetworkAccessManager>

class CRotatableButton;
class QLabel;
class QNetworkReply;
class QPushButton;

// One entry of the help page's common questions: a header with the number,
// the question and an arrow, and a body with the answer, an optional picture
// and two feedback buttons that report the verdict once. The owner opens and
// closes the entry (setExpand) when asked through sigExpandContract.
class CExpandContractWidget : public QFrame {
    Q_OBJECT

public:
    CExpandContractWidget(int index, QWidget* parent = nullptr, int feedbackId = -1);
    ~CExpandContractWidget() override;

    void setQuestion(const QString& text);
    void setContent(const QString& text);
    void loadImage(const QString& url);
    void setExpand(bool expand);
    bool isExpanded() const;

    QWidget* headWidget() const { return m_headWidget; }
    QLabel* showLabel() const { return m_showLabel; }
    QLabel* imageLabel() const { return m_imageLabel; }
    QPushButton* usefulButton() const { return m_usefulButton; }
    QPushButton* uselessButton() const { return m_uselessButton; }
    CRotatableButton* expandButton() const { return m_expandButton; }

signals:
    void sigExpandContract(bool expand);
    void sigFeedback(int feedbackId, bool useful);

public slots:
    void onLoadImage(QNetworkReply* reply);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onVerdict(QPushButton* chosen, QPushButton* other, bool useful, bool checked);

    QWidget* m_headWidget = nullptr;
    QLabel* m_showLabel = nullptr;
    CRotatableButton* m_expandButton = nullptr;
    QWidget* m_contentWidget = nullptr;
    QLabel* m_contentLabel = nullptr;
    QLabel* m_imageLabel = nullptr;
    QPushButton* m_usefulButton = nullptr;
    QPushButton* m_uselessButton = nullptr;
    int m_index = 0;
    int m_feedbackId = -1;
    KtVoCore::BoundedNetworkAccessManager m_networkManager;  // pictures: the JSON limit holds
};
