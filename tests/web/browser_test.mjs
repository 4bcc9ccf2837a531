// The web page in Debian's headless Chromium, driven over the DevTools
// protocol on a pipe (no package needed): the page served from a local
// static server this test starts and stops, typed at with real key events.
// Usage: node browser_test.mjs SITE-DIR CHROMIUM FIXTURES-DIR NO-SCREEN-MEMORY-SITE-DIR
import { spawn, spawnSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, writeFileSync, readdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join } from 'node:path';
import { gzipSync } from 'node:zlib';

const [site, chromium, fixtures, noScreenMemorySite] = process.argv.slice(2);
const started = Date.now();
const failures = [];
const check = (ok, what) => { if (!ok) failures.push(what); };

// The static server: the site's files, and under /no-screen-memory/ those
// of the page whose screen allocation fails; nothing else.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.css': 'text/css', '.svg': 'image/svg+xml' };
const server = createServer((request, response) => {
  const path = new URL(request.url, 'http://x').pathname.slice(1);
  const [dir, file] = path.startsWith('no-screen-memory/') ? [noScreenMemorySite, path.slice(17)] : [site, path];
  const name = file || 'index.html';
  if (!/^[\w.-]+$/.test(name)) { response.writeHead(404).end(); return; }
  try {
    const body = readFileSync(join(dir, name));
    response.writeHead(200, { 'content-type': types[extname(name)] || 'application/octet-stream' }).end(body);
  } catch { response.writeHead(404).end(); }
});
// Any free port; tools/screenshots asks for the README's own, for a plain address.
await new Promise((resolve) => server.listen(Number(process.env.CALC16_PAGE_PORT ?? 0), '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}/`;

// Chromium with the DevTools protocol on descriptors 3 (to it) and 4 (from it),
// in a process group of its own so that its helpers can be waited for too.
// What Chromium leaves in the temporary folder: its profile, its singleton sockets.
const chromiumLeftovers = () => readdirSync(tmpdir()).filter((name) => /^(calc16-chromium-|\.org\.chromium\.)/.test(name));
const leftBefore = new Set(chromiumLeftovers());
const profile = mkdtempSync(join(tmpdir(), 'calc16-chromium-'));
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
               '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
               '--remote-debugging-pipe', '--window-size=900,700'];
if (process.getuid?.() === 0) {
  flags.push('--no-sandbox');  // Chromium will not start as root without it
} else {
  // A container may give an ordinary user no namespaces for the sandbox:
  // said plainly, and the test runs without it rather than not at all.
  const probe = spawnSync(chromium, [...flags.filter((flag) => flag !== '--remote-debugging-pipe'), '--dump-dom', 'about:blank'],
                          { encoding: 'utf8', timeout: 60000 });
  if (/No usable sandbox/.test(probe.stderr ?? '')) {
    console.log('browser test: Chromium finds no usable sandbox here (user namespaces not allowed?); it runs without one');
    flags.push('--no-sandbox');
  }
}
const browser = spawn(chromium, flags, { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'], detached: true });
let chromiumSaid = '';  // its standard error: the reason, when it cannot start
browser.stderr.on('data', (chunk) => { chromiumSaid = (chromiumSaid + chunk).slice(-16384); });
let closing = false;
const browserExited = new Promise((resolve) => browser.on('exit', resolve));
function browserGone(how) {
  if (closing) return;
  console.log(`browser test: Chromium ${how} before the test ended; what it said:\n${chromiumSaid}`);
  rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
  process.exit(1);
}
browser.on('error', (error) => browserGone(`failed (${error.message})`));
browser.on('exit', (code, signal) => browserGone(`ended (${code ?? signal})`));
// A broken pipe is Chromium gone, reported above.
for (const stream of [browser.stdio[3], browser.stdio[4]]) stream.on('error', () => {});

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// Whether any process of the group is still alive (a zombie holds no files).
function groupAlive(group) {
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const fields = readFileSync(`/proc/${name}/stat`, 'utf8').split(') ')[1].split(' ');
      if (Number(fields[2]) === group && fields[0] !== 'Z') return true;
    } catch { /* gone meanwhile */ }
  }
  return false;
}
// Chromium closes itself and its profile; what is left of its group is
// killed, and the profile is removed only once none of it runs.
async function closeBrowser() {
  closing = true;
  if (browser.exitCode === null && browser.signalCode === null) {
    send('Browser.close').catch(() => {});
    await Promise.race([browserExited, delay(10000)]);
  }
  try { process.kill(-browser.pid, 'SIGKILL'); } catch { /* all gone */ }
  for (const deadline = Date.now() + 10000; groupAlive(browser.pid) && Date.now() < deadline;) await delay(10);
  rmSync(profile, { recursive: true, force: true, maxRetries: 10 });
  const left = chromiumLeftovers().filter((name) => !leftBefore.has(name));
  check(left.length === 0, `left in ${tmpdir()}: ${left.join(', ')}`);
}
let next = 1;
const pending = new Map();
const listeners = [];
let buffered = '';
browser.stdio[4].on('data', (chunk) => {
  buffered += chunk.toString();
  for (let end; (end = buffered.indexOf('\0')) >= 0;) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error))); else resolve(message.result);
    } else {
      for (const listen of listeners) listen(message);
    }
  }
});
const send = (method, params = {}, sessionId = undefined) => new Promise((resolve, reject) => {
  const id = next++;
  pending.set(id, { resolve, reject });
  browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
});

let sessionId;
const page = (method, params) => send(method, params, sessionId);

async function evaluate(expression) {
  const { result, exceptionDetails } = await page('Runtime.evaluate',
    { expression, awaitPromise: true, returnByValue: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}
async function waitFor(expression, what, ms = 5000) {
  const deadline = Date.now() + ms;
  while (Date.now() < deadline) {
    if (await evaluate(expression)) return true;
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
  failures.push(`timed out waiting for ${what}`);
  return false;
}
async function open() {
  const loaded = new Promise((resolve) => listeners.push(function onLoad(message) {
    if (message.method === 'Page.loadEventFired') { listeners.splice(listeners.indexOf(onLoad), 1); resolve(); }
  }));
  await page('Page.navigate', { url: origin });
  await loaded;
  await waitFor('!document.getElementById("console").hidden', 'the first prompt');
}

const special = { '\r': ['Enter', 'Enter', 13], '\b': ['Backspace', 'Backspace', 8], '\t': ['Tab', 'Tab', 9],
                  '\x1b': ['Escape', 'Escape', 27], '←': ['ArrowLeft', 'ArrowLeft', 37] };
async function press(key, code, keyCode, modifiers = 0, text = undefined) {
  await page('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', key, code, windowsVirtualKeyCode: keyCode,
                                         modifiers, text, unmodifiedText: text });
  await page('Input.dispatchKeyEvent', { type: 'keyUp', key, code, windowsVirtualKeyCode: keyCode, modifiers });
}
async function type(keys) {
  for (const character of keys) {
    if (special[character]) await press(...special[character]);
    else await press(character, '', character.toUpperCase().charCodeAt(0), 0, character);
  }
}
const ctrlC = () => press('c', 'KeyC', 67, 2);
const rows = () => evaluate('[...document.querySelectorAll("#rows div")].map((row) => row.textContent.replace(/ +$/, ""))');
const title = () => evaluate('document.title');
// The exit code as the status line says it; null while calc16 runs.
const exitCodeOf = `(() => { const status = document.getElementById('status-text');
  const said = status && status.textContent.match(/exit code (\\d+)/); return said ? Number(said[1]) : null; })()`;
const exitCode = () => evaluate(exitCodeOf);
const ended = (code, what) => waitFor(`${exitCodeOf} === ${code}`, `${what}: exit code ${code}`);
// What the test measures in each page, from outside the page's own code:
// when the console first shows, and each key's time to the next change of
// the grid or the caret (a key that changes neither is timed to the next
// change).
// Each beep the page makes, counted where it makes its tone: the sign of
// a refusal.
const measuring = `window.calc16Beeps = 0;
if (window.AudioContext) {
  const createOscillator = AudioContext.prototype.createOscillator;
  AudioContext.prototype.createOscillator = function () { window.calc16Beeps += 1; return createOscillator.call(this); };
}
window.calc16Measured = { firstPromptAt: null, echoTimes: [] };
// The console shows as the page's script runs, before the page has loaded.
new MutationObserver(() => {
  const frame = document.getElementById('console');
  if (frame && !frame.hidden && window.calc16Measured.firstPromptAt === null) window.calc16Measured.firstPromptAt = performance.now();
}).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ['hidden'] });
let keysAt = [];
document.addEventListener('keydown', () => { keysAt.push(performance.now()); }, true);
window.addEventListener('DOMContentLoaded', () => {
  const echoed = new MutationObserver(() => {
    const now = performance.now();
    for (const at of keysAt) window.calc16Measured.echoTimes.push(now - at);
    keysAt = [];
  });
  echoed.observe(document.getElementById('rows'), { childList: true, subtree: true, characterData: true });
  echoed.observe(document.getElementById('caret'), { attributes: true });
});`;
const closeButton = () => evaluate('document.getElementById("close").click()');
const paste = (text) => evaluate(`(() => { const data = new DataTransfer(); data.setData('text/plain', ${JSON.stringify(text)});
  document.getElementById('screen').dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true })); })()`);
const url = `${origin}calc16.js`;

// axe-core, run in the page as it stands: the rules' ids with the elements
// that break them.
const axeSource = readFileSync(join(fixtures, 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
async function accessible(state) {
  const violations = await evaluate(`(async () => { if (!window.axe) { ${axeSource}\n }
    const result = await axe.run(document, { resultTypes: ['violations'] });
    return result.violations.map((v) => v.id + ' at ' + v.nodes.map((n) => n.target.join(' ')).join(', ')); })()`);
  check(violations.length === 0, `axe-core, ${state}: ${violations.join('; ')}`);
}
const focused = () => evaluate('document.activeElement && document.activeElement.id');
const tab = (shift = false) => press('Tab', 'Tab', 9, shift ? 8 : 0);

let firstPrompt = NaN;
let echoTimes = [];
let mebibytePaste = NaN;
try {
  ({ sessionId } = await send('Target.attachToTarget',
    { targetId: (await send('Target.createTarget', { url: 'about:blank' })).targetId, flatten: true }));
  await page('Page.enable');
  await page('Runtime.enable');
  await page('Page.addScriptToEvaluateOnNewDocument', { source: measuring });

  // A full cycle, row by row, with the program's URL as the title.
  await open();
  check(await title() === url, `title ${await title()}, not ${url}`);
  firstPrompt = await evaluate('window.calc16Measured.firstPromptAt');
  await accessible('at the first prompt');
  // Each prompt the program waits at is told, once, as the window tells
  // it; what was typed is the screen reader's to echo, so the line is not
  // told again; a result is told as it comes. Text that comes as text (an
  // on-screen keyboard, dictation) is typed.
  const toldLast = (text) => `(() => { const told = document.querySelectorAll("#log p");
    return told.length > 0 && told[told.length - 1].textContent === ${JSON.stringify(text)}; })()`;
  await waitFor(toldLast(' x ='), 'the first prompt told');
  await page('Input.insertText', { text: '3' });
  await type('\r');
  await waitFor(toldLast(' y ='), 'the second prompt told');
  await type('4\r');
  await waitFor(toldLast(' Operation:'), 'the operation prompt told');
  await type('+\r');
  // The result and the next prompt come in one turn, and are told as one.
  await waitFor(toldLast(' Resultat = 7\n x ='), 'the result and the next prompt told');
  check(JSON.stringify((await rows()).slice(0, 5)) === JSON.stringify([' x = 3', ' y = 4', ' Operation: +', ' Resultat = 7', ' x =']),
        `cycle rows ${JSON.stringify((await rows()).slice(0, 5))}`);
  // A row holds what it shows and no blanks after it, but up to the cursor:
  // an empty screen is no text for a screen reader to be told.
  const held = await evaluate('JSON.stringify([...document.querySelectorAll("#rows div")].slice(3, 25).map((row) => row.textContent))');
  check(held === JSON.stringify([' Resultat = 7', ' x = ', ...Array(20).fill('')]), `rows as the page holds them: ${held}`);
  const told = await evaluate('[...document.querySelectorAll("#log p")].map((p) => p.textContent)');
  check(JSON.stringify(told) === JSON.stringify([' x =', ' y =', ' Operation:', ' Resultat = 7\n x =']),
        `told to screen readers: ${JSON.stringify(told)}`);
  check(await evaluate('document.getElementById("log").getAttribute("aria-live")') === 'polite', 'the log is no polite live region');
  await accessible('after a cycle');
  // The selection follows the cursor: row 5 after the prompt, then after a key.
  const selection = 'JSON.stringify([[...document.querySelectorAll("#rows div")].indexOf(' +
                    'document.getSelection().anchorNode.parentNode), document.getSelection().anchorOffset])';
  check(await evaluate(selection) === '[4,5]', `the selection at the prompt is at ${await evaluate(selection)}`);
  await type('9');
  await waitFor('document.querySelectorAll("#rows div")[4].textContent.includes("x = 9")', 'the key echoed');
  check(await evaluate(selection) === '[4,6]', `the selection after a key is at ${await evaluate(selection)}`);
  await type('\b');
  await waitFor('!document.querySelectorAll("#rows div")[4].textContent.includes("9")', 'the key taken back');

  // Backspace at the prompt and an arrow do nothing; Backspace takes one back.
  await type('\b45←\b6\r');
  await waitFor('document.querySelector("#rows").textContent.includes(" x = 46")', 'the edited line');

  // The 80th column ends its row; past the 25th row the text moves up.
  await type(' '.repeat(100) + '7\r');
  await waitFor('document.querySelectorAll("#rows div")[6].textContent.includes("7")', 'the wrapped entry');
  let shown = await rows();
  check(shown[5] === ' y =', `row 5 ${JSON.stringify(shown[5])}`);
  check(shown[6] === ' '.repeat(25) + '7', `row 6 ${JSON.stringify(shown[6])}`);
  await type('\r'.repeat(30));
  await waitFor('!document.querySelectorAll("#rows div")[0].textContent.includes("x = 3")', 'the text moving up');
  // The session's key-to-echo times so far.
  echoTimes = (await evaluate('window.calc16Measured.echoTimes')).sort((a, b) => a - b);

  // Ctrl+C, the inactive title and the hint; Close, reached and pressed
  // from the keyboard, ends with 255. Tab leaves the screen as on any page.
  await open();
  await ctrlC();
  await waitFor(`document.title === "(Inactive ${url})"`, 'the inactive title after a break');
  check(!(await evaluate('document.getElementById("hint").hidden')), 'the inactive hint is hidden');
  await accessible('inactive');
  await tab();
  check(await focused() !== 'screen', 'Tab kept the focus on the screen');
  await evaluate('document.getElementById("screen").focus()');
  await tab(true);
  check(await focused() === 'close', `Shift+Tab from the screen went to ${await focused()}, not Close`);
  await press('Enter', 'Enter', 13, 0, '\r');
  await ended(255, 'break, then Close from the keyboard');
  await accessible('ended');

  // "S": inactive, Ctrl+C does nothing now; Close ends with 0.
  await open();
  await type('1\r2\rS\r');
  await waitFor(`document.title === "(Inactive ${url})"`, 'the inactive title after S');
  // Ctrl+C comes before the Close, in turn: had it ended the console, the
  // end would be its 255.
  await ctrlC();
  await closeButton();
  await ended(0, 'stop, then close');

  // Close while running: 255 at once.
  await open();
  await closeButton();
  await ended(255, 'close while running');

  // The error box: 106 dismissed with Enter, 200 with its OK button.
  await open();
  await type('abc\r');
  await waitFor('document.getElementById("error-box").open', 'the error box for 106');
  await accessible('the error box');
  check(await evaluate('document.getElementById("error-text").textContent') === 'Runtime error 106 at 0001:003D.', 'the 106 report');
  check(await evaluate('document.getElementById("error-caption").textContent') === 'Error', 'the box caption');
  await type('x');  // no other key reaches the program or dismisses the box
  check(await evaluate('document.getElementById("error-box").open'), 'a key dismissed the box');
  await press('Enter', 'Enter', 13, 0, '\r');
  await ended(106, 'the box for 106');
  await open();
  await type('7\r0\r/\r');
  await waitFor('document.getElementById("error-box").open', 'the error box for 200');
  // The lines told before the box are not in the log when the box goes,
  // where a screen reader would hear them again as the page comes back.
  check(await evaluate('document.getElementById("log").childElementCount') === 0,
        `the log holds ${await evaluate('document.getElementById("log").textContent')} while the box is open`);
  await evaluate('document.getElementById("error-ok").click()');
  await ended(200, 'the box for 200');
  check(await evaluate('document.getElementById("log").childElementCount') === 0, 'the log came back after the box');
  // The session that led to the error stays, with its report.
  check(!(await evaluate('document.getElementById("console").hidden')), 'the session went with the error');
  check((await rows())[2] === ' Operation: /', `after the error: ${JSON.stringify((await rows()).slice(0, 3))}`);
  check(await evaluate('document.getElementById("report").textContent') === 'Runtime error 200 at 0001:00B4.',
        'the report went with the box');
  await accessible('ended by an error');

  // 201 dismissed with Escape.
  await open();
  await type('32768\r');
  await waitFor('document.getElementById("error-box").open', 'the error box for 201');
  check(await evaluate('document.getElementById("error-text").textContent') === 'Runtime error 201 at 0001:0031.', 'the 201 report');
  await press('Escape', 'Escape', 27);
  await ended(201, 'the box for 201');

  // No memory for the screen: 203 from the console's own place, with no window.
  await page('Page.navigate', { url: `${origin}no-screen-memory/` });
  await waitFor('document.getElementById("error-box") && document.getElementById("error-box").open', 'the error box for 203');
  check(await evaluate('document.getElementById("error-text").textContent') === 'Runtime error 203 at 0002:0012.', 'the 203 report');
  check(await evaluate('document.getElementById("console").hidden'), 'a window came without its screen');
  await press('Enter', 'Enter', 13, 0, '\r');
  await ended(203, 'the box for 203');

  // A paste of 1,000 cycles loses nothing: the results of the last cycles.
  await open();
  let pasted = '';
  const expected = [];
  const wrap = (value) => ((value % 65536) + 65536 + 32768) % 65536 - 32768;
  for (let i = 0; i < 1000; ++i) {
    const x = (i * 37) % 65536 - 32768, y = (i % 250) + 1, op = '+-*/'[i % 4];
    pasted += `${x}\n${y}\n${op}\n`;
    const z = op === '+' ? x + y : op === '-' ? x - y : op === '*' ? x * y : Math.trunc(x / y);
    expected.push(wrap(z));
  }
  await paste(pasted + '0\n0\nS\n');
  await waitFor(`document.title === "(Inactive ${url})"`, 'the end of the pasted cycles', 30000);
  shown = await rows();
  check(shown[19] === ` Resultat = ${expected[999]}`, `after the paste: ${JSON.stringify(shown.slice(15, 24))}`);
  check(shown[15] === ` Resultat = ${expected[998]}`, 'the cycle before the last of the paste');
  await closeButton();
  await ended(0, 'the pasted run');

  // Close during a long paste acts at once: 255, where the paste's own end
  // would have given 0.
  const cycles = (count) => '1\n2\n+\n'.repeat(count);
  await open();
  await paste(cycles(80000) + '0\n0\nS\n');
  await waitFor('document.querySelector("#rows").textContent.includes("Resultat")', 'the paste running');
  await closeButton();
  await ended(255, 'Close during a paste of 480,000 characters');

  // A paste of 1 MiB (the most the console holds) runs through; one past
  // it is refused whole.
  const mebibyte = 1 << 20;
  await open();
  const mebibyteOfCycles = cycles(mebibyte / 6 - 1) + '00000\n0\nS\n';  // 6 and 10 characters a cycle
  await paste(mebibyteOfCycles + 'x');
  await waitFor('window.calc16Beeps === 1', 'the beep that refuses a paste past 1 MiB');
  check((await rows())[1] === '', `a paste past 1 MiB was taken: ${JSON.stringify((await rows()).slice(0, 3))}`);
  const pasteStart = Date.now();
  await paste(mebibyteOfCycles);
  await waitFor(`document.title === "(Inactive ${url})"`, 'the end of the paste of 1 MiB', 120000);
  mebibytePaste = (Date.now() - pasteStart) / 1000;
  shown = await rows();
  check(JSON.stringify(shown.slice(19, 23)) === JSON.stringify([' Resultat = 3', ' x = 00000', ' y = 0', ' Operation: S']),
        `after 1 MiB: ${JSON.stringify(shown.slice(15, 25))}`);
  await closeButton();
  await ended(0, 'the paste of 1 MiB');

  // Every console takes the same characters: DEL is one, as in a script,
  // here the operation, so both results are 0.
  await open();
  await paste('3\n4\n\x7f+\n1\n1\ns\n');
  await waitFor(`document.title === "(Inactive ${url})"`, 'the end of the paste with DEL');
  shown = await rows();
  check(JSON.stringify(shown.slice(2, 8)) === JSON.stringify([' Operation: \ufffd+', ' Resultat = 0', ' x = 1', ' y = 1',
                                                                ' Operation: s', ' Resultat = 0']),
        `DEL pasted: ${JSON.stringify(shown.slice(0, 9))}`);
  await closeButton();
  await ended(0, 'the paste with DEL');

  // 126 keys in one input event, as an on-screen keyboard or dictation
  // sends them: none is lost beyond the type-ahead.
  await open();
  await page('Input.insertText', { text: '1\n1\n+\n'.repeat(20) + '1\n1\ns\n' });
  await waitFor(`document.title === "(Inactive ${url})"`, 'the end of 126 keys inserted at once');
  shown = await rows();
  check(JSON.stringify(shown.slice(19)) === JSON.stringify([' Resultat = 2', ' x = 1', ' y = 1', ' Operation: s',
                                                             ' Resultat = 2', '']),
        `126 keys inserted: ${JSON.stringify(shown.slice(15))}`);
  await closeButton();
  await ended(0, '126 keys inserted at once');

  // A key typed while a paste is being worked through waits behind all of
  // it: every pasted cycle gives its result, the key shows at the prompt
  // after it.
  await open();
  await evaluate(`(() => { const data = new DataTransfer(); data.setData('text/plain', '32767\\n0\\n+\\n'.repeat(3000));
    const screen = document.getElementById('screen');
    screen.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
    screen.dispatchEvent(new KeyboardEvent('keydown', { key: '5', bubbles: true, cancelable: true })); })()`);
  await waitFor('[...document.querySelectorAll("#rows div")].some((row) => row.textContent.startsWith(" x = 5"))',
                'the typed key behind the paste', 30000);
  shown = await rows();
  const results = shown.filter((row) => row.startsWith(' Resultat = '));
  check(results.length > 0 && results.every((row) => row === ' Resultat = 32767') && shown.at(-1) === ' x = 5',
        `a key typed during a paste: ${JSON.stringify(shown)}`);
  await closeButton();
  await ended(255, 'the key typed during a paste');

  // The same session as a pipe gives, byte for byte.
  await open();
  const session = readFileSync(join(fixtures, 'session.input'), 'utf8');
  await type(session.replaceAll('\n', '\r'));
  await waitFor(`document.title === "(Inactive ${url})"`, 'the end of the session');
  const transcript = (await rows()).join('\n').replace(/\n+$/, '\n');
  check(transcript === readFileSync(join(fixtures, 'session.expected'), 'utf8'), `session transcript:\n${transcript}`);
  const screenshot = await page('Page.captureScreenshot', { format: 'png' });
  writeFileSync(join(site, '..', 'web-session.png'), Buffer.from(screenshot.data, 'base64'));
  await closeButton();
  await ended(0, 'the session');

  // A phone's width, and 200 % zoom of the test's window: the page needs no
  // more than the width there is, and Close stays on the screen.
  for (const width of [360, 450]) {
    await page('Emulation.setDeviceMetricsOverride', { width, height: 640, deviceScaleFactor: 2, mobile: true });
    await open();
    const needed = await evaluate('document.documentElement.scrollWidth');
    const closeRight = await evaluate('document.getElementById("close").getBoundingClientRect().right');
    const screenRight = await evaluate('document.getElementById("screen").getBoundingClientRect().right');
    check(needed <= width && closeRight <= width && screenRight <= width,
          `at ${width} px the page needs ${needed} px, Close ends at ${closeRight}, the grid at ${screenRight}`);
    await closeButton();
    await ended(255, `Close at ${width} px`);
    const againRight = await evaluate('document.getElementById("again").getBoundingClientRect().right');
    check(againRight > 0 && againRight <= width, `at ${width} px Run again ends at ${againRight}`);
  }
  await page('Emulation.clearDeviceMetricsOverride');

  // 200 % and 400 % zoom of a 1280 x 800 window, and a browser whose default
  // font is 32 px: the grid fits inside the page's scroll bar and needs no
  // sideways scrolling, and it grows with the larger default font.
  for (const [zoom, standard] of [[2, 16], [4, 16], [1, 32]]) {
    await page('Emulation.setDeviceMetricsOverride',
               { width: 1280 / zoom, height: 800 / zoom, deviceScaleFactor: zoom, mobile: false });
    await page('Page.setFontSizes', { fontSizes: { standard, fixed: standard * 13 / 16 } });
    await open();
    const room = await evaluate('document.documentElement.clientWidth');
    const needed = await evaluate('document.documentElement.scrollWidth');
    const screenRight = await evaluate('document.getElementById("screen").getBoundingClientRect().right');
    const fontPx = await evaluate('parseFloat(getComputedStyle(document.getElementById("screen")).fontSize)');
    check(needed <= room && screenRight <= room,
          `at ${zoom * 100} % zoom the page needs ${needed} px of ${room}, the grid ends at ${screenRight}`);
    if (standard > 16) check(fontPx > 15, `with a ${standard} px default font the grid's font is ${fontPx} px`);
    await closeButton();
    await ended(255, `Close at ${zoom * 100} % zoom`);
  }
  await page('Page.setFontSizes', { fontSizes: { standard: 16, fixed: 13 } });
  await page('Emulation.clearDeviceMetricsOverride');

  // Forced colours: the cursor keeps a colour of its own against the grid's
  // background, and the browser's own caret stays hidden.
  await page('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
  await open();
  const cursorColour = await evaluate('getComputedStyle(document.getElementById("caret")).backgroundColor');
  const gridColour = await evaluate('getComputedStyle(document.getElementById("screen")).backgroundColor');
  const browserCaret = await evaluate('getComputedStyle(document.getElementById("screen")).caretColor');
  check(cursorColour !== gridColour, `under forced colours the cursor is ${cursorColour} on ${gridColour}`);
  check(browserCaret === 'rgba(0, 0, 0, 0)', `under forced colours the browser's caret is ${browserCaret}`);
  await closeButton();
  await ended(255, 'Close under forced colours');
  await page('Emulation.setEmulatedMedia', { features: [] });

  // Opened from the file system.
  await page('Page.navigate', { url: `file://${site}/index.html` });
  await waitFor('document.getElementById("console") && !document.getElementById("console").hidden',
                'the first prompt of the page opened as a file');

  // A browser that will not compile the module (a policy that forbids it):
  // the page says calc16 could not start, with 255.
  const { identifier } = await page('Page.addScriptToEvaluateOnNewDocument',
    { source: 'WebAssembly.Module = function () { throw new Error("compiling refused"); };' });
  await page('Page.navigate', { url: origin });
  await waitFor(`${exitCodeOf} === 255`, 'the start-up failure of a module that cannot compile');
  check((await evaluate('document.getElementById("status-text").textContent')).includes('could not start'),
        'no message for a module that cannot compile');
  await page('Page.removeScriptToEvaluateOnNewDocument', { identifier });

  // A browser without WebAssembly: one line instead of the grid, and 255.
  await page('Page.addScriptToEvaluateOnNewDocument', { source: 'delete window.WebAssembly;' });
  await page('Page.navigate', { url: origin });
  await waitFor(`${exitCodeOf} === 255`, 'the start-up failure without WebAssembly');
  check((await evaluate('document.getElementById("status-text").textContent')).includes('WebAssembly'), 'no message without WebAssembly');
  check(await evaluate('document.getElementById("console").hidden'), 'the grid shows without WebAssembly');

} catch (error) {
  failures.push(error.stack);
} finally {
  await closeBrowser();
  server.close();
}

// The goals' figures, printed for the record.
const transferred = readdirSync(site).filter((name) => types[extname(name)])
  .reduce((sum, name) => sum + gzipSync(readFileSync(join(site, name))).length, 0);
const median = echoTimes.length ? echoTimes[Math.floor(echoTimes.length / 2)] : NaN;
const seconds = (Date.now() - started) / 1000;
console.log(`transferred (gzipped): ${(transferred / 1024).toFixed(1)} KB (goal <= 100)`);
console.log(`first prompt after navigation: ${firstPrompt.toFixed(0)} ms (goal <= 150)`);
console.log(`key to echo: median ${median.toFixed(2)} ms of ${echoTimes.length} keys (goal <= 2)`);
console.log(`a paste of 1 MiB: ${mebibytePaste.toFixed(1)} s to run through (goal <= 1)`);
console.log(`browser test: ${seconds.toFixed(1)} s (goal <= 60)`);
// Times are figures to read, never pass or fail; the size is not a time.
check(transferred <= 100 * 1024, 'transferred size over 100 KB');
if (failures.filter(Boolean).length > 0) {
  console.log(`browser test: FAILED\n- ${failures.filter(Boolean).join('\n- ')}`);
  process.exit(1);
}
console.log('browser test: passed');
process.exit(0);
