// Parses every skin script under the given folders with a JavaScript parser, as V8 would compile
// it: a script, not a module, in the language V8 10.2 speaks. Skin scripts are the .js files and
// the element scripts of skin documents (.xml): the values of their on<Event> attributes.
// Usage: node check-scripts.js <node_modules folder> <folder or file>...
// Prints "file:line:column: message" for each script that does not parse (or is not UTF-8) and
// exits 1 then; prints how many scripts were checked.
'use strict';

const fs = require('fs');
const path = require('path');

const [modules, ...roots] = process.argv.slice(2);
const acorn = require(path.resolve(modules, 'acorn'));

// Installed packages and the tests' own Node.js code (this folder) are not skin scripts.
const skipped = new Set(['node_modules', '.git']);
const ownFolder = path.resolve(__dirname);

function filesUnder(location) {
    if (!fs.statSync(location).isDirectory())
        return /\.(js|xml)$/.test(location) ? [location] : [];

    return fs.readdirSync(location, { withFileTypes: true })
        .filter((entry) => !(entry.isDirectory()
            && (skipped.has(entry.name) || path.resolve(location, entry.name) === ownFolder)))
        .flatMap((entry) => filesUnder(path.join(location, entry.name)));
}

function readText(file) {
    return new TextDecoder('utf-8', { fatal: true }).decode(fs.readFileSync(file));
}

/** The parser's complaint about the script, placed in its file; null when it parses. */
function parseProblem(text, file, firstLine) {
    try {
        acorn.parse(text, { ecmaVersion: 2022, sourceType: 'script', locations: true });
        return null;
    } catch (error) {
        const line = error.loc ? error.loc.line + firstLine - 1 : firstLine;
        const column = error.loc ? error.loc.column + 1 : 1;
        return `${file}:${line}:${column}: ${error.message.replace(/ \(\d+:\d+\)$/, '')}`;
    }
}

function decodeXml(value) {
    const named = { quot: '"', apos: "'", lt: '<', gt: '>', amp: '&' };
    return value.replace(/&(#x[0-9a-fA-F]+|#[0-9]+|[a-z]+);/g, (entity, name) => {
        if (name.startsWith('#x'))
            return String.fromCodePoint(parseInt(name.slice(2), 16));
        if (name.startsWith('#'))
            return String.fromCodePoint(parseInt(name.slice(1), 10));
        return named[name] ?? entity;
    });
}

/** The element scripts of a skin document with the line each starts on. */
function elementScripts(text) {
    const scripts = [];
    const attribute = /\s(on[A-Z][A-Za-z]*)\s*=\s*("([^"]*)"|'([^']*)')/g;

    for (const match of text.matchAll(attribute)) {
        if (match[1].endsWith('ControlAddressOut'))
            continue;

        const line = text.slice(0, match.index).split('\n').length;
        scripts.push({ script: decodeXml(match[3] ?? match[4]), line });
    }

    return scripts;
}

/** Problems of the file's scripts, and how many scripts it holds. */
function check(file) {
    let text;
    try {
        text = readText(file);
    } catch (error) {
        return { count: 1, problems: [`${file}:1:1: not UTF-8 text (${error.message})`] };
    }

    const scripts = file.endsWith('.js') ? [{ script: text, line: 1 }] : elementScripts(text);
    const problems = scripts.map(({ script, line }) => parseProblem(script, file, line)).filter((p) => p !== null);
    return { count: scripts.length, problems };
}

const results = roots.flatMap(filesUnder).map(check);
const count = results.reduce((sum, result) => sum + result.count, 0);
const problems = results.flatMap((result) => result.problems);

for (const problem of problems)
    process.stdout.write(problem + '\n');

process.stdout.write(`${count} scripts checked, ${problems.length} with errors\n`);
process.exit(problems.length === 0 ? 0 : 1);
