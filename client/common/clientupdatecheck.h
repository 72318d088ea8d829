#pragma once

#include <QObject>

#include <functional>

// What the classroom window and the help pages ask of the client's
// self-update, which sits above them in the program: one check, the offer of
// what it found, and the check's two outcomes. The program's update
// implements it, and the program names the maker at start-up. Main thread.
class IClientUpdateCheck : public QObject {
    Q_OBJECT

public:
    using Maker = std::function<IClientUpdateCheck*(QObject* parent)>;

    // The maker `create` uses; an empty one takes it back.
    static void setMaker(Maker maker);
    // A new checker with `parent`; nullptr (and a warning) without a maker.
    static IClientUpdateCheck* create(QObject* parent = nullptr);

    virtual void checkUpdate(bool withGreyRelease) = 0;
    virtual void promptUpdate(bool forceRemind, bool modal) = 0;

signals:
    void sigCheckUpdateResult(bool bUpdate, bool bEnterClass);
    void sigUpdateFinished(bool bQuit);

protected:
    explicit IClientUpdateCheck(QObject* parent = nullptr) : QObject(parent) {}
};
