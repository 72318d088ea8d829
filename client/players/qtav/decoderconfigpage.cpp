/*
 * Shows one row per video decoder, with a check box for use and the row order for priority, and
 * turns the rows into the name list kept in Config. Two process-wide id lists sit between them:
 * one for the enabled decoders, one for the order of all rows. User actions update the lists from
 * the rows and, in immediate mode, write Config; a change in Config refills the lists and then
 * rearranges the rows. Names are the common key between rows, ids and Config.
 */
#include "decoderconfigpage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "config.h"
#include "propertyeditor.h"
#include "qtav_videodecoder.h"

namespace {
// One pair for every page of the process; never freed before exit.
QVector<QtAV::VideoDecoderId>& sDisplayOrderIds() {
    static auto* ids = new QVector<QtAV::VideoDecoderId>;
    return *ids;
}
QVector<QtAV::VideoDecoderId>& sPriorityIds() {
    static auto* ids = new QVector<QtAV::VideoDecoderId>;
    return *ids;
}
}  // namespace

// Keeps order and duplicates but drops empty names and names whose id is 0. The result can thus be
// shorter than the input, and positions in the two lists need not match: with a known "A", {"",
// "A", "A"} gives the id of A twice.
QVector<QtAV::VideoDecoderId> DecoderConfigPage::idsFromNames(const QStringList& names) {
    QVector<QtAV::VideoDecoderId> ids;
    for (const QString& name : names) {
        if (name.isEmpty()) continue;
        const QtAV::VideoDecoderId id = QtAV::VideoDecoder::id(name.toLatin1().constData());
        if (id != 0) ids.append(id);
    }
    return ids;
}

QStringList DecoderConfigPage::idsToNames(const QVector<QtAV::VideoDecoderId>& ids) {
    QStringList names;
    for (QtAV::VideoDecoderId id : ids)
        names.append(QString::fromLatin1(QtAV::VideoDecoder::name(id)));
    return names;
}

// Returns a copy, so a caller holds the order as it was at the call. The list stays empty until a
// row is moved or Config reports a new name list; the constructor does not fill it.
QVector<QtAV::VideoDecoderId> DecoderConfigPage::displayOrderIds() {
    return sDisplayOrderIds();
}
QVector<QtAV::VideoDecoderId> DecoderConfigPage::priorityIds() {
    return sPriorityIds();
}
// The lists outlive any single page, so a test that needs a fresh start has to empty them.
void DecoderConfigPage::resetIdListsForTesting() {
    sDisplayOrderIds().clear();
    sPriorityIds().clear();
}

DecoderConfigPage::DecoderConfigPage(QWidget* parent) : ConfigPageBase(parent) {
    setWindowTitle(tr("Video decoder config page"));
    auto* outer = new QVBoxLayout;
    setLayout(outer);
    outer->addSpacerItem(new QSpacerItem(320, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(this);
    auto* contentLayout = new QVBoxLayout;
    contentLayout->setSpacing(0);
    content->setLayout(contentLayout);
    auto* inner = new QVBoxLayout;
    inner->setSpacing(0);
    inner->addWidget(new QLabel(
        QString("%1 %2 (%3)").arg(tr("Decoder"), tr("Priorities"), tr("reopen is required"))));

    const QStringList stored = Config::instance().decoderPriorityNames();
    sPriorityIds() = idsFromNames(stored);
    // Duplicates are removed for the rows only, so that a name stored twice does not get two rows;
    // the priority list set above keeps them.
    QStringList unique = stored;
    unique.removeDuplicates();
    const QVector<QtAV::VideoDecoderId> enabled = idsFromNames(unique);
    QVector<QtAV::VideoDecoderId> shown = enabled;
    // Enabled decoders come first in their priority order, then the remaining registered ones.
    // With {B, A, B} stored and A, B, C registered, the rows are B, A, C, and C is unchecked.
    for (QtAV::VideoDecoderId id : QtAV::VideoDecoder::registered())
        if (!enabled.contains(id)) shown.append(id);

    mpDecLayout = new QVBoxLayout;
    for (QtAV::VideoDecoderId id : shown) {
        // This decoder exists only to supply its name, description and properties, and is
        // destroyed at the end of the pass. Nothing may use it later, so the row takes what it
        // needs now.
        std::unique_ptr<QtAV::VideoDecoder> decoder(QtAV::VideoDecoder::create(id));
        // A registered id that makes no decoder has nothing to show.
        if (!decoder) {
            qWarning("into DecoderConfigPage: decoder id %d makes no decoder; skipped", id);
            continue;
        }
        auto* item = new DecoderItemWidget(content);
        item->buildUiFor(decoder.get());
        mDecItems.append(item);
        item->setName(decoder->name());
        item->setDescription(decoder->description());
        item->setChecked(enabled.contains(id));
        // Connected after setChecked() on purpose. An earlier connection would run
        // videoDecoderEnableChanged() while rows are still missing, and the priority list would be
        // overwritten with a partial one.
        connect(item, &DecoderItemWidget::enableChanged, this,
                &DecoderConfigPage::videoDecoderEnableChanged);
        connect(item, &DecoderItemWidget::selected, this, &DecoderConfigPage::onDecSelected);
        mpDecLayout->addWidget(item);
    }
    inner->addLayout(mpDecLayout);
    inner->addSpacerItem(
        new QSpacerItem(width(), 10, QSizePolicy::Ignored, QSizePolicy::Expanding));

    mpUp = new QToolButton(content);
    mpUp->setObjectName("up");
    mpUp->setText(tr("Up"));
    connect(mpUp, &QToolButton::clicked, this, &DecoderConfigPage::priorityUp);
    mpDown = new QToolButton(content);
    mpDown->setObjectName("down");
    mpDown->setText(tr("Down"));
    connect(mpDown, &QToolButton::clicked, this, &DecoderConfigPage::priorityDown);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(mpUp);
    buttons->addWidget(mpDown);
    inner->addLayout(buttons);
    inner->addSpacerItem(
        new QSpacerItem(width(), 10, QSizePolicy::Ignored, QSizePolicy::Expanding));

    contentLayout->addLayout(inner);
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // With the page as receiver, Qt drops the connection when the page is destroyed, which matters
    // because the Config object is shared.
    connect(&Config::instance(), &Config::decoderPriorityNamesChanged, this,
            &DecoderConfigPage::onConfigChanged);
}

QString DecoderConfigPage::name() const {
    return tr("Decoder");
}

// Covers unchecked decoders too, keyed by decoder name.
QVariantHash DecoderConfigPage::videoDecoderOptions() const {
    QVariantHash options;
    for (DecoderItemWidget* item : mDecItems) options.insert(item->name(), item->options());
    return options;
}

// Follows mDecItems from top to bottom, so a row's place is its priority and unchecked rows simply
// fall out.
QStringList DecoderConfigPage::enabledNames() const {
    QStringList names;
    for (DecoderItemWidget* item : mDecItems)
        if (item->isChecked()) names << item->name();
    return names;
}

// Works from the two shared id lists, not from Config directly.
void DecoderConfigPage::applyToUi() {
    updateDecodersUi();
}

void DecoderConfigPage::applyFromUi() {
    const QStringList names = enabledNames();
    sPriorityIds() = idsFromNames(names);
    // If the names differ from the stored ones, the signal runs onConfigChanged() before this call
    // returns. The names were therefore collected and the priority list set beforehand.
    Config::instance().setDecoderPriorityNames(names);
}

void DecoderConfigPage::videoDecoderEnableChanged() {
    const QStringList names = enabledNames();
    sPriorityIds() = idsFromNames(names);
    // In immediate mode the change goes straight to Config; otherwise Config is left until
    // applyFromUi() runs.
    if (applyOnUiChange()) Config::instance().setDecoderPriorityNames(names);
}

void DecoderConfigPage::priorityUp() {
    if (!mpSelectedDec) return;
    const int i = mDecItems.indexOf(mpSelectedDec);
    // Covers both the top row (0) and a row that is not in the list (-1).
    if (i <= 0) return;
    // Moves the neighbour down instead of the selected row up, which gives the same order. With B
    // selected in A, B, C, i is 1: taking A leaves B, C, and inserting it at 1 gives B, A, C.
    DecoderItemWidget* above = mDecItems.takeAt(i - 1);
    mDecItems.insert(i, above);
    // The layout holds just the rows, in the same order as mDecItems, so one index serves both.
    // Any move must be made in both, or later moves would hit the wrong row.
    mpDecLayout->removeWidget(above);
    mpDecLayout->insertWidget(i, above);
    moved();
}

void DecoderConfigPage::priorityDown() {
    if (!mpSelectedDec) return;
    const int i = mDecItems.indexOf(mpSelectedDec);
    if (i < 0 || i + 1 >= mDecItems.size()) return;
    // The mirror of priorityUp(). With B selected in A, B, C, taking C and inserting it at 1 gives
    // A, C, B.
    DecoderItemWidget* below = mDecItems.takeAt(i + 1);
    mDecItems.insert(i, below);
    mpDecLayout->removeWidget(below);
    mpDecLayout->insertWidget(i, below);
    moved();
}

// After a move the enabled set is Config's, not the check boxes'.
void DecoderConfigPage::moved() {
    const QStringList configured = Config::instance().decoderPriorityNames();
    QStringList all;
    QStringList enabled;
    for (DecoderItemWidget* item : mDecItems) {
        all << item->name();
        if (configured.contains(item->name(), Qt::CaseSensitive)) enabled << item->name();
    }
    // Unchecked rows are recorded here as well, so updateDecodersUi() can rebuild the full order
    // and not just that of the enabled rows.
    sDisplayOrderIds() = idsFromNames(all);
    sPriorityIds() = idsFromNames(enabled);
    if (applyOnUiChange()) Config::instance().setDecoderPriorityNames(enabled);
}

void DecoderConfigPage::onDecSelected(DecoderItemWidget* item) {
    if (item == mpSelectedDec) return;
    // The new row has already highlighted itself in checkPressed(), so only the old one needs
    // clearing. This keeps a single row selected.
    if (mpSelectedDec) mpSelectedDec->setSelected(false);
    mpSelectedDec = item;
}

void DecoderConfigPage::updateDecodersUi() {
    // Copied before the loop, because setChecked() below can raise enableChanged(), and
    // videoDecoderEnableChanged() then rewrites the shared priority list.
    const QStringList enabled = idsToNames(sPriorityIds());
    const QStringList ordered = idsToNames(sDisplayOrderIds());
    int pos = 0;
    for (const QString& name : ordered) {
        DecoderItemWidget* found = nullptr;
        // Rows before pos are already in place, so the search starts there. With rows A, B, C and
        // the order C, A, the first pass moves C to the front, giving C, A, B; the second finds A
        // already at 1, and B stays last.
        for (int j = pos; j < mDecItems.size(); ++j) {
            if (mDecItems.at(j)->name() == name) {
                found = mDecItems.at(j);
                break;
            }
        }
        if (!found) break;
        found->setChecked(enabled.contains(name, Qt::CaseSensitive));
        if (mDecItems.indexOf(found) != pos) {
            mDecItems.removeOne(found);
            mDecItems.insert(pos, found);
        }
        if (mpDecLayout->indexOf(found) != pos) {
            mpDecLayout->removeWidget(found);
            mpDecLayout->insertWidget(pos, found);
        }
        ++pos;
    }
}

void DecoderConfigPage::onConfigChanged() {
    // Both lists are refreshed before the rows, since updateDecodersUi() looks at nothing else.
    // This also runs for changes that the page itself wrote to Config.
    sPriorityIds() = idsFromNames(Config::instance().decoderPriorityNames());
    sDisplayOrderIds() = QtAV::VideoDecoder::registered();
    updateDecodersUi();
}

// ---- DecoderItemWidget --------------------------------------------------------------

DecoderItemWidget::DecoderItemWidget(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    mpEditor = new PropertyEditor(this);
    auto* box = new QVBoxLayout;
    setLayout(box);
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    box->addWidget(line);
    auto* row = new QHBoxLayout;
    mpCheck = new QCheckBox;
    auto* expand = new QToolButton;
    expand->setObjectName("expand");
    expand->setText("+");
    connect(expand, &QToolButton::clicked, this, &DecoderItemWidget::toggleEditorVisible);
    row->addWidget(mpCheck);
    row->addWidget(expand);
    box->addLayout(row);
    mpDesc = new QLabel;
    box->addWidget(mpDesc);
    // The check box takes its own mouse presses, so they do not reach mousePressEvent().
    // Connecting pressed() makes a click on the box select the row just like a click beside it.
    connect(mpCheck, &QCheckBox::pressed, this, &DecoderItemWidget::checkPressed);
    // toggled() also fires when code changes the state through setChecked(), but not when the
    // state stays the same.
    connect(mpCheck, &QCheckBox::toggled, this, &DecoderItemWidget::enableChanged);
}

void DecoderItemWidget::buildUiFor(QObject* obj) {
    mpEditor->readProperties(obj);
    QWidget* form = mpEditor->buildUi(obj);
    // An object without an editor form leaves the row with just its check box and description;
    // toggleEditorVisible() then has nothing to open.
    if (!form) return;
    mpEditorWidget = form;
    form->setEnabled(true);
    layout()->addWidget(form);
    // Starts closed, to match the "+" on the button.
    form->hide();
}

QVariantHash DecoderItemWidget::options() const {
    return mpEditor->values();
}

QString DecoderItemWidget::name() const {
    // The check box text is the only place where the row keeps its name. It is used to look up
    // decoder ids and is stored in Config, so it must stay the exact decoder name, without
    // translation or decoration.
    return mpCheck->text();
}

void DecoderItemWidget::setName(const QString& name) {
    mpCheck->setText(name);
}

void DecoderItemWidget::setDescription(const QString& text) {
    mpDesc->setText(text);
}

bool DecoderItemWidget::isChecked() const {
    return mpCheck->isChecked();
}

void DecoderItemWidget::setChecked(bool checked) {
    mpCheck->setChecked(checked);
}

void DecoderItemWidget::setSelected(bool selected) {
    mSelected = selected;
    update();
}

void DecoderItemWidget::checkPressed() {
    mSelected = true;
    update();
    // Tells the page, which clears the highlight of the row selected before.
    emit selected(this);
}

void DecoderItemWidget::mousePressEvent(QMouseEvent*) {
    checkPressed();
}

void DecoderItemWidget::paintEvent(QPaintEvent* event) {
    if (mSelected) {
        QPainter painter(this);
        // An alpha of 100 out of 255, about 39 percent, tints the row and lets the background show
        // through. The child widgets are painted afterwards, on top of it.
        painter.fillRect(rect(), QColor(0, 100, 200, 100));
    }
    QWidget::paintEvent(event);
}

void DecoderItemWidget::toggleEditorVisible() {
    if (!mpEditorWidget) return;
    // The form's own shown/hidden state, whether or not the page is on screen.
    const bool show = mpEditorWidget->isHidden();
    mpEditorWidget->setVisible(show);
    // sender() is set only while a signal is being delivered. On a direct call it is null, and the
    // button text is left as it was.
    if (auto* button = qobject_cast<QToolButton*>(sender())) button->setText(show ? "-" : "+");
    // Lets the container of the rows take its new size after the form has opened or closed.
    if (parentWidget()) parentWidget()->adjustSize();
}
