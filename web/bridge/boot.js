// Starts the bridge of this frame over the page's web channel. Only frames that
// the engine gives a channel transport get a bridge.
KtVoBridge.install(window, function (onHost) {
    if (typeof qt === 'undefined' || !qt || !qt.webChannelTransport) return false;
    var channel = new QWebChannel(qt.webChannelTransport, function (ready) {
        var host = ready.objects.ktvoBridgeHost;
        if (host) onHost(host);
    });
    // The transport belongs to the frame, not the document: a reply to the
    // previous document's call can land here after a reload. Our calls start
    // at a random number so such a reply finds no call of ours, and is dropped.
    var handleResponse = channel.handleResponse;
    channel.execId = 1 + Math.floor(Math.random() * 1e9);
    channel.handleResponse = function (message) {
        if (message && typeof channel.execCallbacks[message.id] === 'function') handleResponse(message);
    };
    return true;
});
