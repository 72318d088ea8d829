#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// A rounded dark search box: a search glyph, the line edit and a clear button
// that shows while there is text. Main thread only.
class CCommonSearchEdit : public QWidget {
    Q_OBJECT

public:
    explicit CCommonSearchEdit(int fontSize, QWidget* parent = nullptr);
    ~CCommonSearchEdit() override;

    void setPlaceholderText(const QString& text);
    void setText(const QString& text);
    QString text() const;

    QLineEdit* lineEdit() const { return m_lineEdit; }
    QPushButton* clearButton() const { return m_clearButton; }
    QLabel* searchIcon() const { return m_searchIcon; }

signals:
    void searchFocusIn();
    // Also first when Return is pressed: the box takes the focus then.
    void searchFocusOut();
    void searchTextChanged(QString text);
    void searchReturnPressed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_lineEdit = nullptr;
    QLabel* m_searchIcon = nullptr;
    QPushButton* m_clearButton = nullptr;
    int m_fontSize = 0;
};
