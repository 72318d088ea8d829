#pragma once

#include <QString>
#include <QWidget>

class CCommonSearchEdit;
class QPushButton;

// The student list's search bar: the box and its cancel button. Focus in
// opens the search, typing edits it, Return or leaving the box finishes it,
// cancel (or leaving an empty box) closes it. Main thread only.
class CStudentSearchWidget : public QWidget {
    Q_OBJECT

public:
    // Longer texts are cut: no name is that long, and every keystroke is a run.
    static constexpr int kMaxTextLength = 64;

    explicit CStudentSearchWidget(QWidget* parent = nullptr);
    ~CStudentSearchWidget() override;

    // Puts the text into the box without its signals.
    void setSearchText(const QString& text);
    QString searchText() const;

    CCommonSearchEdit* searchEdit() const { return m_searchEdit; }
    QPushButton* cancelButton() const { return m_cancelButton; }

signals:
    void cancelSearch();
    void startSearch();
    void editingSearch(QString text);
    void finishSearch(QString text, bool insideEmit);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onFocusIn();
    void onFocusOut();
    void onCancelClicked();

    CCommonSearchEdit* m_searchEdit = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
