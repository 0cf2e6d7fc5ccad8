// Parses every skin script (.js) under the given folders with a JavaScript parser, as V8 would
// compile it: a script, not a module, in the language V8 10.2 speaks.
// Usage: node check-scripts.js <node_modules folder> <folder or file>...
// Prints "file:line:column: message" for each script that does not parse (or is not UTF-8) and
// exits 1 then; prints how many scripts were checked otherwise.
'use strict';

const fs = require('fs');
const path = require('path');

const [modules, ...roots] = process.argv.slice(2);
const acorn = require(path.resolve(modules, 'acorn'));

// Installed packages and the tests' own Node.js code (this folder) are not skin scripts.
const skipped = new Set(['node_modules', '.git']);
const ownFolder = path.resolve(__dirname);

function scriptsUnder(location) {
    if (!fs.statSync(location).isDirectory())
        return location.endsWith('.js') ? [location] : [];

    return fs.readdirSync(location, { withFileTypes: true })
        .filter((entry) => !(entry.isDirectory()
            && (skipped.has(entry.name) || path.resolve(location, entry.name) === ownFolder)))
        .flatMap((entry) => scriptsUnder(path.join(location, entry.name)));
}

function problemIn(file) {
    let text;
    try {
        text = new TextDecoder('utf-8', { fatal: true }).decode(fs.readFileSync(file));
    } catch (error) {
        return `${file}:1:1: not UTF-8 text (${error.message})`;
    }

    try {
        acorn.parse(text, { ecmaVersion: 2022, sourceType: 'script', locations: true });
        return null;
    } catch (error) {
        const where = error.loc ? `${error.loc.line}:${error.loc.column + 1}` : '1:1';
        return `${file}:${where}: ${error.message}`;
    }
}

const files = roots.flatMap(scriptsUnder);
const problems = files.map(problemIn).filter((problem) => problem !== null);

for (const problem of problems)
    process.stdout.write(problem + '\n');

process.stdout.write(`${files.length} scripts checked, ${problems.length} with errors\n`);
process.exit(problems.length === 0 ? 0 : 1);
