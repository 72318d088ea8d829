/*
 * Keeps one process-wide maker, built on first use, and passes create() on to it, so setMaker()
 * has to run before a checker is wanted.
 */
#include "clientupdatecheck.h"

#include <QDebug>

#include <utility>

namespace {

IClientUpdateCheck::Maker& updateMaker() {
    static IClientUpdateCheck::Maker maker;
    return maker;
}

}  // namespace

void IClientUpdateCheck::setMaker(Maker maker) {
    updateMaker() = std::move(maker);
}

IClientUpdateCheck* IClientUpdateCheck::create(QObject* parent) {
    if (!updateMaker()) {
        qWarning() << "IClientUpdateCheck::create: no update maker set, no check";
        return nullptr;
    }
    return updateMaker()(parent);
}
