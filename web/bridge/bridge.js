// Page side of the client's bridge: the window object "QCefClient" of one
// frame, and the renderer's routing of the host's two messages to it.
//
// The host injects this file, with the channel's client code and boot.js, into
// the main world of every frame at document creation. Everything lives in the
// injector's function scope; the page sees only window.QCefClient.
//
// Messages cross the channel as (frame id, name, entries); every entry carries
// its value type ("null", "bool", "int", "double", "string", "dictionary"),
// because the channel's JSON alone cannot tell 2 from 2.0. A dictionary's
// value is a list of [key, entry] pairs, in the sender's order.
var KtVoBridge = (function () {
    'use strict';

    var MSG_INVOKE_METHOD = 'QCefClient#InvokeMethodNotify';
    var MSG_JS_INVOKE_C = 'QCefClient#JSInvokeCNotify';
    var MSG_TRIGGER_EVENT = 'QCefClient#TriggerEventNotify';
    var MSG_TRIGGER_JS_INVOKE_C = 'QCefClient#TriggerJSInvokeC';
    var PID_BROWSER = 'browser';

    var ERR_COUNT = 'Invalid parameters; expecting 2 parameters';
    var ERR_NAME = 'Invalid parameters; parameter 1 is expecting a string';
    var ERR_LISTENER = 'Invalid parameters; parameter 2 is expecting a function';

    var FUNCTION_NAMES = ['invokeMethod', 'addEventListener', 'removeEventListener',
                          'invokeMethodWhithCallback'];

    // Taken before any page script runs: pages and their libraries may patch
    // the built-ins later, and the bridge must not depend on that.
    var apply = Reflect.apply;
    var defineProperty = Object.defineProperty;
    var createObject = Object.create;
    var isArray = Array.isArray;
    var mathRandom = Math.random;
    var mathFloor = Math.floor;

    // What V8 reports for a property set read-only: not writable, still
    // enumerable and configurable.
    function defineReadOnly(target, key, value) {
        defineProperty(target, key,
                       {value: value, writable: false, enumerable: true, configurable: true});
    }

    function removeAt(list, index) {
        for (var i = index; i + 1 < list.length; ++i) list[i] = list[i + 1];
        list.length = list.length - 1;
    }

    function copyList(list) {
        var copy = [];
        for (var i = 0; i < list.length; ++i) copy[i] = list[i];
        return copy;
    }

    // ---- typed entries -------------------------------------------------------

    function isInt32(value) {
        // -0 is a double to V8, like every number outside the 32-bit range.
        return typeof value === 'number' && (value | 0) === value && !(value === 0 && 1 / value < 0);
    }

    function entry(type, value) { return {type: type, value: value}; }

    function doubleEntry(value) {
        // JSON has no NaN or infinities; they travel as their names.
        if (value !== value) return entry('double', 'NaN');
        if (value === Infinity) return entry('double', 'Infinity');
        if (value === -Infinity) return entry('double', '-Infinity');
        return entry('double', value);
    }

    // One page argument as an entry of "QCefClient#InvokeMethodNotify".
    function toEntry(value) {
        if (typeof value === 'boolean') return entry('bool', value);
        if (isInt32(value)) return entry('int', value);
        if (typeof value === 'number') return doubleEntry(value);
        if (typeof value === 'string') return entry('string', value);
        return entry('null', null);
    }

    function isEntry(e, type) {
        return e !== null && typeof e === 'object' && e.type === type;
    }

    function isStringEntry(e) { return isEntry(e, 'string') && typeof e.value === 'string'; }
    function isDictionaryEntry(e) { return isEntry(e, 'dictionary') && isArray(e.value); }

    // Entries read without type checks: another type reads as 0 or "".
    function readInt(e) { return isEntry(e, 'int') && isInt32(e.value) ? e.value : 0; }
    function readString(e) { return isStringEntry(e) ? e.value : ''; }

    // The script value of an event data entry, or undefined for the types an
    // event object leaves out.
    function eventValue(e) {
        if (e === null || typeof e !== 'object') return undefined;
        var v = e.value;
        switch (e.type) {
        case 'bool': return typeof v === 'boolean' ? v : undefined;
        case 'int': return isInt32(v) ? v : undefined;
        case 'double':
            if (typeof v === 'number') return v;
            if (v === 'NaN') return NaN;
            if (v === 'Infinity') return Infinity;
            if (v === '-Infinity') return -Infinity;
            return undefined;
        case 'string': return typeof v === 'string' ? v : undefined;
        default: return undefined;
        }
    }

    // ---- page option reads ---------------------------------------------------

    function isObject(value) {
        return (typeof value === 'object' && value !== null) || typeof value === 'function';
    }

    // A property whose getter throws counts as absent.
    function readProperty(object, key) {
        try {
            return object[key];
        } catch (e) {
            return undefined;
        }
    }

    function optionString(object, key) {
        var v = readProperty(object, key);
        return typeof v === 'string' ? v : '';
    }

    function optionInt(object, key) {
        var v = readProperty(object, key);
        return isInt32(v) ? v : 0;
    }

    // ---- the frame -----------------------------------------------------------

    // The frame of one document: its random 32-bit id and the road to the host.
    // Messages sent before the channel is up wait here, in order.
    function Frame(id, isTop) {
        this.id = id;
        this.isTop = isTop;
        this.host = null;
        this.pending = [];
        this.released = false;
    }

    Frame.prototype.SendProcessMessage = function (target, name, entries) {
        if (this.host) {
            this.host.postMessage(this.id, name, entries);
        } else {
            this.pending[this.pending.length] = [name, entries];
        }
    };

    Frame.prototype.attach = function (host) {
        this.host = host;
        host.frameCreated(this.id, this.isTop);
        var waiting = this.pending;
        this.pending = [];
        for (var i = 0; i < waiting.length; ++i) host.postMessage(this.id, waiting[i][0], waiting[i][1]);
    };

    Frame.prototype.release = function () {
        if (this.released) return;
        this.released = true;
        if (this.host) this.host.frameReleased(this.id);
    };

    Frame.prototype.GetIdentifier = function () { return this.id; };

    // ---- QCefClient ----------------------------------------------------------

    // One handler serves the four functions of one bridge. It holds the
    // bridge's registries, not the bridge.
    function V8Handler(browser, frame, listenerMap, callbackList) {
        this.browser = browser;
        this.frame = frame;
        this.listenerMap = listenerMap;
        this.callbackList = callbackList;
    }

    // Returns {handled, retval, exception}; the function wrapper throws.
    V8Handler.prototype.Execute = function (name, object, args, context) {
        if (name === 'invokeMethod') return this.invokeMethod(args);
        if (name === 'addEventListener') return this.addEventListener(args, context);
        if (name === 'removeEventListener') return this.removeEventListener(args);
        if (name === 'invokeMethodWhithCallback') return this.invokeMethodWhithCallback(args, context);
        return {handled: false};
    };

    function checkListenerArguments(args) {
        if (args.length !== 2) return ERR_COUNT;
        if (typeof args[0] !== 'string') return ERR_NAME;
        if (typeof args[1] !== 'function') return ERR_LISTENER;
        return undefined;
    }

    V8Handler.prototype.invokeMethod = function (args) {
        var entries = [entry('int', this.frame.GetIdentifier() | 0), entry('string', 'invokeMethod')];
        for (var i = 0; i < args.length; ++i) entries[entries.length] = toEntry(args[i]);
        if (this.browser) this.frame.SendProcessMessage(PID_BROWSER, MSG_INVOKE_METHOD, entries);
        return {handled: true, retval: undefined};
    };

    V8Handler.prototype.addEventListener = function (args, context) {
        var error = checkListenerArguments(args);
        if (error !== undefined) return {handled: true, exception: error};
        var name = args[0];
        var fn = args[1];
        var list = this.listenerMap[name];
        if (list === undefined) {
            this.listenerMap[name] = [{fn: fn, context: context, removed: false}];
        } else {
            for (var i = 0; i < list.length; ++i) {
                if (list[i].fn === fn) return {handled: true, retval: true};
            }
            list[list.length] = {fn: fn, context: context, removed: false};
        }
        return {handled: true, retval: true};
    };

    // Reports whether a listener was removed.
    V8Handler.prototype.removeEventListener = function (args) {
        var error = checkListenerArguments(args);
        if (error !== undefined) return {handled: true, exception: error};
        var list = this.listenerMap[args[0]];
        var removed = false;
        if (list !== undefined) {
            for (var i = 0; i < list.length;) {
                if (list[i].fn === args[1]) {
                    // A dispatch in progress skips it.
                    list[i].removed = true;
                    removeAt(list, i);
                    removed = true;
                } else {
                    ++i;
                }
            }
        }
        return {handled: true, retval: removed};
    };

    V8Handler.prototype.invokeMethodWhithCallback = function (args, context) {
        if (args.length < 2 || !isObject(args[1])) return {handled: true, retval: undefined};
        var name = typeof args[0] === 'string' ? args[0] : '';
        var options = args[1];
        var method = optionString(options, 'method');
        var param = optionString(options, 'param');
        var withoutCallback = optionInt(options, 'withoutCallback');
        var callback = readProperty(options, 'callback');
        // Stored whatever withoutCallback says: answers pair by (name, method).
        var list = this.callbackList;
        list[list.length] = {callback: callback, context: context, name: name, method: method};
        if (this.browser) {
            this.frame.SendProcessMessage(PID_BROWSER, MSG_JS_INVOKE_C,
                                          [entry('int', 0), entry('string', name),
                                           entry('string', method), entry('string', param),
                                           entry('int', withoutCallback)]);
        }
        return {handled: true, retval: undefined};
    };

    function makeFunction(name, handler, context) {
        var fn = function () {
            var args = [];
            for (var i = 0; i < arguments.length; ++i) args[i] = arguments[i];
            var result = handler.Execute(name, this, args, context);
            if (result.exception !== undefined) throw new context.Error(result.exception);
            return result.retval;
        };
        defineProperty(fn, 'name', {value: name});
        return fn;
    }

    function QCefClient(browser, frame, context) {
        this.bridgeObject = {};
        this.browser = browser;
        this.frame = frame;
        this.context = context;
        this.listenerMap = createObject(null);
        this.callbackList = [];
        var handler = new V8Handler(browser, frame, this.listenerMap, this.callbackList);
        for (var i = 0; i < FUNCTION_NAMES.length; ++i) {
            defineReadOnly(this.bridgeObject, FUNCTION_NAMES[i],
                           makeFunction(FUNCTION_NAMES[i], handler, context));
        }
    }

    QCefClient.prototype.GetBridgeObject = function () { return this.bridgeObject; };

    // data: the [key, entry] pairs of the event's dictionary.
    QCefClient.prototype.TriggerEvent = function (name, data) {
        var list = this.listenerMap[name];
        if (list === undefined) return;
        // Listeners added during the dispatch wait for the next event; removed
        // ones are skipped.
        var snapshot = copyList(list);
        for (var i = 0; i < snapshot.length; ++i) {
            var listener = snapshot[i];
            if (listener.removed) continue;
            var event = {};
            for (var k = 0; k < data.length; ++k) {
                var pair = data[k];
                if (!isArray(pair) || typeof pair[0] !== 'string') continue;
                var value = eventValue(pair[1]);
                if (value !== undefined) defineReadOnly(event, pair[0], value);
            }
            try {
                apply(listener.fn, this.bridgeObject, [event]);
            } catch (e) {
                // A throwing listener does not stop the others.
            }
        }
    };

    QCefClient.prototype.InvokeStoredCallback = function (unused, name, method, data) {
        var list = this.callbackList;
        for (var i = 0; i < list.length; ++i) {
            var waiting = list[i];
            if (waiting.name !== name || waiting.method !== method) continue;
            removeAt(list, i);
            if (typeof waiting.callback === 'function') {
                try {
                    apply(waiting.callback, waiting.context.global, [data]);
                } catch (e) {
                    // The page's own fault; the answer is spent either way.
                }
            }
            return;
        }
    };

    // ---- render delegate -----------------------------------------------------

    function RenderDelegate() {
        this.frameClients = createObject(null);
    }

    RenderDelegate.prototype.OnContextCreated = function (browser, frame, context) {
        var key = frame.GetIdentifier();
        if (this.frameClients[key] !== undefined) return;
        var client = new QCefClient(browser, frame, context);
        defineReadOnly(context.global, 'QCefClient', client.GetBridgeObject());
        this.frameClients[key] = client;
    };

    RenderDelegate.prototype.OnContextReleased = function (browser, frame, context) {
        delete this.frameClients[frame.GetIdentifier()];
    };

    // Returns whether the message was handled, as the renderer reports it.
    RenderDelegate.prototype.OnProcessMessageReceived = function (browser, frame, sourceProcess,
                                                                  message) {
        var entries = message.entries;
        var client;
        if (message.name === MSG_TRIGGER_EVENT) {
            if (!isArray(entries) || entries.length < 2 || !isStringEntry(entries[0]) ||
                !isDictionaryEntry(entries[1])) {
                return false;
            }
            if (!browser || !frame) return true;
            client = this.frameClients[frame.GetIdentifier()];
            if (client !== undefined) client.TriggerEvent(entries[0].value, entries[1].value);
            return true;
        }
        if (message.name === MSG_TRIGGER_JS_INVOKE_C) {
            if (!isArray(entries) || entries.length < 2) return false;
            client = this.frameClients[frame.GetIdentifier()];
            if (client !== undefined) {
                client.InvokeStoredCallback(readInt(entries[0]), readString(entries[1]),
                                            readString(entries[2]), readString(entries[3]));
            }
            return false;
        }
        return false;
    };

    // ---- installation --------------------------------------------------------

    function newFrameId(global) {
        var crypto = global.crypto;
        var id = 0;
        while (id === 0) {
            if (crypto && typeof crypto.getRandomValues === 'function') {
                id = crypto.getRandomValues(new Int32Array(1))[0];
            } else {
                id = (mathFloor(mathRandom() * 4294967296) - 2147483648) | 0;
            }
        }
        return id;
    }

    function isTopWindow(global) {
        try {
            return global.top === global;
        } catch (e) {
            return false;
        }
    }

    // Puts the bridge on `global` (the frame's window) when `connect` can reach
    // the host. connect(onHost) returns false when the frame has no transport;
    // otherwise it calls onHost(host) once the channel is up. The host offers
    // postMessage, frameCreated, frameReleased and the signal pageMessage.
    function install(global, connect) {
        var frame = new Frame(newFrameId(global), isTopWindow(global));
        var browser = {frame: frame};
        var context = {global: global, Error: global.Error || Error};
        var delegate = new RenderDelegate();

        var route = function (frameId, name, entries) {
            // Every frame of the page hears the host; each takes its own.
            if (frameId !== frame.id || frame.released) return;
            delegate.OnProcessMessageReceived(browser, frame, PID_BROWSER,
                                              {name: name, entries: entries});
        };
        var onHost = function (host) {
            if (frame.released) return;
            host.pageMessage.connect(route);
            frame.attach(host);
        };
        if (!connect(onHost)) return null;

        delegate.OnContextCreated(browser, frame, context);
        if (typeof global.addEventListener === 'function') {
            global.addEventListener('unload', function () {
                delegate.OnContextReleased(browser, frame, context);
                frame.release();
            });
        }
        return {frame: frame, delegate: delegate};
    }

    return {install: install};
})();
