// A DevTools-protocol client for the script debugger's tests, as a developer's tools would use it.
// Usage: node debugger-client.js <node_modules folder> <port> <session|refused|closed>
// Prints one JSON object with what it saw; exits non-zero, with the reason on stderr, on failure.
'use strict';

const http = require('http');
const path = require('path');

const [modules, portText, scenario] = process.argv.slice(2);
const port = Number(portText);
const CDP = require(path.resolve(modules, 'chrome-remote-interface'));
const WebSocket = require(path.resolve(modules, 'ws'));

const timeoutMs = 60000;

function withTimeout(promise, what) {
    let timer;
    const expired = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), timeoutMs);
    });
    return Promise.race([promise, expired]).finally(() => clearTimeout(timer));
}

function sleep(ms) {
    return new Promise((resolve) => setTimeout(resolve, ms));
}

/** GET on the debugger's port; resolves with the status and the body. */
function get(requestPath, headers = {}) {
    return new Promise((resolve, reject) => {
        const request = http.get({ host: '127.0.0.1', port, path: requestPath, headers }, (response) => {
            let body = '';
            response.setEncoding('utf8');
            response.on('data', (chunk) => { body += chunk; });
            response.on('end', () => resolve({ status: response.statusCode, body }));
        });
        request.on('error', reject);
    });
}

/** The HTTP status that refused a WebSocket, or 101 when it opened. */
function webSocketStatus(url, options = {}) {
    return new Promise((resolve, reject) => {
        const socket = new WebSocket(url, options);
        socket.on('open', () => { socket.terminate(); resolve(101); });
        socket.on('unexpected-response', (request, response) => { request.destroy(); resolve(response.statusCode); });
        socket.on('error', reject);
    });
}

async function targetUrl() {
    const list = await get('/json/list');
    return JSON.parse(list.body)[0].webSocketDebuggerUrl;
}

async function session() {
    const version = JSON.parse((await get('/json/version')).body);
    const client = await CDP({ target: await targetUrl(), local: true });
    const { Runtime, Debugger } = client;
    const seen = { browser: version.Browser };

    const evaluated = await Runtime.evaluate({ expression: 'skinValue * 2 + " é\\n"' });
    seen.evaluated = evaluated.result.value;

    const scriptUrls = new Map();
    Debugger.scriptParsed(({ scriptId, url }) => scriptUrls.set(scriptId, url));
    await Debugger.enable();

    // A skin script that stops at a debugger statement, and stands there longer than scripts may run.
    const paused = withTimeout(new Promise((resolve) => Debugger.paused(resolve)), 'the debugger statement');
    await Runtime.evaluate({ expression: 'runLater("debugger;\\nresumed = true;")' });
    const stop = await paused;
    seen.pausedIn = scriptUrls.get(stop.callFrames[0].location.scriptId);
    seen.pausedAtLine = stop.callFrames[0].location.lineNumber;
    await sleep(Number(process.env.PAUSE_MS || 0));
    await Debugger.resume();
    seen.resumed = (await Runtime.evaluate({ expression: 'typeof resumed === "undefined" ? "no" : String(resumed)' })).result.value;

    // A breakpoint set by name and line, hit by the next script of that name.
    const breakpoint = await Debugger.setBreakpointByUrl({ url: 'native:later', lineNumber: 1 });
    const hit = withTimeout(new Promise((resolve) => Debugger.paused(resolve)), 'the breakpoint');
    await Runtime.evaluate({ expression: 'runLater("var before = 1;\\nvar after = 2;")' });
    const atBreakpoint = await hit;
    seen.breakpointHit = atBreakpoint.hitBreakpoints.includes(breakpoint.breakpointId);
    seen.breakpointLine = atBreakpoint.callFrames[0].location.lineNumber;
    await Debugger.resume();

    await client.close();
    return seen;
}

async function refused() {
    const url = await targetUrl();
    const wrongPath = url.replace(/\/[^/]+$/, '/' + '0'.repeat(32));
    return {
        foreignHost: (await get('/json/list', { Host: `rebound.example:${port}` })).status,
        webPageOrigin: (await get('/json/version', { Origin: 'http://rebound.example' })).status,
        webSocketFromPage: await webSocketStatus(url, { origin: 'http://rebound.example' }),
        webSocketForeignHost: await webSocketStatus(url, { headers: { Host: `rebound.example:${port}` } }),
        webSocketWrongPath: await webSocketStatus(wrongPath),
        webSocketFromDevTools: await webSocketStatus(url, { origin: 'devtools://devtools' }),
    };
}

async function closed() {
    try {
        await get('/json/list');
        return { refused: false };
    } catch (error) {
        return { refused: error.code === 'ECONNREFUSED' };
    }
}

const scenarios = { session, refused, closed };

withTimeout(scenarios[scenario](), scenario)
    .then((seen) => {
        process.stdout.write(JSON.stringify(seen) + '\n');
        process.exit(0);
    })
    .catch((error) => {
        process.stderr.write(`${error.stack || error}\n`);
        process.exit(1);
    });
