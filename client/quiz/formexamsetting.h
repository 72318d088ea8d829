#pragma once

#include "net/request.h"
#include "net/response.h"
#include "records/examrecords.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CEmptyExamInfoTip;
class CExamPaperListItem;
class CExamProgressTip;
class CWatchUpdateObject;
class QButtonGroup;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedLayout;

// The exam window's setting page: the teacher picks an exam type, one paper
// and a duration of 5 to 120 minutes and issues the paper, first saving its
// snapshot at the service API, then asking the classroom server. While a
// self-study room's exam is set (asked once, when the page is built) there
// are no types and confirming only stores the choice in the study-room
// manager. Main thread.
class FormExamSetting : public QWidget {
    Q_OBJECT

public:
    explicit FormExamSetting(QWidget* parent = nullptr);
    ~FormExamSetting() override;

    void setExamSettingInfo(const ExamSettingInfo& info);
    // Self-study only: the tip over the paper list while the room's exam runs.
    void showProgressTip(bool show);
    // The type buttons of the kept info, the old ones removed first.
    void updateExamTypes();
    void setPaperList(const QList<ExamContent>& papers);

    // Outside self-study: a type is checked; always one paper selected and a
    // duration of 5 to 120.
    bool canLssueExamPaper() const;

    bool isSelfStudy() const { return m_selfStudy; }
    QGridLayout* typeLayout() const { return m_typeLayout; }
    QButtonGroup* typeGroup() const { return m_typeGroup; }
    QLineEdit* durationEdit() const { return m_durationEdit; }
    QPushButton* lssueButton() const { return m_lssueButton; }
    QPushButton* backButton() const { return m_backButton; }
    QListWidget* paperList() const { return m_paperList; }
    CEmptyExamInfoTip* emptyTip() const { return m_emptyTip; }
    CExamProgressTip* progressTip() const;
    // The widget the paper stack shows: the list or the empty tip.
    QWidget* shownPaperPage() const;
    // The rows in list order.
    QList<CExamPaperListItem*> paperRows() const;

    static constexpr int kMaxExamTypes = 12;

public slots:
    void onLssueExamPaperClicked();
    void onSaveExamPaperSnapshotRequestFinished(const KtVoCore::Request& request,
                                                const KtVoCore::Response& response);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onPaperSelected(bool checked);
    void onPaperToast(const QString& text);

private:
    void buildPage();
    QLayout* buildPaperHeader();
    QLayout* buildTimeHeader();
    QHBoxLayout* headerRow(const QString& barName, QLabel* title);
    QLayout* buildDurationRow();
    QLayout* buildButtonRow();
    void clearExamTypeButtons();
    void createExamTypeButtons();
    void clearPaperList();
    void addPaperItem(const ExamContent& paper);
    bool isPaperPreselected(const ExamContent& paper) const;
    void refreshLssueButton();
    QString examTypeName(int id) const;
    QString examTypeId(int id) const;
    void confirmStudyExamPaper(const QString& typeName, const QString& typeId, int minutes,
                               int paperId);
    void requestPaperSnapshot();
    void lssueExamPaper();
    void backToStudyTaskSetting();

    QPointer<CExamProgressTip> m_progressTip;
    QGridLayout* m_typeLayout = nullptr;
    QButtonGroup* m_typeGroup = nullptr;
    QLineEdit* m_durationEdit = nullptr;
    QPushButton* m_lssueButton = nullptr;
    QPushButton* m_backButton = nullptr;
    QStackedLayout* m_paperStack = nullptr;
    QListWidget* m_paperList = nullptr;
    CEmptyExamInfoTip* m_emptyTip = nullptr;
    CWatchUpdateObject* m_watchUpdate = nullptr;
    ExamSettingInfo m_examSettingInfo;
    const bool m_selfStudy;
};
