// The browser's platform (platform/web_platform.*) and the page, through the
// probe program (web/platform_probe.cpp) in headless Chromium: real key,
// mouse and wheel events, Pointer Lock, the Fullscreen API, the page's
// dialogs and downloads, the canvas as the screen shows it.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {after, afterEach, before, describe, it} from 'node:test';
import {fileURLToPath} from 'node:url';

import {packData, startBrowser} from './harness.mjs';

const SOURCE = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const PROBE = 'platform_probe.html';
const BACKGROUND = [0, 0, 64];

// The colour the probe clears to while `key` is the lowest code held.
function colourOf(key) {
  return [key, 255 - key, 128];
}

function hex(key) {
  return key.toString(16).toUpperCase().padStart(2, '0');
}

let browser;
let page;

before(async () => {
  browser = await startBrowser();
});

after(async () => {
  await browser.close();
});

afterEach(async () => {
  if (page) await page.close();
  page = null;
});

// The probe started and showing its window; stopped after a frame when `held`.
async function openProbe({query = {}, held = true} = {}) {
  page = await browser.open(PROBE, {query});
  await page.waitForLine(/^probe: size /);
  await page.waitForFrames(2);
  if (held) await page.hold();
  return page;
}

// The keys the probe's last frame saw held, as its last "keys" line says.
async function keysSeen() {
  const lines = await page.lines(/^probe: frame \d+ keys/);
  return lines.length ? lines.at(-1).replace(/^probe: frame \d+ keys ?/, '') : '';
}

describe('the page and its canvas', () => {
  it('loads the packed data, makes a WebGL context with depth and 8 stencil bits, and shows frames', async () => {
    await openProbe({held: false});
    const expectedSize = fs.statSync(path.join(SOURCE, 'data/init.txt')).size;
    assert.ok(await page.waitForLine(new RegExp(`^probe: data/init.txt ${expectedSize} bytes$`)));
    const context = await page.waitForLine(/^probe: context /);
    assert.match(context, /WebGL 2\.0.*, 24 depth bits, 8 stencil bits$/);
    assert.equal(await page.waitForLine(/^probe: window /), 'probe: window 320x240 windowed');
    const box = await page.canvasBox();
    assert.deepEqual([box.width, box.height, box.bufferWidth, box.bufferHeight], [320, 240, 320, 240]);
    const before = (await page.state()).frames;
    await page.waitForFrames(5);
    const state = await page.state();
    assert.equal(state.state, 'running');
    assert.ok(state.frames >= before + 5);
    const picture = await page.canvasPicture();
    assert.deepEqual([picture.width, picture.height], [320, 240]);
    const wrong = [];
    for (let i = 0; i < picture.width * picture.height; ++i) {
      const pixel = [...picture.rgba.subarray(i * 4, i * 4 + 3)];
      if (pixel.join() !== BACKGROUND.join()) wrong.push(`${i % 320},${Math.floor(i / 320)}: ${pixel}`);
    }
    assert.deepEqual(wrong.slice(0, 5), [], `${wrong.length} pixels not the background`);
    // Around it, the page: the canvas's pixels end at its edges.
    const whole = await page.picture();
    const outside = ((Math.round(box.y) + 10) * whole.width + Math.round(box.x + box.width) + 2) * 4;
    assert.notDeepEqual([...whole.rgba.subarray(outside, outside + 3)], BACKGROUND);
    assert.deepEqual(page.consoleErrors(), []);
  });

  it('hands ?pose= to the program as its --pose argument, whole', async () => {
    const pose = 'eye 1 2.5 -3e-2 right 1 0 0 up 0 1 0 forward 0 0 -1 light 0 10 0';
    await openProbe({query: {pose}});
    assert.deepEqual(await page.lines(/^probe: arguments/), [`probe: arguments --pose|${pose}`]);
  });

  it('takes another data package by ?data=NAME, and refuses a name that is no package\'s', async () => {
    const folder = fs.mkdtempSync(path.join(browser.served, 'short-'));
    fs.writeFileSync(path.join(folder, 'init.txt'), 'width = 64\n');
    packData(folder, 'short', browser.served);
    await openProbe({query: {data: 'short'}});
    assert.deepEqual(await page.lines(/^probe: data\//), ['probe: data/init.txt 11 bytes']);
    await page.close();

    // A package whose data cannot be fetched.
    packData(folder, 'lost', browser.served);
    fs.rmSync(path.join(browser.served, 'lost.data'));
    page = await browser.open(PROBE, {query: {data: 'lost'}});
    await page.waitForState('failed');
    assert.match((await page.state()).status, /platform_probe stopped: .*lost\.data/);
    await page.close();

    page = await browser.open(PROBE, {query: {data: 'https://elsewhere.example/x'}});
    await page.waitForState('failed');
    assert.match((await page.state()).status, /is no name of a package of this page/);
    assert.equal(await page.evaluate(() => document.querySelectorAll('script[src]').length), 0);
  });
});

describe('keys', () => {
  // [code, key, virtual-key code]: the place on a US keyboard and what the
  // layout gives there. F1, V, M, O and Esc do something of their own in
  // the probe and have tests of their own.
  const KEYS = [
    ['KeyA', 'a', 0x41],
    ['KeyA', 'A', 0x41],             // with Shift
    ['KeyY', 'z', 0x5a],             // QWERTZ: the key labelled Z
    ['KeyZ', 'y', 0x59],
    ['KeyQ', 'a', 0x41],             // AZERTY
    ['KeyW', ',', 0xbc],             // Dvorak: a mark in a letter place takes the mark's code
    ['Semicolon', 's', 0x53],        // Dvorak: the letter where QWERTY has ;
    ['KeyQ', 'й', 0x51],             // a letter of another script: the letter of the place
    ['Digit1', '&', 0x31],           // digits by place (AZERTY)
    ['Digit0', '0', 0x30],
    ['F2', 'F2', 0x71],
    ['F12', 'F12', 0x7b],
    ['ArrowLeft', 'ArrowLeft', 0x25],
    ['PageDown', 'PageDown', 0x22],
    ['Insert', 'Insert', 0x2d],
    ['Numpad4', '4', 0x64],          // Num Lock on
    ['Numpad4', 'ArrowLeft', 0x25],  // Num Lock off: the key printed on it
    ['NumpadAdd', '+', 0x6b],
    ['NumpadSubtract', '-', 0x6d],
    ['ShiftLeft', 'Shift', 0x10],
    ['ControlRight', 'Control', 0x11],
    ['Space', ' ', 0x20],
  ];

  it('reach the key state by their place and their label, and the canvas shows them', async () => {
    await openProbe();
    for (const [code, key, expected] of KEYS) {
      await page.keyDown({code, key});
      await page.step(1);
      assert.equal(await keysSeen(), hex(expected), `${code} "${key}"`);
      if (code === 'KeyA' && key === 'a') assert.deepEqual(await page.pixel(100, 100), colourOf(expected));
      await page.keyUp({code, key});
      await page.step(1);
      assert.equal(await keysSeen(), 'none', `${code} "${key}" released`);
    }
    assert.deepEqual(await page.pixel(100, 100), BACKGROUND);
  });

  it('a key tapped between two frames is seen by the next one, and a combination is seen whole', async () => {
    await openProbe();
    await page.tap({code: 'KeyA', key: 'a'});
    await page.step(1);
    assert.equal(await keysSeen(), '41');
    await page.step(1);
    assert.equal(await keysSeen(), 'none');

    // Ctrl held from an earlier frame, L tapped, both let go before the next frame.
    await page.keyDown({code: 'ControlLeft', key: 'Control'});
    await page.step(1);
    assert.equal(await keysSeen(), '11');
    await page.tap({code: 'KeyL', key: 'l'});
    await page.keyUp({code: 'ControlLeft', key: 'Control'});
    await page.step(1);
    assert.equal(await keysSeen(), '11 4C');
    await page.step(1);
    assert.equal(await keysSeen(), 'none');
  });

  it('a key\'s release lets go of the code its press gave, whatever the label says by then', async () => {
    await openProbe();
    // AZERTY's M place gives ',' and, with Shift, '?': another mark's code.
    await page.keyDown({code: 'KeyM', key: ','});
    await page.step(1);
    assert.equal(await keysSeen(), 'BC');
    await page.keyDown({code: 'ShiftLeft', key: 'Shift'});
    await page.keyUp({code: 'KeyM', key: '?'});
    await page.keyUp({code: 'ShiftLeft', key: 'Shift'});
    await page.step(2);
    assert.equal(await keysSeen(), 'none');
  });

  it('keys with Alt held, and F10, are system keys', async () => {
    await openProbe();
    await page.keyDown({code: 'AltLeft', key: 'Alt'});
    await page.tap({code: 'KeyX', key: 'x'});
    await page.keyUp({code: 'AltLeft', key: 'Alt'});
    await page.tap({code: 'F10', key: 'F10'});
    await page.step(1);
    assert.deepEqual(await page.lines(/^probe: system key/), [
      'probe: system key down 12', 'probe: system key down 58', 'probe: system key up 58', 'probe: system key up 12',
      'probe: system key down 79', 'probe: system key up 79',
    ]);
    assert.equal(await keysSeen(), '');
  });

  it('the page keeps the keys the program knows from the browser', async () => {
    await openProbe();
    const prevented = await page.evaluate(() => {
      window.seenKeys = [];
      window.addEventListener('keydown', (e) => window.seenKeys.push([e.code, e.defaultPrevented]));
      return true;
    });
    assert.ok(prevented);
    await page.tap({code: 'F1', key: 'F1'});  // the page's listener runs after the platform's
    await page.tap({code: 'Tab', key: 'Tab'});
    await page.tap({code: 'IntlRo', key: 'ろ'});  // a key the program has no code for: the browser's
    assert.deepEqual(await page.evaluate(() => window.seenKeys), [['F1', true], ['Tab', true], ['IntlRo', false]]);
  });
});

describe('the mouse', () => {
  it('buttons on the canvas give their canvas pixel, and a release anywhere counts', async () => {
    await openProbe();
    const at = await page.canvasPoint(30.5, 40.5);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down({button: 'left'});
    await page.step(1);
    assert.deepEqual(await page.lines(/^probe: (left|right) button/), ['probe: left button down at 30 40']);
    assert.deepEqual((await page.lines(/^probe: buttons/)).at(-1), 'probe: buttons left');
    await page.mouse.move(700, 500);  // outside the canvas
    await page.mouse.up({button: 'left'});
    await page.step(1);
    assert.deepEqual((await page.lines(/^probe: buttons/)).at(-1), 'probe: buttons');

    const right = await page.canvasPoint(300.5, 10.5);
    await page.mouse.click(right.x, right.y, {button: 'right'});
    await page.step(1);
    assert.deepEqual((await page.lines(/^probe: (left|right) button/)).at(-1), 'probe: right button down at 300 10');
  });

  it('a button pressed outside the canvas is not the program\'s', async () => {
    await openProbe();
    await page.mouse.click(700, 500);
    await page.step(1);
    assert.deepEqual(await page.lines(/^probe: (left|right) button|^probe: buttons/), []);
  });

  it('the wheel gives one notch a message, and a part of one waits for the rest', async () => {
    await openProbe();
    const at = await page.canvasPoint(160, 120);
    await page.mouse.move(at.x, at.y);
    await page.mouse.wheel({deltaY: 100});   // toward the user
    await page.step(1);
    await page.mouse.wheel({deltaY: -100});  // away
    await page.step(1);
    await page.mouse.wheel({deltaY: -50});
    await page.step(1);
    await page.mouse.wheel({deltaY: -50});
    await page.step(1);
    assert.deepEqual(await page.lines(/^probe: wheel/), ['probe: wheel down', 'probe: wheel up', 'probe: wheel up']);
    assert.equal(await page.evaluate(() => window.scrollY), 0);
  });

  it('a drag with a button held ("3ds") hides the cursor and measures the movement', async () => {
    await openProbe();
    const at = await page.canvasPoint(160, 120);
    await page.mouse.move(at.x, at.y);
    await page.mouse.down();
    await page.step(1);  // the drag begins
    assert.equal(await page.evaluate(() => document.getElementById('canvas').style.cursor), 'none');
    assert.equal(await page.evaluate(() => document.pointerLockElement), null);
    await page.mouse.move(at.x + 30, at.y - 10);
    await page.step(1);
    await page.mouse.move(at.x + 20, at.y + 5);
    await page.step(1);
    assert.deepEqual(await page.lines(/^probe: drag/), ['probe: drag 30 -10', 'probe: drag -10 15']);
    await page.mouse.up();
    await page.step(2);
    assert.equal(await page.evaluate(() => document.getElementById('canvas').style.cursor), '');
  });

  it('the held mouse ("q3") takes the pointer through Pointer Lock, and the movement turns', async () => {
    await openProbe();
    await page.tap({code: 'KeyV', key: 'v'});
    await page.step(1);
    assert.deepEqual(await page.lines(/^probe: mouse/), ['probe: mouse q3']);
    await page.evaluate(() => new Promise((done) => {
      if (document.pointerLockElement) done();
      else document.addEventListener('pointerlockchange', done, {once: true});
    }));
    assert.equal(await page.evaluate(() => document.pointerLockElement && document.pointerLockElement.id), 'canvas');
    await page.mouse.move(400, 300);
    await page.step(1);
    const start = (await page.lines(/^probe: turn/)).length;
    await page.mouse.move(425, 290);
    await page.step(1);
    await page.mouse.move(415, 290);
    await page.step(1);
    assert.deepEqual((await page.lines(/^probe: turn/)).slice(start), ['probe: turn 25 -10', 'probe: turn -10 0']);

    // V again: the pointer is the user's again.
    await page.tap({code: 'KeyV', key: 'v'});
    await page.step(1);
    await page.step(1);
    assert.equal(await page.evaluate(() => document.pointerLockElement), null);
    assert.equal(await page.evaluate(() => document.getElementById('canvas').style.cursor), '');
  });

  it('a pointer the browser takes back leaves the program without the focus until a click', async () => {
    await openProbe();
    await page.tap({code: 'KeyV', key: 'v'});
    await page.step(1);
    await page.evaluate(() => new Promise((done) => {
      if (document.pointerLockElement) done();
      else document.addEventListener('pointerlockchange', done, {once: true});
    }));
    // As Esc in a desktop browser: the lock ends without the program asking.
    await page.evaluate(() => document.exitPointerLock());
    await page.step(1);
    assert.equal((await page.lines(/^probe: focus/)).at(-1), 'probe: focus no');
    const at = await page.canvasPoint(160, 120);
    await page.mouse.click(at.x, at.y);
    await page.step(2);
    assert.equal((await page.lines(/^probe: focus/)).at(-1), 'probe: focus yes');
    assert.equal(await page.evaluate(() => document.pointerLockElement && document.pointerLockElement.id), 'canvas');
  });
});

describe('fullscreen', () => {
  it('F1 makes the window again fullscreen through the Fullscreen API, spread over the screen, and F1 goes back', async () => {
    await openProbe();
    // A screen wider than the window's shape: the picture keeps its shape, with bars at the sides.
    await page.tab.setViewport({width: 800, height: 500, deviceScaleFactor: 1});
    await page.tap({code: 'F1', key: 'F1'});
    await page.step(1);
    await page.release();
    await page.waitForLine(/^probe: window 320x240 fullscreen$/);
    await page.waitForFrames(2);
    await page.hold();
    assert.deepEqual(await page.lines(/^probe: display mode/), ['probe: display mode 320x240 accepted']);
    assert.equal(await page.evaluate(() => document.fullscreenElement && document.fullscreenElement.id), 'screen');
    const box = await page.canvasBox();
    assert.deepEqual([box.bufferWidth, box.bufferHeight], [320, 240]);
    assert.deepEqual([box.width, box.height], [800, 500]);
    const scale = 500 / 240, left = (800 - 320 * scale) / 2;
    await page.mouse.click(400, 250);
    await page.mouse.click(left + 10.5 * scale, 10.5 * scale);
    await page.mouse.click(left + 319.5 * scale, 239.5 * scale);
    await page.step(1);
    assert.deepEqual((await page.lines(/^probe: left button/)).slice(-3), [
      'probe: left button down at 160 120', 'probe: left button down at 10 10', 'probe: left button down at 319 239',
    ]);
    assert.deepEqual(await page.pixel(400, 250), BACKGROUND);
    const bar = await page.picture();
    assert.deepEqual([...bar.rgba.subarray((250 * bar.width + 10) * 4, (250 * bar.width + 10) * 4 + 3)], [0, 0, 0]);

    await page.tap({code: 'F1', key: 'F1'});
    await page.step(1);
    await page.release();
    await page.waitForLine(/^probe: window 320x240 windowed$/, {after: (await page.lineCount()) - 1});
    await page.waitForFrames(2);
    assert.equal(await page.evaluate(() => document.fullscreenElement), null);
    const windowed = await page.canvasBox();
    assert.deepEqual([windowed.width, windowed.height], [320, 240]);
    assert.deepEqual(page.consoleErrors(), []);
  });
});

describe('fullscreen refused', () => {
  // Headless Chromium grants every request, so these pages are given a
  // browser that refuses, as a desktop browser does without a user gesture
  // or in a frame that may not go fullscreen.
  function fullscreenPackage() {
    const folder = fs.mkdtempSync(path.join(browser.served, 'fullscreen-'));
    fs.writeFileSync(path.join(folder, 'init.txt'), 'fullscreen = y\n');
    packData(folder, 'fullscreen', browser.served);
  }

  it('a request the browser refuses leaves the window on the page, with the browser\'s reason', async () => {
    fullscreenPackage();
    page = await browser.open(PROBE, {query: {data: 'fullscreen'}, beforeLoad: () => {
      Element.prototype.requestFullscreen = function() {
        return Promise.reject(new TypeError('Permissions check failed'));
      };
    }});
    assert.equal(await page.waitForLine(/^probe: window/),
                 'probe: window 320x240 fullscreen (the fullscreen request was refused)');
    const errors = (await page.output()).filter((o) => o.stream === 'err').map((o) => o.line);
    assert.deepEqual(errors, ['penumbrix: the browser did not take the fullscreen mode 320x240: Permissions check failed']);
    await page.waitForFrames(2);
    const box = await page.canvasBox();
    assert.deepEqual([box.width, box.height, box.bufferWidth, box.bufferHeight], [320, 240, 320, 240]);
  });

  it('a page that may not go fullscreen refuses the mode itself', async () => {
    fullscreenPackage();
    page = await browser.open(PROBE, {query: {data: 'fullscreen'}, beforeLoad: () => {
      Object.defineProperty(Document.prototype, 'fullscreenEnabled', {get: () => false});
    }});
    assert.equal(await page.waitForLine(/^probe: window/), 'probe: window 320x240 windowed');
    assert.deepEqual(await page.lines(/^probe: display mode/), ['probe: display mode 320x240 refused']);
    const errors = (await page.output()).filter((o) => o.stream === 'err').map((o) => o.line);
    assert.equal(errors.length, 1);
    assert.match(errors[0], /^penumbrix: this page may not go fullscreen/);
  });
});

describe('message boxes', () => {
  it('are the page\'s dialogs, which the program waits for, answered by mouse or keyboard', async () => {
    await openProbe();
    await page.tap({code: 'KeyM', key: 'm'});
    // The program is in its box: the step does not end until it has been answered.
    const stepped = page.step(1);
    const box = await page.waitForMessageBox();
    assert.deepEqual(box, {caption: 'Probe', text: 'Would you like a green canvas?', buttons: ['Yes', 'No'],
                           icon: 'question'});
    const frames = (await page.state()).frames;
    await page.evaluate(() => new Promise((done) => {
      let left = 10;
      const tick = () => (--left ? requestAnimationFrame(tick) : done());
      requestAnimationFrame(tick);
    }));
    assert.equal((await page.state()).frames, frames, 'no frame while the box is open');
    await page.tap({code: 'KeyA', key: 'a'});  // the box has the keyboard
    await page.clickButton('Yes');
    await stepped;
    await page.step(1);
    assert.deepEqual(await page.lines(/^probe: answer/), ['probe: answer yes']);
    assert.deepEqual(await page.pixel(100, 100), [0, 160, 0]);
    assert.deepEqual((await page.lines(/^probe: frame \d+ keys 41/)), []);

    for (const [keyOf, answer] of [[{code: 'Escape', key: 'Escape'}, 'no'], [{code: 'Enter', key: 'Enter'}, 'yes']]) {
      await page.tap({code: 'KeyM', key: 'm'});
      const stepped = page.step(1);
      await page.waitForMessageBox();
      await page.tap(keyOf);
      await stepped;
      assert.equal((await page.lines(/^probe: answer/)).at(-1), `probe: answer ${answer}`, keyOf.code);
    }
  });

  it('show the program\'s own words and the file names in their letters, and say them on standard error', async () => {
    await openProbe();
    await page.tap({code: 'KeyO', key: 'o'});
    const stepped = page.step(1);
    const box = await page.waitForMessageBox();
    assert.deepEqual(box, {caption: 'Nenájdený súbor', text: 'Nenájdený súbor: data/č.bmp', buttons: ['OK'],
                           icon: 'error'});
    await page.clickButton('OK');
    await stepped;
    assert.deepEqual(await page.lines(/^probe: answer/), ['probe: answer ok']);
    const errors = (await page.output()).filter((o) => o.stream === 'err').map((o) => o.line);
    assert.deepEqual(errors, ['Nenájdený súbor: Nenájdený súbor: data/č.bmp']);
  });

  it('a key held when a box opens is let go, since the box has the keyboard', async () => {
    await openProbe();
    await page.keyDown({code: 'KeyB', key: 'b'});
    await page.step(1);
    assert.equal(await keysSeen(), '42');
    await page.tap({code: 'KeyM', key: 'm'});
    const stepped = page.step(1);
    await page.waitForMessageBox();
    await page.keyUp({code: 'KeyB', key: 'b'});
    await page.clickButton('No');
    await stepped;
    await page.step(1);
    assert.equal(await keysSeen(), 'none');
  });
});

describe('files and the end', () => {
  it('a file the program writes into its working folder is offered as a download', async () => {
    await openProbe();
    for (const name of ['probe000.txt', 'probe001.txt']) {
      await page.tap({code: 'F12', key: 'F12'});
      await page.step(1);
      const wrote = (await page.lines(/^probe: wrote/)).at(-1);
      assert.match(wrote, new RegExp(`^probe: wrote ${name} \\d+ bytes$`));
      const bytes = await browser.download(name);
      assert.match(bytes.toString(), new RegExp(`^${name} written in frame \\d+\\n$`));
      assert.equal(`probe: wrote ${name} ${bytes.length} bytes`, wrote);
    }
    assert.deepEqual(await page.evaluate(() => [...document.querySelectorAll('#downloads a')].map((a) => a.download)),
                     ['probe000.txt', 'probe001.txt']);
  });

  it('Esc ends the program after its frame, and the page says that it has ended and with which code', async () => {
    await openProbe();
    await page.tap({code: 'Escape', key: 'Escape'});
    await page.release();
    await page.waitForState('ended');
    const state = await page.state();
    assert.equal(state.exitCode, 0);
    assert.match(state.status, /has ended \(exit code 0\)/);
    assert.deepEqual((await page.lines(/^probe: ended/)), ['probe: ended with exit code 0']);
    assert.equal(await page.evaluate(() => document.getElementById('canvas')), null);
    assert.deepEqual(page.consoleErrors(), []);
  });

  it('a page behind another tab is a minimised window: held keys let go, and in front again it is restored', async () => {
    await openProbe();
    await page.keyDown({code: 'KeyC', key: 'c'});
    await page.step(1);
    assert.equal(await keysSeen(), '43');
    const from = await page.lineCount();
    const other = await page.tab.browser().newPage();
    await other.bringToFront();
    await page.tab.waitForFunction(() => document.visibilityState === 'hidden', {timeout: 0});
    await page.tab.bringToFront();
    await page.tab.waitForFunction(() => document.visibilityState === 'visible' && document.hasFocus(), {timeout: 0});
    await other.close();
    await page.step(1);
    const lines = (await page.output()).slice(from).map((o) => o.line).filter((line) => !/^probe: focus/.test(line));
    // The focus and the page's visibility go and come back in the browser's own order.
    const minimised = lines.indexOf('probe: size 320 240 minimised');
    assert.ok(minimised >= 0, lines.join('\n'));
    assert.ok(lines.indexOf('probe: size 320 240', minimised) > minimised, lines.join('\n'));
    assert.ok(lines.includes('probe: activate 0 minimised'), lines.join('\n'));
    assert.equal(lines.filter((line) => /^probe: activate/.test(line)).at(-1), 'probe: activate 1');
    assert.match(lines.at(-1), /^probe: frame \d+ keys none$/);
  });

  it('the focus moving between the page\'s elements is not the window\'s: a held key stays held', async () => {
    await openProbe();
    const at = await page.canvasPoint(160, 120);
    await page.mouse.click(at.x, at.y);
    await page.keyDown({code: 'KeyB', key: 'b'});
    await page.step(1);
    assert.equal(await keysSeen(), '42');
    // The page's own output pane takes the focus from the canvas.
    const summary = await page.evaluate(() => {
      const box = document.querySelector('summary').getBoundingClientRect();
      return {x: box.left + 5, y: box.top + box.height / 2};
    });
    await page.mouse.click(summary.x, summary.y);
    assert.equal(await page.evaluate(() => document.activeElement.tagName), 'SUMMARY');
    await page.step(2);
    assert.equal(await keysSeen(), '42');
    assert.deepEqual(await page.lines(/^probe: (focus|activate)/), []);
    await page.keyUp({code: 'KeyB', key: 'b'});
    await page.step(1);
    assert.equal(await keysSeen(), 'none');
  });

  it('drawing as fast as it can (?frames=free), a minimised program sleeps until the page is shown again', async () => {
    await openProbe({query: {frames: 'free'}, held: false});
    const other = await page.tab.browser().newPage();
    await other.bringToFront();
    // Frames go on behind the tab, so the program itself takes the news and then waits for a message.
    await page.waitForLine(/^probe: activate 0 minimised$/);
    await page.tab.bringToFront();
    await other.close();
    await page.waitForLine(/^probe: activate 1$/);
    await page.waitForFrames(3);
    assert.equal((await page.state()).state, 'running');
  });
});
