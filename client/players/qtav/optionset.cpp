#include "optionset.h"

#include <QStringList>

#include <tuple>

Option::Option(const QString& name, Type type, const QString& description)
    : mType(type), mDescription(description) {
    setOption(name);
}

Option::Option(const QString& name, const QVariant& defaultValue, Type type,
               const QString& description)
    : mType(type), mDescription(description), mDefault(defaultValue) {
    setOption(name);
}

Option::Option() = default;

QVariant Option::value() const {
    return mValue.isValid() ? mValue : mDefault;
}

void Option::setType(Type type) {
    mType = type;
    if (type == NoToken) mValue = false;
}

namespace {
QString withoutPrefix(const QString& text, int n) {
    return text.mid(n);
}
}  // namespace

void Option::setOption(const QString& spec) {
    mShortName.clear();
    mLongName.clear();
    const int comma = spec.indexOf(',');
    if (comma <= 0) {
        if (spec.startsWith("--"))
            mLongName = withoutPrefix(spec, 2);
        else if (spec.startsWith("-"))
            mShortName = withoutPrefix(spec, 1);
        else
            mShortName = spec;
        return;
    }
    const QString a = spec.left(comma);
    const QString b = spec.mid(comma + 1);
    if (a.startsWith("--")) {
        mLongName = withoutPrefix(a, 2);
        if (!b.startsWith("--")) mShortName = b.startsWith("-") ? withoutPrefix(b, 1) : b;
    } else if (a.startsWith("-")) {
        mShortName = withoutPrefix(a, 1);
        if (b.startsWith("--"))
            mLongName = withoutPrefix(b, 2);
        else if (!b.startsWith("-"))
            mLongName = b;
    } else if (b.startsWith("--")) {
        mLongName = withoutPrefix(b, 2);
        mShortName = a;
    } else if (b.startsWith("-")) {
        mShortName = withoutPrefix(b, 1);
        mLongName = a;
    } else {
        mShortName = b;
        mLongName = a;
    }
}

QString Option::formatOption() const {
    if (mLongName.isEmpty()) return "-" + mShortName;
    if (mShortName.isEmpty()) return "--" + mLongName;
    return QString("-%1 [--%2]").arg(mShortName, mLongName);
}

QString Option::help() const {
    QString line = formatOption();
    if (mType == SingleToken)
        line += " value";
    else if (mType == MultiToken)
        line += " value1 ... valueN";
    line = line.leftJustified(33, ' ', false);
    line += mDescription;
    if (mDefault.isValid() && !mDefault.toString().isEmpty())
        line += " (default: " + mDefault.toString() + ")";
    return line;
}

bool Option::operator<(const Option& other) const {
    return std::make_tuple(int(mType), mShortName, mLongName, mDescription) <
           std::make_tuple(int(other.mType), other.mShortName, other.mLongName, other.mDescription);
}

// ---- OptionSet ----------------------------------------------------------------------

OptionSet& OptionSet::append(const Option& option) {
    mOptions.append(option);
    mGroups.insert(option, mCurrentGroup);
    return *this;
}

OptionSet& OptionSet::add(const QString& name, const QString& description) {
    return append(Option(name, Option::NoToken, description));
}

OptionSet& OptionSet::add(const QString& name, Option::Type type, const QString& description) {
    return append(Option(name, type, description));
}

OptionSet& OptionSet::add(const QString& name, const QVariant& defaultValue,
                          const QString& description) {
    return append(Option(name, defaultValue, Option::SingleToken, description));
}

OptionSet& OptionSet::add(const QString& name, const QVariant& defaultValue, Option::Type type,
                          const QString& description) {
    return append(Option(name, defaultValue, type, description));
}

bool OptionSet::parse(int argc, const char* const* argv) {
    if (mOptions.isEmpty()) return false;
    if (argc <= 1) return true;
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    mOptions = mGroups.keys();

    bool result = true;
    for (int i = 0; i < args.size(); ++i) {
        const QString arg = args.at(i);
        Option* hit = nullptr;
        if (arg.startsWith("--")) {
            const int eq = arg.indexOf('=');
            const QString name = eq < 0 ? arg.mid(2) : arg.mid(2, eq - 2);
            for (Option& o : mOptions) {
                if (o.longName() == name) {
                    hit = &o;
                    break;
                }
            }
            if (hit) {
                if (hit->type() == Option::NoToken)
                    hit->setValue(true);
                else if (eq >= 0)
                    hit->setValue(arg.mid(eq + 1));
                else if (i + 1 < args.size())
                    hit->setValue(args.at(++i));
                continue;
            }
        } else if (arg.startsWith("-")) {
            const QString name = arg.mid(1);
            for (Option& o : mOptions) {
                if (o.shortName() == name) {
                    hit = &o;
                    break;
                }
            }
            if (hit) {
                if (hit->type() == Option::NoToken)
                    hit->setValue(true);
                else if (i + 1 < args.size())
                    hit->setValue(args.at(++i));
                continue;
            }
        }
        qWarning("unknown option: %s", qUtf8Printable(arg));
        if (arg.startsWith("-")) result = false;
    }
    if (!result) print();
    return result;
}

Option OptionSet::option(const QString& name) const {
    for (const Option& o : mOptions)
        if (o.shortName() == name || o.longName() == name) return o;
    return Option();
}

QString OptionSet::help() const {
    QString text = mDescription;
    QStringList groups;
    for (auto it = mGroups.cbegin(); it != mGroups.cend(); ++it)
        if (!groups.contains(it.value())) groups << it.value();
    for (const QString& group : groups) {
        text += "\n" + group;
        for (auto it = mGroups.cbegin(); it != mGroups.cend(); ++it)
            if (it.value() == group) text += "\n  " + it.key().help();
    }
    return text;
}

void OptionSet::print() const {
    qDebug("%s", help().toUtf8().constData());
}
