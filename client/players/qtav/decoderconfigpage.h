#pragma once

// The decoder settings page: every registered video decoder as one item, a
// check box to use it and Up/Down for its place in the priority. Its result
// is Config's decoderPriorityNames. The name conversions serve the player
// widget as well.
#include <QFrame>
#include <QList>
#include <QStringList>
#include <QVariantHash>
#include <QVector>

#include "configpagebase.h"
#include "qtav_global.h"

class PropertyEditor;
class QCheckBox;
class QLabel;
class QToolButton;
class QVBoxLayout;

class DecoderConfigPage : public ConfigPageBase {
    Q_OBJECT
public:
    class DecoderItemWidget;

    explicit DecoderConfigPage(QWidget* parent = nullptr);
    QString name() const override;
    QVariantHash videoDecoderOptions() const;

    // Every non-empty name's id, in order; unknown names are dropped, duplicates stay.
    static QVector<QtAV::VideoDecoderId> idsFromNames(const QStringList& names);
    static QStringList idsToNames(const QVector<QtAV::VideoDecoderId>& ids);

    // The process-wide lists the page keeps: the display order after a move
    // (or registry order after a Config change) and the enabled ids.
    static QVector<QtAV::VideoDecoderId> displayOrderIds();
    static QVector<QtAV::VideoDecoderId> priorityIds();
    // Test seam: both lists empty again, as at start-up.
    static void resetIdListsForTesting();

    QList<DecoderItemWidget*> items() const { return mDecItems; }

public slots:
    void applyToUi() override;

protected:
    void applyFromUi() override;

private slots:
    void videoDecoderEnableChanged();
    void priorityUp();
    void priorityDown();
    void onDecSelected(DecoderItemWidget* item);
    void updateDecodersUi();
    void onConfigChanged();

private:
    QStringList enabledNames() const;
    void moved();

    QToolButton* mpUp;
    QToolButton* mpDown;
    QList<DecoderItemWidget*> mDecItems;
    DecoderItemWidget* mpSelectedDec = nullptr;
    QVBoxLayout* mpDecLayout;
};

class DecoderConfigPage::DecoderItemWidget : public QFrame {
    Q_OBJECT
public:
    explicit DecoderItemWidget(QWidget* parent = nullptr);
    void buildUiFor(QObject* obj);
    QVariantHash options() const;
    QString name() const;
    void setName(const QString& name);
    void setDescription(const QString& text);
    bool isChecked() const;
    void setChecked(bool checked);
    void setSelected(bool selected);
    bool isSelected() const { return mSelected; }
    QWidget* editorWidget() const { return mpEditorWidget; }

signals:
    void enableChanged();
    void selected(DecoderItemWidget* item);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private slots:
    void checkPressed();
    void toggleEditorVisible();

private:
    bool mSelected = false;
    QCheckBox* mpCheck;
    QLabel* mpDesc;
    PropertyEditor* mpEditor;
    QWidget* mpEditorWidget = nullptr;
};

using DecoderItemWidget = DecoderConfigPage::DecoderItemWidget;
