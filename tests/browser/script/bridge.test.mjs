// The page side of the bridge (web/bridge/bridge.js) over a fake host, each
// page in a context of its own. Run with node's test runner.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import vm from 'node:vm';

const bridgePath = process.env.KTVO_BRIDGE_SCRIPT ||
                   new URL('../../../web/bridge/bridge.js', import.meta.url);
const bridgeSource = readFileSync(bridgePath, 'utf8');

const INVOKE = 'QCefClient#InvokeMethodNotify';
const JS_INVOKE = 'QCefClient#JSInvokeCNotify';
const EVENT = 'QCefClient#TriggerEventNotify';
const ANSWER = 'QCefClient#TriggerJSInvokeC';

const e = (type, value) => ({type, value});
const dict = (...pairs) => e('dictionary', pairs);

// The host end of the channel: records what the frame sends and lets a test
// send the host's messages to any frame id.
class FakeHost {
    constructor() {
        this.sent = [];
        this.frames = [];
        this.released = [];
        this.routes = [];
        this.pageMessage = {connect: (fn) => this.routes.push(fn)};
    }
    postMessage(frameId, name, entries) {
        this.sent.push({frameId, name, entries: JSON.parse(JSON.stringify(entries))});
    }
    frameCreated(frameId, isTop) { this.frames.push({frameId, isTop}); }
    frameReleased(frameId) { this.released.push(frameId); }
    to(frameId, name, entries) { for (const r of this.routes) r(frameId, name, entries); }
}

// One document: a fresh context with the bridge installed. `ready: false`
// holds the channel back until page.connect().
function newPage({ready = true} = {}) {
    const context = vm.createContext({});
    vm.runInContext(bridgeSource, context);
    const global = vm.runInContext('this', context);
    global.top = global;
    const unload = [];
    global.addEventListener = (type, fn) => { if (type === 'unload') unload.push(fn); };
    vm.runInContext('var log = [];', context);
    const host = new FakeHost();
    let onHost = null;
    const installed = vm.runInContext('KtVoBridge', context).install(global, (cb) => {
        onHost = cb;
        return true;
    });
    const page = {
        host,
        global,
        installed,
        frameId: installed.frame.id,
        run: (code) => vm.runInContext(code, context),
        log: () => JSON.parse(JSON.stringify(vm.runInContext('log', context))),
        connect: () => onHost(host),
        unload: () => unload.forEach((fn) => fn()),
        event: (name, data) => host.to(page.frameId, EVENT, [e('string', name), data]),
        answer: (name, method, data) =>
            host.to(page.frameId, ANSWER, [e('int', 0), e('string', name), e('string', method),
                                           e('string', data)]),
    };
    if (ready) page.connect();
    return page;
}

// ---- page arguments as typed entries ---------------------------------------

const conversions = [
    ['true', e('bool', true)],
    ['false', e('bool', false)],
    ['2', e('int', 2)],
    ['2.5', e('double', 2.5)],
    ['"s"', e('string', 's')],
    ['""', e('string', '')],
    ['{}', e('null', null)],
    ['null', e('null', null)],
    ['undefined', e('null', null)],
    ['[1, 2]', e('null', null)],
    ['function () {}', e('null', null)],
    ['new String("s")', e('null', null)],
    ['2147483647', e('int', 2147483647)],
    ['-2147483648', e('int', -2147483648)],
    ['2147483648', e('double', 2147483648)],
    ['-2147483649', e('double', -2147483649)],
    ['-0', e('double', 0)],
    ['1e300', e('double', 1e300)],
    ['NaN', e('double', 'NaN')],
    ['Infinity', e('double', 'Infinity')],
    ['-Infinity', e('double', '-Infinity')],
];

test('invokeMethod sends one typed entry per argument', () => {
    for (const [expr, expected] of conversions) {
        const page = newPage();
        page.run(`QCefClient.invokeMethod(${expr})`);
        assert.equal(page.host.sent.length, 1, expr);
        assert.deepEqual(page.host.sent[0].entries,
                         [e('int', page.frameId), e('string', 'invokeMethod'), expected], expr);
    }
});

test('invokeMethod: no arguments give 2 entries, the Part\'s six values in order', () => {
    const page = newPage();
    assert.equal(page.run('QCefClient.invokeMethod()'), undefined);
    page.run('QCefClient.invokeMethod(true, 2, 2.5, "s", {}, null)');
    const [none, six] = page.host.sent;
    assert.equal(none.name, INVOKE);
    assert.equal(none.frameId, page.frameId);
    assert.deepEqual(none.entries, [e('int', page.frameId), e('string', 'invokeMethod')]);
    assert.deepEqual(six.entries.slice(2), [e('bool', true), e('int', 2), e('double', 2.5),
                                            e('string', 's'), e('null', null), e('null', null)]);
});

// ---- argument checks --------------------------------------------------------

const badListenerCalls = [
    ['()', 'Invalid parameters; expecting 2 parameters'],
    ['("a")', 'Invalid parameters; expecting 2 parameters'],
    ['("a", function () {}, 3)', 'Invalid parameters; expecting 2 parameters'],
    ['(1, function () {})', 'Invalid parameters; parameter 1 is expecting a string'],
    ['(1, 2)', 'Invalid parameters; parameter 1 is expecting a string'],
    ['("a", 2)', 'Invalid parameters; parameter 2 is expecting a function'],
    ['("a", {})', 'Invalid parameters; parameter 2 is expecting a function'],
];

test('addEventListener and removeEventListener raise the three exceptions in order', () => {
    for (const fn of ['addEventListener', 'removeEventListener']) {
        for (const [args, message] of badListenerCalls) {
            const page = newPage();
            const result = page.run(`(function () {
                try { QCefClient.${fn}${args}; return 'no exception'; }
                catch (x) { return [x instanceof Error, x.message]; } })()`);
            assert.deepEqual([...result], [true, message], `${fn}${args}`);
        }
    }
    // Nothing was registered by the failed calls.
    const page = newPage();
    page.run('try { QCefClient.addEventListener("a", 2); } catch (x) {}');
    page.run('QCefClient.addEventListener("a", function () { log.push("heard"); })');
    page.event('a', dict());
    assert.deepEqual(page.log(), ['heard']);
});

// ---- listeners ----------------------------------------------------------------

const listenerCases = [
    {
        name: 'the same listener twice is called once per event; both adds give true',
        page: `var f = function (ev) { log.push('f'); };
               log.push(QCefClient.addEventListener('ev', f), QCefClient.addEventListener('ev', f));`,
        events: ['ev', 'ev'],
        log: [true, true, 'f', 'f'],
    },
    {
        name: 'one function under two names is called for each; removal under one keeps the other',
        page: `var f = function (ev) { log.push(ev.tag); };
               QCefClient.addEventListener('a', f); QCefClient.addEventListener('b', f);`,
        then: `log.push(QCefClient.removeEventListener('a', f));`,
        events: ['a', 'b'],
        log: ['a', 'b', true, 'b'],
        twice: true,
    },
    {
        name: 'removeEventListener reports whether it removed anything',
        page: `var f = function () {}; QCefClient.addEventListener('ev', f);
               log.push(QCefClient.removeEventListener('ev', function () {}),
                        QCefClient.removeEventListener('other', f),
                        QCefClient.removeEventListener('ev', f),
                        QCefClient.removeEventListener('ev', f));`,
        events: ['ev'],
        log: [false, false, true, false],
    },
    {
        name: 'listeners run in registration order with this = the bridge object',
        page: `QCefClient.addEventListener('ev', function () { log.push(1, this === QCefClient); });
               QCefClient.addEventListener('ev', function () { log.push(2); });`,
        events: ['ev'],
        log: [1, true, 2],
    },
    {
        name: 'a throwing listener does not keep the later ones from being called',
        page: `QCefClient.addEventListener('ev', function () { throw new Error('page'); });
               QCefClient.addEventListener('ev', function () { log.push('after'); });`,
        events: ['ev'],
        log: ['after'],
    },
    {
        name: 'a listener removed by an earlier one is not called in that dispatch',
        page: `var second = function () { log.push('second'); };
               QCefClient.addEventListener('ev', function () {
                   log.push('first'); QCefClient.removeEventListener('ev', second); });
               QCefClient.addEventListener('ev', second);`,
        events: ['ev', 'ev'],
        log: ['first', 'first'],
    },
    {
        name: 'a listener added during a dispatch hears the next event',
        page: `var added = false;
               QCefClient.addEventListener('ev', function () {
                   log.push('first');
                   if (!added) { added = true;
                       QCefClient.addEventListener('ev', function () { log.push('late'); }); } });`,
        events: ['ev', 'ev'],
        log: ['first', 'first', 'late'],
    },
    {
        name: 'event names are compared exactly',
        page: `QCefClient.addEventListener('Ev', function () { log.push('Ev'); });`,
        events: ['ev', 'EV', 'Ev '],
        log: [],
    },
    {
        name: 'a detached bridge function behaves as on the bridge object',
        page: `var add = QCefClient.addEventListener, invoke = QCefClient.invokeMethod;
               log.push(add('ev', function () { log.push('heard'); }));
               log.push(add.call({}, 'ev2', function () { log.push('heard2'); }));
               invoke('detached'); invoke.call(null, 'nullthis');
               try { add(1, 2); } catch (x) { log.push(x.message); }`,
        events: ['ev', 'ev2'],
        log: [true, true, 'Invalid parameters; parameter 1 is expecting a string', 'heard',
              'heard2'],
        sent: [['detached'], ['nullthis']],
    },
];

test('listener registry', async (t) => {
    for (const c of listenerCases) {
        await t.test(c.name, () => {
            const page = newPage();
            page.run(c.page);
            const fire = () => c.events.forEach((name) => page.event(name, dict(['tag', e('string', name)])));
            fire();
            if (c.then) page.run(c.then);
            if (c.twice) fire();
            assert.deepEqual(page.log(), c.log);
            if (c.sent) {
                assert.deepEqual(page.host.sent.map((m) => m.entries.slice(2).map((x) => x.value)), c.sent);
            }
        });
    }
});

test('event objects: one per listener, typed read-only properties, other types left out', () => {
    const page = newPage();
    page.run(`var seen = [];
              QCefClient.addEventListener('ev', function (ev) { 'use strict'; seen.push(ev);
                  try { ev.data = 'changed'; } catch (x) { log.push(x instanceof TypeError); } });
              QCefClient.addEventListener('ev', function (ev) { seen.push(ev); });`);
    page.event('ev', dict(['data', e('string', '{"a":1}')], ['flag', e('bool', true)],
                          ['count', e('int', 7)], ['ratio', e('double', 0.5)],
                          ['nan', e('double', 'NaN')], ['nested', dict(['x', e('int', 1)])],
                          ['list', e('list', [e('int', 1)])], ['nothing', e('null', null)],
                          ['wrong', e('int', 'seven')], ['weird', e('bool', 1)], 'junk',
                          [5, e('int', 5)]));
    const out = page.run(`(function () {
        var ev = seen[0], d = Object.getOwnPropertyDescriptor(ev, 'data');
        return {keys: Object.keys(ev), data: ev.data, flag: ev.flag, count: ev.count,
                ratio: ev.ratio, nan: Number.isNaN(ev.nan), hasNested: 'nested' in ev,
                writable: d.writable, enumerable: d.enumerable, distinct: seen[0] !== seen[1]}; })()`);
    assert.deepEqual({...out, keys: [...out.keys]},
                     {keys: ['data', 'flag', 'count', 'ratio', 'nan'], data: '{"a":1}', flag: true,
                      count: 7, ratio: 0.5, nan: true, hasNested: false, writable: false,
                      enumerable: true, distinct: true});
    assert.deepEqual(page.log(), [true]);
});

// ---- waiting calls and answers ------------------------------------------------------

const callbackCases = [
    {
        name: 'two answers for equal pairs go oldest first, whatever their data',
        page: `QCefClient.invokeMethodWhithCallback('aulin_socket', {method: 'm', param: 'p1',
                   callback: function (d) { log.push('first', d); }});
               QCefClient.invokeMethodWhithCallback('aulin_socket', {method: 'm', param: 'p2',
                   callback: function (d) { log.push('second', d); }});`,
        answers: [['aulin_socket', 'm', 'B'], ['aulin_socket', 'm', 'A'], ['aulin_socket', 'm', 'C']],
        log: ['first', 'B', 'second', 'A'],
    },
    {
        name: 'an answer with another method or name changes nothing',
        page: `QCefClient.invokeMethodWhithCallback('n', {method: 'm',
                   callback: function (d) { log.push(d); }});`,
        answers: [['n', 'other', 'x'], ['N', 'm', 'x'], ['n', 'M', 'x'], ['n', 'm', 'ok']],
        log: ['ok'],
    },
    {
        name: 'the callback runs with this = the global object and gets the data as text',
        page: `var global = this;
               QCefClient.invokeMethodWhithCallback('n', {method: 'm',
                   callback: function (d) { 'use strict'; log.push(this === global, typeof d, d); }});`,
        answers: [['n', 'm', '{"x":1}']],
        log: [true, 'string', '{"x":1}'],
    },
    {
        name: 'calls with withoutCallback set wait the same way',
        page: `QCefClient.invokeMethodWhithCallback('n', {method: 'm', withoutCallback: 1,
                   callback: function (d) { log.push('no-cb', d); }});`,
        answers: [['n', 'm', 'x']],
        log: ['no-cb', 'x'],
    },
    {
        name: 'a waiting entry without a function is spent by its answer, nothing is called',
        page: `QCefClient.invokeMethodWhithCallback('n', {method: 'm', callback: 'not a function'});
               QCefClient.invokeMethodWhithCallback('n', {method: 'm',
                   callback: function (d) { log.push(d); }});`,
        answers: [['n', 'm', 'one'], ['n', 'm', 'two']],
        log: ['two'],
    },
    {
        name: 'a throwing callback is spent too',
        page: `QCefClient.invokeMethodWhithCallback('n', {method: 'm',
                   callback: function () { log.push('threw'); throw new Error('x'); }});`,
        answers: [['n', 'm', 'a'], ['n', 'm', 'b']],
        log: ['threw'],
    },
    {
        name: 'a callback may call the bridge again',
        page: `QCefClient.invokeMethodWhithCallback('n', {method: 'm', callback: function (d) {
                   log.push(d);
                   QCefClient.invokeMethodWhithCallback('n', {method: 'm',
                       callback: function (d2) { log.push('again', d2); }}); }});`,
        answers: [['n', 'm', 'a'], ['n', 'm', 'b']],
        log: ['a', 'again', 'b'],
    },
    {
        name: 'empty name and method pair with empty answers',
        page: `QCefClient.invokeMethodWhithCallback(5, {callback: function (d) { log.push('empty', d); }});`,
        answers: [['', '', '']],
        log: ['empty', ''],
    },
];

test('waiting calls', async (t) => {
    for (const c of callbackCases) {
        await t.test(c.name, () => {
            const page = newPage();
            page.run(c.page);
            for (const [name, method, data] of c.answers) page.answer(name, method, data);
            assert.deepEqual(page.log(), c.log);
        });
    }
});

const withCallbackCalls = [
    ['("n", {method: "m", param: "p", withoutCallback: 1, callback: function () {}})',
     [e('int', 0), e('string', 'n'), e('string', 'm'), e('string', 'p'), e('int', 1)]],
    ['("n", {})', [e('int', 0), e('string', 'n'), e('string', ''), e('string', ''), e('int', 0)]],
    ['(7, {method: 3, param: {}, withoutCallback: 1.5})',
     [e('int', 0), e('string', ''), e('string', ''), e('string', ''), e('int', 0)]],
    ['("n", {withoutCallback: -2147483648, method: "m"}, "extra")',
     [e('int', 0), e('string', 'n'), e('string', 'm'), e('string', ''), e('int', -2147483648)]],
    ['("n", {get method() { throw new Error("x"); }, param: "p"})',
     [e('int', 0), e('string', 'n'), e('string', ''), e('string', 'p'), e('int', 0)]],
    ['("n", function () {})',
     [e('int', 0), e('string', 'n'), e('string', ''), e('string', ''), e('int', 0)]],
    ['("n")', null],
    ['()', null],
    ['("n", "options")', null],
    ['("n", null)', null],
];

test('invokeMethodWhithCallback entries; unusable arguments do nothing and raise nothing', () => {
    for (const [args, expected] of withCallbackCalls) {
        const page = newPage();
        assert.equal(page.run(`QCefClient.invokeMethodWhithCallback${args}`), undefined, args);
        if (expected === null) {
            assert.equal(page.host.sent.length, 0, args);
        } else {
            assert.deepEqual(page.host.sent, [{frameId: page.frameId, name: JS_INVOKE, entries: expected}],
                             args);
        }
    }
});

// ---- host messages --------------------------------------------------------------------

// Each row goes to a page that listens for "ev" and waits for ("n", "m").
const hostMessages = [
    ['an event', EVENT, [e('string', 'ev'), dict()], ['event']],
    ['an event with extra entries', EVENT, [e('string', 'ev'), dict(), e('int', 1)], ['event']],
    ['an event with one entry', EVENT, [e('string', 'ev')], []],
    ['an event named by a number', EVENT, [e('int', 1), dict()], []],
    ['an event whose data is a list', EVENT, [e('string', 'ev'), e('list', [])], []],
    ['an event whose data is a bare object', EVENT, [e('string', 'ev'), e('dictionary', {})], []],
    ['an event with a mistyped name entry', EVENT, [e('string', 5), dict()], []],
    ['an event with no entries', EVENT, [], []],
    ['an event whose entries are not a list', EVENT, 'ev', []],
    ['an event of junk entries', EVENT, [null, 7], []],
    ['an answer', ANSWER, [e('int', 0), e('string', 'n'), e('string', 'm'), e('string', 'd')],
     ['answer:d']],
    ['an answer with any entry 0', ANSWER,
     [e('string', 'zero'), e('string', 'n'), e('string', 'm'), e('string', 'd')], ['answer:d']],
    ['a 2-entry answer does not find ("n", "m")', ANSWER, [e('int', 0), e('string', 'n')], []],
    ['a 1-entry answer', ANSWER, [e('int', 0)], []],
    ['an answer whose data is a number', ANSWER,
     [e('int', 0), e('string', 'n'), e('string', 'm'), e('int', 5)], ['answer:']],
    ['a case-changed event name', 'qcefclient#triggereventnotify', [e('string', 'ev'), dict()], []],
    ['a case-changed answer name', 'QCefClient#TriggerJsInvokeC',
     [e('int', 0), e('string', 'n'), e('string', 'm'), e('string', 'd')], []],
    ['a page-to-host name sent to the page', INVOKE, [e('string', 'ev'), dict()], []],
    ['an unknown name', 'QCefClient#Other', [e('string', 'ev'), dict()], []],
];

test('host messages: shapes and names', async (t) => {
    for (const [what, name, entries, expected] of hostMessages) {
        await t.test(what, () => {
            const page = newPage();
            page.run(`QCefClient.addEventListener('ev', function () { log.push('event'); });
                      QCefClient.invokeMethodWhithCallback('n', {method: 'm',
                          callback: function (d) { log.push('answer:' + d); }});`);
            page.host.to(page.frameId, name, entries);
            assert.deepEqual(page.log(), expected);
        });
    }
    await t.test('the 2-entry answer that reads as ("", "") finds the empty pair', () => {
        const page = newPage();
        page.run(`QCefClient.invokeMethodWhithCallback('', {callback: function (d) { log.push('got', d); }});`);
        page.host.to(page.frameId, ANSWER, [e('int', 0), e('int', 0)]);
        assert.deepEqual(page.log(), ['got', '']);
    });
});

test('the renderer reports which host messages it handled', () => {
    const page = newPage();
    const {delegate, frame} = page.installed;
    const handled = (name, entries) =>
        delegate.OnProcessMessageReceived({}, frame, 'browser', {name, entries});
    assert.equal(handled(EVENT, [e('string', 'nobody'), dict()]), true);
    assert.equal(handled(EVENT, [e('string', 'nobody')]), false);
    assert.equal(handled(ANSWER, [e('int', 0), e('string', 'n'), e('string', 'm'), e('string', '')]),
                 false);
    assert.equal(handled('QCefClient#Other', []), false);
});

// ---- frames and the channel --------------------------------------------------------------

test('messages addressed to another frame are not taken', () => {
    const a = newPage();
    a.run(`QCefClient.addEventListener('ev', function () { log.push('a'); });`);
    a.host.to(a.frameId + 1, EVENT, [e('string', 'ev'), dict()]);
    a.host.to(0, EVENT, [e('string', 'ev'), dict()]);
    assert.deepEqual(a.log(), []);
    a.event('ev', dict());
    assert.deepEqual(a.log(), ['a']);
});

test('calls made before the channel is up are sent in order once it is', () => {
    const page = newPage({ready: false});
    page.run(`QCefClient.invokeMethod('one');
              QCefClient.invokeMethodWhithCallback('n', {method: 'two'});
              QCefClient.invokeMethod('three');`);
    assert.equal(page.host.sent.length, 0);
    page.connect();
    assert.deepEqual(page.host.frames, [{frameId: page.frameId, isTop: true}]);
    assert.deepEqual(page.host.sent.map((m) => [m.name, m.entries[2].value]),
                     [[INVOKE, 'one'], [JS_INVOKE, 'two'], [INVOKE, 'three']]);
    page.run(`QCefClient.invokeMethod('four');`);
    assert.equal(page.host.sent.length, 4);
});

test('frame ids are random non-zero 32-bit integers, one per document', () => {
    const ids = new Set();
    for (let i = 0; i < 20; ++i) {
        const id = newPage().frameId;
        assert.ok(Number.isInteger(id) && id !== 0 && id >= -2147483648 && id <= 2147483647, String(id));
        ids.add(id);
    }
    assert.ok(ids.size > 15);
});

test('window.QCefClient is read-only and holds exactly the four functions', () => {
    const page = newPage();
    const out = page.run(`(function () {
        var bridge = QCefClient, d = Object.getOwnPropertyDescriptor(this, 'QCefClient');
        QCefClient = 5;
        var strictThrows = (function () { 'use strict';
            try { QCefClient.invokeMethod = null; return false; }
            catch (x) { return x instanceof TypeError; } })();
        return {same: QCefClient === bridge, writable: d.writable,
                keys: Object.keys(bridge).join(','), proto: Object.getPrototypeOf(bridge) === Object.prototype,
                names: Object.keys(bridge).map(function (k) { return bridge[k].name; }).join(','),
                strictThrows: strictThrows}; })()`);
    assert.deepEqual({...out}, {same: true, writable: false,
                                keys: 'invokeMethod,addEventListener,removeEventListener,invokeMethodWhithCallback',
                                proto: true,
                                names: 'invokeMethod,addEventListener,removeEventListener,invokeMethodWhithCallback',
                                strictThrows: true});
});

test('a frame without a transport gets no bridge', () => {
    const context = vm.createContext({});
    vm.runInContext(bridgeSource, context);
    const global = vm.runInContext('this', context);
    assert.equal(vm.runInContext('KtVoBridge', context).install(global, () => false), null);
    assert.equal(vm.runInContext('typeof QCefClient', context), 'undefined');
});

test('the page\'s later changes to built-ins do not reach the bridge', () => {
    const page = newPage();
    page.run(`Reflect.apply = function () { throw new Error('patched'); };
              Array.prototype.push = function () { throw new Error('patched'); };
              Object.defineProperty = function () { throw new Error('patched'); };
              QCefClient.addEventListener('ev', function (ev) { log[log.length] = ev.x; });
              QCefClient.invokeMethodWhithCallback('n', {method: 'm',
                  callback: function (d) { log[log.length] = d; }});`);
    page.event('ev', dict(['x', e('int', 1)]));
    page.answer('n', 'm', 'answered');
    assert.deepEqual(page.log(), [1, 'answered']);
});

test('unload drops the bridge and tells the host', () => {
    const page = newPage();
    page.run(`QCefClient.addEventListener('ev', function () { log.push('heard'); });
              QCefClient.invokeMethodWhithCallback('n', {method: 'm', callback: function () { log.push('cb'); }});`);
    page.unload();
    page.unload();
    assert.deepEqual(page.host.released, [page.frameId]);
    page.event('ev', dict());
    page.answer('n', 'm', 'x');
    assert.deepEqual(page.log(), []);
});

test('a second context for the same frame gets no second bridge', () => {
    const page = newPage();
    const {delegate, frame} = page.installed;
    const other = vm.createContext({});
    delegate.OnContextCreated({}, frame, {global: vm.runInContext('this', other), Error});
    assert.equal(vm.runInContext('typeof QCefClient', other), 'undefined');
    delegate.OnContextReleased({}, {GetIdentifier: () => 12345}, {});
    page.run(`QCefClient.addEventListener('ev', function () { log.push('kept'); });`);
    page.event('ev', dict());
    assert.deepEqual(page.log(), ['kept']);
});
