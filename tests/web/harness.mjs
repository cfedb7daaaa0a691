// Drives a built page of the site (build/web) in headless Chromium through
// the DevTools protocol (puppeteer-core), as a user meets it: real key,
// mouse and wheel events, the page's own dialogs, its downloads, and the
// canvas as the screen shows it. No step is bounded by time: each waits for
// what the program says or shows, and the test runner's time-out is the
// only limit.
//
//   const browser = await startBrowser();
//   const page = await browser.open('platform_probe.html', {query: {pose: '...'}});
//   await page.hold();                        // the program stops after its next frame
//   await page.keyDown({code: 'KeyY', key: 'z'});
//   await page.step(1);                       // one more frame, then stopped again
//   page.lines(/^probe: frame/);              // what it wrote
//   await page.pixel(10, 10);                 // [r, g, b] of the canvas as shown
//   await page.canvasPicture();               // all of it, {width, height, rgba}
//   await browser.download('screen000.bmp');  // the bytes of a file the program wrote
//   packData(folder, 'damaged', browser.served);  // then open with {query: {data: 'damaged'}}
//   page.consoleErrors();                     // the console's errors and uncaught exceptions
//   await browser.close();
//
// Environment: PENUMBRIX_WEB_SITE (the site; build/web of the source tree by
// default) and PENUMBRIX_CHROMIUM (the browser; chromium on PATH by default).
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

import puppeteer from 'puppeteer-core';

import {serveFolders} from '../../web/serve.mjs';
import {decodePng} from './png.mjs';

const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = path.resolve(process.env.PENUMBRIX_WEB_SITE || path.join(SOURCE, 'build/web'));

export function chromiumPath() {
  if (process.env.PENUMBRIX_CHROMIUM) return process.env.PENUMBRIX_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch {
      // the next name
    }
  }
  throw new Error('no chromium on PATH (set PENUMBRIX_CHROMIUM to the browser)');
}

// CDP's modifier bits.
const MODIFIERS = {Alt: 1, Control: 2, Meta: 4, Shift: 8};
// Windows' key codes of keys whose `key` does not tell them, for the
// browser's own keyCode (which the program does not read).
const KEY_CODES = {
  Escape: 27, Enter: 13, Tab: 9, Backspace: 8, Space: 32, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17,
  ControlRight: 17, AltLeft: 18, AltRight: 18, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
  PageUp: 33, PageDown: 34, End: 35, Home: 36, Insert: 45, Delete: 46,
};

function keyCodeOf(code, key) {
  if (KEY_CODES[code]) return KEY_CODES[code];
  const f = /^F(\d+)$/.exec(code);
  if (f) return 111 + Number(f[1]);
  const place = /^(?:Key|Digit)(.)$/.exec(code);
  if (place) return place[1].charCodeAt(0);
  const pad = /^Numpad(\d)$/.exec(code);
  if (pad) return 96 + Number(pad[1]);
  return key.length === 1 ? key.toUpperCase().charCodeAt(0) : 0;
}

// A data package made for a test from a folder of its own, served beside the
// site as NAME.data.js: the page takes it with ?data=NAME.
export function packData(folder, name, into) {
  const packager = process.env.PENUMBRIX_FILE_PACKAGER || '/usr/share/emscripten/tools/file_packager.py';
  execFileSync('python3', [packager, `${name}.data`, '--preload', `${path.resolve(folder)}@/data`,
                           `--js-output=${name}.data.js`], {cwd: into, stdio: ['ignore', 'ignore', 'pipe']});
}

export async function startBrowser() {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'penumbrix-web-'));
  const extra = path.join(scratch, 'served');
  const downloads = path.join(scratch, 'downloads');
  fs.mkdirSync(extra);
  fs.mkdirSync(downloads);
  const server = await serveFolders([SITE, extra]);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
    '--window-size=800,600',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args,
    userDataDir: path.join(scratch, 'profile'),
    defaultViewport: {width: 800, height: 600, deviceScaleFactor: 1},
  });
  const protocol = await browser.target().createCDPSession();
  // Each download is saved under its own id, so that two of one name stay apart.
  await protocol.send('Browser.setDownloadBehavior',
                      {behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true});
  const downloadNames = new Map();
  let finished = [];  // {name, guid} since the last page was opened
  let downloadWaiters = [];
  protocol.on('Browser.downloadWillBegin', (event) => downloadNames.set(event.guid, event.suggestedFilename));
  protocol.on('Browser.downloadProgress', (event) => {
    if (event.state !== 'completed') return;
    finished.push({name: downloadNames.get(event.guid), guid: event.guid});
    const waiters = downloadWaiters;
    downloadWaiters = [];
    waiters.forEach((wake) => wake());
  });

  return {
    origin,
    served: extra,
    downloads,

    // `beforeLoad`, when given, runs in the page before any of its scripts.
    async open(page, {query = {}, beforeLoad = null} = {}) {
      const tab = await browser.newPage();
      if (beforeLoad) await tab.evaluateOnNewDocument(beforeLoad);
      const url = new URL(page, origin);
      for (const [name, value] of Object.entries(query)) url.searchParams.set(name, value);
      const program = new ProgramPage(tab);
      finished = [];
      await tab.goto(url.href);
      return program;
    },

    // The bytes of the first download of that name since the last page was
    // opened, once the browser has them whole.
    async download(name) {
      let found;
      while (!(found = finished.find((d) => d.name === name))) await new Promise((wake) => downloadWaiters.push(wake));
      return fs.readFileSync(path.join(downloads, found.guid));
    },

    async close() {
      await browser.close();
      await new Promise((done) => server.close(done));
      fs.rmSync(scratch, {recursive: true, force: true});
    },
  };
}

class ProgramPage {
  constructor(tab) {
    this.tab = tab;
    this.messages = [];   // the console's messages: {type, text}
    this.errors = [];     // uncaught exceptions and failed requests
    this.held = new Set();
    tab.on('console', (message) => this.messages.push({type: message.type(), text: message.text()}));
    tab.on('pageerror', (error) => this.errors.push(String(error && error.message || error)));
    this.protocol = null;
  }

  async cdp() {
    if (!this.protocol) this.protocol = await this.tab.createCDPSession();
    return this.protocol;
  }

  // The console's errors and the page's uncaught exceptions.
  consoleErrors() {
    return [...this.messages.filter((m) => m.type === 'error').map((m) => m.text), ...this.errors];
  }

  state() {
    return this.tab.evaluate(() => ({
      state: window.penumbrix.state, exitCode: window.penumbrix.exitCode, frames: window.penumbrix.frames,
      status: document.getElementById('status').textContent,
    }));
  }

  async output() {
    return this.tab.evaluate(() => window.penumbrix.output);
  }

  // The lines of standard output matching `pattern`, in order.
  async lines(pattern) {
    return (await this.output()).filter((o) => o.stream === 'out' && pattern.test(o.line)).map((o) => o.line);
  }

  // Waits until the program has written a line (standard output or error)
  // matching `pattern`, after the first `after` lines; returns it.
  async waitForLine(pattern, {after = 0, stream = null} = {}) {
    const handle = await this.tab.waitForFunction(
        (source, flags, after, stream) => {
          const pattern = new RegExp(source, flags);
          const found = window.penumbrix.output.slice(after).find(
              (o) => (!stream || o.stream === stream) && pattern.test(o.line));
          return found ? found.line : null;
        },
        {timeout: 0, polling: 'mutation'}, pattern.source, pattern.flags, after, stream);
    return handle.jsonValue();
  }

  async lineCount() {
    return this.tab.evaluate(() => window.penumbrix.output.length);
  }

  async waitForState(state) {
    await this.tab.waitForFunction((state) => window.penumbrix.state === state, {timeout: 0, polling: 100}, state);
  }

  // Waits until the program has presented `count` frames more than now.
  async waitForFrames(count) {
    const start = (await this.state()).frames;
    await this.tab.waitForFunction((until) => window.penumbrix.frames >= until, {timeout: 0, polling: 'raf'},
                                   start + count);
  }

  // The program stops after its next frame (a promise of the frame count).
  async hold() {
    return this.tab.evaluate(() => window.Module.holdFrames());
  }

  // Lets the stopped program draw `count` frames more, and waits until it
  // has stopped again.
  async step(count = 1) {
    return this.tab.evaluate((count) => window.Module.stepFrames(count), count);
  }

  async release() {
    await this.tab.evaluate(() => window.Module.releaseFrames());
  }

  modifiers() {
    let bits = 0;
    for (const code of this.held) {
      const name = /^(Alt|Control|Meta|Shift)/.exec(code);
      if (name) bits |= MODIFIERS[name[1]];
    }
    return bits;
  }

  // A key pressed: `code` its place, `key` what the layout gives there.
  async keyDown({code, key}) {
    this.held.add(code);
    const printed = key === 'Enter' ? '\r' : key;
    const text = printed.length === 1 && !(this.modifiers() & (MODIFIERS.Control | MODIFIERS.Alt)) ? printed : undefined;
    const code_ = keyCodeOf(code, key);
    await (await this.cdp()).send('Input.dispatchKeyEvent', {
      type: text ? 'keyDown' : 'rawKeyDown', code, key, text, unmodifiedText: text,
      windowsVirtualKeyCode: code_, nativeVirtualKeyCode: code_, modifiers: this.modifiers(),
    });
  }

  async keyUp({code, key}) {
    const code_ = keyCodeOf(code, key);
    this.held.delete(code);
    await (await this.cdp()).send('Input.dispatchKeyEvent', {
      type: 'keyUp', code, key, windowsVirtualKeyCode: code_, nativeVirtualKeyCode: code_, modifiers: this.modifiers(),
    });
  }

  async tap(keyOf) {
    await this.keyDown(keyOf);
    await this.keyUp(keyOf);
  }

  // The canvas's box on the page, in CSS pixels.
  async canvasBox() {
    return this.tab.evaluate(() => {
      const canvas = document.getElementById('canvas');
      if (!canvas) return null;
      const box = canvas.getBoundingClientRect();
      return {x: box.left, y: box.top, width: box.width, height: box.height,
              bufferWidth: canvas.width, bufferHeight: canvas.height};
    });
  }

  // The picture of the page's viewport as the screen shows it, decoded:
  // {width, height, rgba}.
  async picture() {
    const png = await this.tab.screenshot({type: 'png', captureBeyondViewport: false});
    return decodePng(Buffer.from(png));
  }

  // The canvas as shown, one pixel for each of its CSS pixels (its drawing
  // buffer's pixels where the page shows the canvas at its own size):
  // {width, height, rgba}, rows from the top.
  async canvasPicture() {
    const box = await this.canvasBox();
    const picture = await this.picture();
    const left = Math.round(box.x), top = Math.round(box.y);
    const width = Math.round(box.width), height = Math.round(box.height);
    const rgba = Buffer.alloc(width * height * 4);
    for (let y = 0; y < height; ++y) {
      const from = ((top + y) * picture.width + left) * 4;
      picture.rgba.copy(rgba, y * width * 4, from, from + width * 4);
    }
    return {width, height, rgba};
  }

  // [r, g, b] of the canvas's pixel (x, y), counted from its top left, as shown.
  async pixel(x, y) {
    const box = await this.canvasBox();
    const picture = await this.picture();
    const px = Math.floor(box.x + x), py = Math.floor(box.y + y);
    const at = (py * picture.width + px) * 4;
    return [picture.rgba[at], picture.rgba[at + 1], picture.rgba[at + 2]];
  }

  // A point of the canvas (its own CSS pixels from its top left) on the page.
  async canvasPoint(x, y) {
    const box = await this.canvasBox();
    return {x: box.x + x, y: box.y + y};
  }

  get mouse() {
    return this.tab.mouse;
  }

  // The open message box: {caption, text, buttons, icon}, or null.
  async messageBox() {
    return this.tab.evaluate(() => {
      const dialog = document.getElementById('message-box');
      if (!dialog.open) return null;
      return {
        caption: dialog.querySelector('.caption').textContent,
        text: dialog.querySelector('.text').textContent,
        buttons: [...dialog.querySelectorAll('.buttons button')].map((b) => b.textContent),
        icon: dialog.className,
      };
    });
  }

  async waitForMessageBox() {
    await this.tab.waitForFunction(() => document.getElementById('message-box').open, {timeout: 0, polling: 50});
    return this.messageBox();
  }

  // Clicks a button of the open box with the mouse.
  async clickButton(label) {
    const point = await this.tab.evaluate((label) => {
      const button = [...document.querySelectorAll('#message-box .buttons button')]
          .find((b) => b.textContent === label);
      if (!button) return null;
      const box = button.getBoundingClientRect();
      return {x: box.left + box.width / 2, y: box.top + box.height / 2};
    }, label);
    if (!point) throw new Error(`the box has no button ${label}`);
    await this.tab.mouse.click(point.x, point.y);
  }

  evaluate(fn, ...args) {
    return this.tab.evaluate(fn, ...args);
  }

  async close() {
    await this.tab.close();
  }
}
