#pragma once

#include "records/examrecords.h"

#include <QWidget>

class CEmptyExamInfoTip;
class CExamDataInfo;
class QLabel;
class QPushButton;
class QStackedLayout;

// The correcting window of a fill-in-blank question: its title, whether its
// answers are published, how many students submitted, are corrected and are
// in the class, and the paged list of the students (or a tip for a page
// without rows). The exam manager shows it and hands it the replies; its
// close button closes and deletes it. Main thread.
class FormExamCorrecting : public QWidget {
    Q_OBJECT

public:
    explicit FormExamCorrecting(QWidget* parent = nullptr);
    ~FormExamCorrecting() override;

    // Each new basic info also takes the list back to page 1, the page the
    // classroom asks for next.
    void setBasicInfo(const BlankAnswerInfo& info);
    // An empty page shows the tip, the old rows kept behind it.
    void updateCorrectInfo(const ExamCorrectInfo& info);

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* publishedTip() const { return m_subTitleLabel; }
    QLabel* submittedNum() const { return m_rightNumLabel; }
    QLabel* correctedNum() const { return m_correctedNumLabel; }
    QLabel* totalNum() const { return m_totalLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    CEmptyExamInfoTip* emptyTip() const { return m_emptyTip; }
    CExamDataInfo* dataInfo() const { return m_dataInfo; }
    QWidget* shownPage() const;

private:
    void setTitle(const QString& title);
    void setPublished(bool published);
    void setCounts(const BlankAnswerInfo& info);

    QLabel* m_titleLabel = nullptr;
    QLabel* m_subTitleLabel = nullptr;
    QLabel* m_rightNumLabel = nullptr;
    QLabel* m_correctedNumLabel = nullptr;
    QLabel* m_totalLabel = nullptr;
    QStackedLayout* m_stack = nullptr;
    CEmptyExamInfoTip* m_emptyTip = nullptr;
    CExamDataInfo* m_dataInfo = nullptr;
    QPushButton* m_closeButton = nullptr;
};
