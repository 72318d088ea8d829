#pragma once

// Turns an object's Qt properties into an editing form and keeps the edits
// in a value map of its own; the object itself is never written.
#include <QList>
#include <QMetaEnum>
#include <QMetaProperty>
#include <QObject>
#include <QVariantHash>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QSpinBox;
class QToolButton;
class QWidget;

class PropertyEditor : public QObject {
    Q_OBJECT
public:
    explicit PropertyEditor(QObject* parent = nullptr);
    // A null object only empties the editor.
    void readProperties(QObject* obj);
    // A new parentless form, or null before any property was read; obj gives
    // the "detail_" tooltips and may be null.
    QWidget* buildUi(QObject* obj = nullptr);
    QVariantHash values() const { return mProperties; }
    // Only names already in the map are taken; built controls stay as they are.
    void setValues(const QVariantHash& values);
    QString helpText() const;

private slots:
    void onFlagChange(QAction* action);
    void onEnumChange(int index);
    void onIntChange(int value);
    void onRealChange(qreal value);
    void onTextChange(const QString& value);
    void onBoolChange(bool value);

private:
    QWidget* createFlagsWidget(const QString& name, const QVariant& value, const QMetaEnum& me,
                               const QString& detail, QWidget* parent);
    QWidget* createEnumWidget(const QString& name, const QVariant& value, const QMetaEnum& me,
                              const QString& detail, QWidget* parent);
    QWidget* createIntWidget(const QString& name, int value, const QString& detail,
                             QWidget* parent);
    QWidget* createRealWidget(const QString& name, qreal value, const QString& detail,
                              QWidget* parent);
    QWidget* createTextWidget(const QString& name, const QString& value, bool readOnly,
                              const QString& detail, QWidget* parent);
    QWidget* createBoolWidget(const QString& name, bool value, const QString& detail,
                              QWidget* parent);
    void updateValue(const QString& name, const QVariant& value);

    QList<QMetaProperty> mMetaProperties;
    QVariantHash mProperties;
    QVariantHash mPropertyDetails;
};
