/*
 * Builds one settings window from six pages and passes each button click on to them in turn. The
 * pages do the reading and writing of their settings; the dialog decides only when that happens.
 * Edits are held in the controls until Ok or Apply, which first lets the pages write to Config and
 * then saves the file once.
 */
#include "configdialog.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "avfilterconfigpage.h"
#include "avformatconfigpage.h"
#include "captureconfigpage.h"
#include "config.h"
#include "decoderconfigpage.h"
#include "miscpage.h"
#include "shaderpage.h"

namespace {
// Returns a reference to the pointer, so display() can fill it in while displayed() reads the same
// variable without creating a dialog.
ConfigDialog*& theDialog() {
    static ConfigDialog* dialog = nullptr;
    return dialog;
}
}  // namespace

void ConfigDialog::display() {
    // Made once and never deleted: closing only hides it.
    ConfigDialog*& dialog = theDialog();
    if (!dialog) dialog = new ConfigDialog;
    dialog->show();
}

ConfigDialog* ConfigDialog::displayed() {
    return theDialog();
}

ConfigDialog::ConfigDialog(QWidget* parent) : QDialog(parent) {
    auto* box = new QVBoxLayout;
    // Keeps the window at the layout's size hint: the user cannot resize it, and it follows when
    // the content asks for another size.
    box->setSizeConstraint(QLayout::SetFixedSize);
    setLayout(box);
    mpContent = new QTabWidget;
    mpContent->setTabPosition(QTabWidget::West);
    mpButtonBox = new QDialogButtonBox(Qt::Horizontal);
    box->addWidget(mpContent);
    box->addWidget(mpButtonBox);
    mpButtonBox->addButton(tr("Reset"), QDialogButtonBox::ResetRole);
    mpButtonBox->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
    mpButtonBox->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
    mpButtonBox->addButton(tr("Apply"), QDialogButtonBox::ApplyRole);
    connect(mpButtonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(mpButtonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Ok and Cancel raise clicked() as well as accepted() or rejected(), so the pages are handled
    // here while accept() and reject() only close the window. Reset and Apply raise clicked()
    // alone, which leaves the window open.
    connect(mpButtonBox, &QDialogButtonBox::clicked, this, &ConfigDialog::onButtonClicked);

    // The order here is the order of the tabs and of every later apply, cancel and reset pass.
    mPages << new MiscPage << new CaptureConfigPage << new DecoderConfigPage
           << new AVFormatConfigPage << new AVFilterConfigPage << new ShaderPage;
    for (ConfigPageBase* page : mPages) {
        page->applyToUi();
        // Pages start in the mode that writes each edit to Config at once. Here edits must wait
        // for Ok or Apply, so it is switched off.
        page->setApplyOnUiChange(false);
        // The tab widget becomes the page's parent and deletes it; mPages only refers to it.
        mpContent->addTab(page, page->name());
    }
}

void ConfigDialog::onButtonClicked(QAbstractButton* button) {
    const QDialogButtonBox::ButtonRole role = mpButtonBox->buttonRole(button);
    qDebug("QDialogButtonBox clicked role=%d", int(role));
    switch (role) {
        case QDialogButtonBox::AcceptRole:
        case QDialogButtonBox::ApplyRole:
            qDebug("QDialogButtonBox ApplyRole clicked");
            onApply();
            break;
        case QDialogButtonBox::RejectRole:
        case QDialogButtonBox::DestructiveRole:
            onCancel();
            break;
        case QDialogButtonBox::ResetRole:
            qDebug("QDialogButtonBox ResetRole clicked");
            onReset();
            break;
        default:
            break;
    }
}

// Saving comes after the loop, so the file receives the values of all pages in one write.
void ConfigDialog::onApply() {
    for (ConfigPageBase* page : mPages) page->apply();
    Config::instance().save();
}

void ConfigDialog::onCancel() {
    for (ConfigPageBase* page : mPages) page->cancel();
}

// Config goes first because a page's reset() only refills its controls and does not alter any
// setting itself.
void ConfigDialog::onReset() {
    Config::instance().reset();
    for (ConfigPageBase* page : mPages) page->reset();
}
