/*
 * Answers Qt's two plug-in questions: whether a device or format name belongs here, and which
 * handler reads it. A request that names "apng" is accepted by name alone, while create returns a
 * new handler bound to the device.
 */
#include "apngplugin.h"

#include "apnghandler.h"

QImageIOPlugin::Capabilities KtVoApngPlugin::capabilities(QIODevice* device,
                                                          const QByteArray& format) const {
    if (format == "apng") return CanRead;
    if (!format.isEmpty() || !device || !device->isOpen() || !device->isReadable()) return {};
    // Told nothing, claim only animations: a still PNG stays with Qt's own reader.
    return KtVoApngHandler::canRead(device, true) ? CanRead : Capabilities();
}

QImageIOHandler* KtVoApngPlugin::create(QIODevice* device, const QByteArray& format) const {
    Q_UNUSED(format)
    auto* handler = new KtVoApngHandler;
    handler->setDevice(device);
    handler->setFormat("apng");
    return handler;
}
