/*
 * Copies an object's properties into a map from name to value, builds a form with one control per
 * property and records the user's edits in that map. readProperties() must run first, since
 * buildUi() and helpText() walk the list it fills. The control, or for flags its menu, carries the
 * property name as its object name; a change slot reads that name from sender() and passes the new
 * value to updateValue(). The form and the map are otherwise independent, so a later setValues()
 * is not shown in controls that already exist.
 */
#include "propertyeditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDebug>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include "playercommon.h"

namespace {
// QObject itself declares this property, so it turns up for every object read. It is kept out of
// the value map, the form and the help text.
const char kObjectName[] = "objectName";
// The help for a property "volume" is looked up as the property "detail_volume". It can be a
// dynamic property, which gets no control of its own because propertyCount() covers declared ones
// only.
QString detailName(const QString& name) {
    return "detail_" + name;
}
}  // namespace

PropertyEditor::PropertyEditor(QObject* parent) : QObject(parent) {}

void PropertyEditor::readProperties(QObject* obj) {
    // Emptied before the null check, so a null object leaves no values of the previous one behind.
    // The object is not kept after the call.
    mMetaProperties.clear();
    mProperties.clear();
    mPropertyDetails.clear();
    if (!obj) return;
    const QMetaObject* mo = obj->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty mp = mo->property(i);
        mMetaProperties.append(mp);
        const QString name = QString::fromLatin1(mp.name());
        QVariant v = mp.read(obj);
        // Enums and flags are stored as plain integers, which the combo box lookup and the bit
        // operations below expect: flags 1 and 4 together are stored as 5.
        if (mp.isEnumType() || mp.isFlagType()) v = v.toInt();
        mProperties.insert(name, v);
        const QVariant detail = obj->property(detailName(name).toLatin1().constData());
        // property() returns an invalid variant for an unknown name, so properties without a
        // detail get no entry.
        if (!detail.isNull()) mPropertyDetails.insert(name, detail.toString());
    }
    // Only the map loses the name; mMetaProperties still lists it, hence the skips in buildUi()
    // and helpText().
    mProperties.remove(kObjectName);
}

QWidget* PropertyEditor::buildUi(QObject* obj) {
    if (mMetaProperties.isEmpty()) return nullptr;
    auto* form = new QWidget;
    auto* grid = new QGridLayout;
    // With the layout already set on the form, addWidget() makes the form the parent of the
    // controls created with a null parent. Deleting the form therefore deletes them too.
    form->setLayout(grid);
    int row = 0;
    for (const QMetaProperty& mp : mMetaProperties) {
        const QString name = QString::fromLatin1(mp.name());
        if (name == QLatin1String(kObjectName)) continue;
        const QVariant value = mProperties.value(name);
        const QString detail =
            obj ? obj->property(detailName(name).toLatin1().constData()).toString() : QString();
        const QString label = tr(mp.name());
        // Flags must be tested before enums, because Qt reports isEnumType() as true for a flag
        // type as well.
        if (mp.isFlagType()) {
            QWidget* w = createFlagsWidget(name, value, mp.enumerator(), detail, nullptr);
            grid->addWidget(w, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
        } else if (mp.isEnumType()) {
            grid->addWidget(new QLabel(label), row, 0, Qt::AlignRight | Qt::AlignVCenter);
            grid->addWidget(createEnumWidget(name, value, mp.enumerator(), detail, nullptr), row, 1,
                            Qt::AlignLeft | Qt::AlignVCenter);
        } else {
            switch (int(mp.type())) {
                case QVariant::Int:
                case QVariant::UInt:
                case QVariant::LongLong:
                case QVariant::ULongLong:
                    grid->addWidget(new QLabel(label), row, 0, Qt::AlignRight | Qt::AlignVCenter);
                    grid->addWidget(createIntWidget(name, value.toInt(), detail, nullptr), row, 1,
                                    Qt::AlignLeft | Qt::AlignVCenter);
                    break;
                case QVariant::Double:
                    grid->addWidget(new QLabel(label), row, 0, Qt::AlignRight | Qt::AlignVCenter);
                    grid->addWidget(createRealWidget(name, value.toDouble(), detail, nullptr), row,
                                    1, Qt::AlignLeft | Qt::AlignVCenter);
                    break;
                case QVariant::Bool:
                    // The check box carries its own text, so it spans both columns instead of
                    // having a label.
                    grid->addWidget(createBoolWidget(name, value.toBool(), detail, nullptr), row, 0,
                                    1, 2, Qt::AlignLeft);
                    break;
                // Types without a control of their own are shown as text. A property that cannot
                // be written becomes a plain label here.
                default:
                    grid->addWidget(new QLabel(label), row, 0, Qt::AlignRight | Qt::AlignVCenter);
                    grid->addWidget(
                        createTextWidget(name, value.toString(), !mp.isWritable(), detail, nullptr),
                        row, 1, Qt::AlignLeft | Qt::AlignVCenter);
                    break;
            }
        }
        ++row;
    }
    return form;
}

void PropertyEditor::setValues(const QVariantHash& values) {
    // operator[] would insert a missing key, so without the contains() test an unknown name would
    // end up in values().
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (mProperties.contains(it.key())) mProperties[it.key()] = it.value();
}

// Gives one entry per property, for example "  * mode: enum Off=0,On=1", with the detail on a
// second line if there is one. The details come from readProperties(), so no object is needed
// here.
QString PropertyEditor::helpText() const {
    QString text;
    for (const QMetaProperty& mp : mMetaProperties) {
        const QString name = QString::fromLatin1(mp.name());
        if (name == QLatin1String(kObjectName)) continue;
        text += QString("  * %1: ").arg(name);
        if (mp.isEnumType()) {
            text += mp.isFlagType() ? "flag " : "enum ";
            const QMetaEnum me = mp.enumerator();
            QStringList keys;
            for (int i = 0; i < me.keyCount(); ++i)
                keys << QString("%1=%2").arg(QLatin1String(me.key(i))).arg(me.value(i));
            text += keys.join(',');
        } else {
            switch (int(mp.type())) {
                case QVariant::Int:
                    text += "int";
                    break;
                case QVariant::Double:
                    text += "real";
                    break;
                case QVariant::String:
                    text += "text";
                    break;
                case QVariant::Bool:
                    text += "bool";
                    break;
                // Other types are listed by name without a type word.
                default:
                    break;
            }
        }
        if (mPropertyDetails.contains(name))
            text +=
                QString("\n    > property detail: %1").arg(mPropertyDetails.value(name).toString());
        text += "\n";
    }
    return text;
}

QWidget* PropertyEditor::createFlagsWidget(const QString& name, const QVariant& value,
                                           const QMetaEnum& me, const QString& detail,
                                           QWidget* parent) {
    mProperties[name] = value;
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(tr(name.toUtf8().constData()));
    button->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new ClickableMenu(button);
    // The menu, not the button, sends triggered(), so onFlagChange() needs the name here as well.
    menu->setObjectName(name);
    button->setMenu(menu);
    const int flags = value.toInt();
    for (int i = 0; i < me.keyCount(); ++i) {
        QAction* a = menu->addAction(QString::fromLatin1(me.key(i)));
        a->setCheckable(true);
        a->setData(me.value(i));
        // With flags 5, the keys of value 1 and 4 start checked and the key of value 2 does not.
        a->setChecked(flags & me.value(i));
    }
    connect(menu, &QMenu::triggered, this, &PropertyEditor::onFlagChange);
    if (!detail.isEmpty()) button->setToolTip(detail);
    return button;
}

QWidget* PropertyEditor::createEnumWidget(const QString& name, const QVariant& value,
                                          const QMetaEnum& me, const QString& detail,
                                          QWidget* parent) {
    mProperties[name] = value;
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(false);
    for (int i = 0; i < me.keyCount(); ++i)
        box->addItem(QString::fromLatin1(me.key(i)), me.value(i));
    // readProperties() delivers an int, which is matched against the item data; a value that no
    // key has gives index -1 and nothing selected. A variant of another type is matched by the
    // key's text.
    if (value.type() == QVariant::Int)
        box->setCurrentIndex(box->findData(value, Qt::UserRole, Qt::MatchExactly));
    else
        box->setCurrentText(value.toString());
    // Connected only after filling: adding the first item already changes the current index and
    // would overwrite the stored value with the first key.
    connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PropertyEditor::onEnumChange);
    if (!detail.isEmpty()) box->setToolTip(detail);
    return box;
}

QWidget* PropertyEditor::createIntWidget(const QString& name, int value, const QString& detail,
                                         QWidget* parent) {
    mProperties[name] = value;
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setValue(value);
    // Connecting after setValue() keeps the initial value from being reported as an edit.
    connect(box, QOverload<int>::of(&QSpinBox::valueChanged), this, &PropertyEditor::onIntChange);
    if (!detail.isEmpty()) box->setToolTip(detail);
    return box;
}

QWidget* PropertyEditor::createRealWidget(const QString& name, qreal value, const QString& detail,
                                          QWidget* parent) {
    mProperties[name] = value;
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setValue(value);
    connect(box, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &PropertyEditor::onRealChange);
    if (!detail.isEmpty()) box->setToolTip(detail);
    return box;
}

QWidget* PropertyEditor::createTextWidget(const QString& name, const QString& value, bool readOnly,
                                          const QString& detail, QWidget* parent) {
    // From here on the map holds a string for this property, whatever type was read, even if the
    // user edits nothing.
    mProperties[name] = value;
    QWidget* w;
    if (readOnly) {
        w = new QLabel(value, parent);
    } else {
        auto* edit = new QLineEdit(value, parent);
        connect(edit, &QLineEdit::textChanged, this, &PropertyEditor::onTextChange);
        w = edit;
    }
    w->setObjectName(name);
    if (!detail.isEmpty()) w->setToolTip(detail);
    return w;
}

QWidget* PropertyEditor::createBoolWidget(const QString& name, bool value, const QString& detail,
                                          QWidget* parent) {
    mProperties[name] = value;
    auto* box = new QCheckBox(tr(name.toUtf8().constData()), parent);
    box->setObjectName(name);
    box->setChecked(value);
    // clicked() comes from the user's action only; a setChecked() from code does not emit it.
    connect(box, &QCheckBox::clicked, this, &PropertyEditor::onBoolChange);
    if (!detail.isEmpty()) box->setToolTip(detail);
    return box;
}

void PropertyEditor::onFlagChange(QAction* action) {
    const QString name = sender()->objectName();
    // Starts from the stored mask so that the other bits survive: unchecking 4 in a stored 5
    // leaves 1, and then checking 2 gives 3. The action's checked state is already the new one
    // when triggered() arrives.
    int v = mProperties.value(name).toInt();
    const int bit = action->data().toInt();
    if (action->isChecked())
        v |= bit;
    else
        v &= ~bit;
    updateValue(name, v);
}

void PropertyEditor::onEnumChange(int index) {
    auto* box = qobject_cast<QComboBox*>(sender());
    if (!box) return;
    // Stores the enum value, not the list position: with keys of value 0, 2 and 4, index 1 stores
    // 2.
    updateValue(box->objectName(), box->itemData(index));
}

void PropertyEditor::onIntChange(int value) {
    // sender() is null outside a signal, so this slot and the two after it must not be called
    // directly.
    updateValue(sender()->objectName(), value);
}

void PropertyEditor::onRealChange(qreal value) {
    updateValue(sender()->objectName(), value);
}

void PropertyEditor::onTextChange(const QString& value) {
    updateValue(sender()->objectName(), value);
}

void PropertyEditor::onBoolChange(bool value) {
    updateValue(sender()->objectName(), value);
}

void PropertyEditor::updateValue(const QString& name, const QVariant& value) {
    // A form can outlive the properties it was built from. After another readProperties() its
    // controls still send edits, and names the map no longer holds are dropped here.
    if (name.isEmpty() || !mProperties.contains(name)) return;
    qDebug() << name << " >>> " << value;
    mProperties[name] = value;
}
