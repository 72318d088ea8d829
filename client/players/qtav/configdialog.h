#pragma once

// The non-modal settings window of the player code: one tab per page and
// Reset, Ok, Cancel and Apply over all of them.
#include <QDialog>
#include <QList>

class ConfigPageBase;
class QAbstractButton;
class QDialogButtonBox;
class QTabWidget;

class ConfigDialog : public QDialog {
    Q_OBJECT
public:
    // The one dialog, made on the first call and kept until exit; shown non-modally.
    static void display();
    // The dialog display() made, or null before the first call.
    static ConfigDialog* displayed();

    explicit ConfigDialog(QWidget* parent = nullptr);
    QList<ConfigPageBase*> pages() const { return mPages; }

private slots:
    void onButtonClicked(QAbstractButton* button);
    void onApply();
    void onCancel();
    void onReset();

private:
    QTabWidget* mpContent;
    QDialogButtonBox* mpButtonBox;
    QList<ConfigPageBase*> mPages;
};
