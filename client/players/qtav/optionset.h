/*
 * Declares a copyable Option and the OptionSet that stores such options in a list. A lookup by
 * name returns an Option by value, so changing the result leaves the set as it was, and value()
 * and operator[] both go through option(). setGroup() only replaces the stored current group, so
 * its place among the add() calls matters.
 */
#pragma once

// A small command-line parser of the player code: options with a short and a
// long name, a value kind, a description and a default, kept in named groups.
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

class Option {
public:
    enum Type { NoToken = 0, SingleToken = 1, MultiToken = 2 };

    Option(const QString& name, Type type, const QString& description);
    Option(const QString& name, const QVariant& defaultValue, Type type,
           const QString& description);
    Option();

    QString shortName() const { return mShortName; }
    QString longName() const { return mLongName; }
    QString description() const { return mDescription; }
    Type type() const { return mType; }
    QVariant value() const;
    void setValue(const QVariant& value) { mValue = value; }
    // Only mValue counts here: a default alone leaves the option unset, and setValue(QVariant())
    // makes it unset again.
    bool isSet() const { return mValue.isValid(); }
    bool isValid() const { return !mShortName.isEmpty() || !mLongName.isEmpty(); }
    void setType(Type type);
    // "name" alone or two names split by a comma (see the .cpp).
    void setOption(const QString& spec);
    QString formatOption() const;
    QString help() const;

    // QMap needs this as a strict weak ordering, because mGroups is keyed by Option.
    bool operator<(const Option& other) const;

private:
    Type mType = NoToken;
    QString mShortName;
    QString mLongName;
    QString mDescription;
    QVariant mDefault;
    QVariant mValue;
};

class OptionSet {
public:
    void setDescription(const QString& text) { mDescription = text; }
    void setGroup(const QString& group) { mCurrentGroup = group; }
    OptionSet& add(const QString& name, const QString& description);
    OptionSet& add(const QString& name, Option::Type type, const QString& description);
    // An integer selects this overload, since int does not convert to Option::Type: add("height",
    // 450, text) passes 450 as the default.
    OptionSet& add(const QString& name, const QVariant& defaultValue, const QString& description);
    OptionSet& add(const QString& name, const QVariant& defaultValue, Option::Type type,
                   const QString& description);

    bool parse(int argc, const char* const* argv);
    Option option(const QString& name) const;
    QVariant value(const QString& name) const { return option(name).value(); }
    QVariant operator[](const QString& name) const { return value(name); }
    QString help() const;
    void print() const;

private:
    OptionSet& append(const Option& option);

    QString mDescription;
    QString mCurrentGroup;
    QList<Option> mOptions;
    QMap<Option, QString> mGroups;
};
