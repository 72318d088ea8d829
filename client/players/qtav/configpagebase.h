#pragma once

// The base of every settings page: shows a group of Config settings in its
// controls and writes them back on request, at once or on Apply.
#include <QWidget>

class ConfigPageBase : public QWidget {
    Q_OBJECT
public:
    explicit ConfigPageBase(QWidget* parent = nullptr);
    virtual QString name() const = 0;
    bool applyOnUiChange() const { return mApplyOnUiChange; }
    void setApplyOnUiChange(bool on) { mApplyOnUiChange = on; }

public slots:
    void apply();
    // Back to Config's values.
    void cancel();
    // The caller has reset Config already.
    void reset();
    virtual void applyToUi() = 0;

protected:
    virtual void applyFromUi() = 0;

private:
    bool mApplyOnUiChange = true;
};
