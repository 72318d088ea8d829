#pragma once

#include <QFrame>
#include <QList>
#include <QPair>
#include <QPointer>

class QLabel;
class QMenu;
class QPushButton;

// A caption with a small drop-down button that opens a styled menu of
// (text, value) choices and reports the chosen value, also when it is the
// current one. Main thread only.
class CComboLabel : public QFrame {
    Q_OBJECT

public:
    explicit CComboLabel(QWidget* parent = nullptr);
    ~CComboLabel() override;

    void setText(const QString& text);
    void setDropDownIcon(const QString& glyph, int pixelSize);
    // Display text and value of each choice.
    void setItemList(const QList<QPair<QString, QString>>& items);
    // The value of the choice shown as selected.
    void setCurrentText(const QString& value);
    QString currentText() const { return m_currentText; }

    QLabel* textLabel() const { return m_textLabel; }
    QPushButton* dropDownButton() const { return m_dropDownButton; }
    QMenu* menu() const;

signals:
    void sigSelectionChanged(QString select);

public slots:
    // Opens the menu modally (or shows the open one); false hides it.
    void onShowSelectMenu(bool visible);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void resetDropDownButton();

    QLabel* m_textLabel = nullptr;
    QPushButton* m_dropDownButton = nullptr;
    QList<QPair<QString, QString>> m_itemList;
    QString m_currentText;
    QPointer<QMenu> m_menu;
};
