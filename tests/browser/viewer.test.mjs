// The viewer in a real browser at 1280x800: boots a phone in a fresh root, opens the address it prints
// in headless Chromium, sees the lock screen with the whole phone in view, uses a control and sees the
// screen change (the battery, which the lock screen shows) while the phone stays in view, saves a
// screenshot, unlocks the phone by dragging the knob with the mouse, presses hardware buttons from the
// page and the keyboard, opens a program, applies and checks a profile (and reads its answer in the
// Messages panel), edits the favourite cities, receives an SMS and plugs the charger in from the
// controls, answers and ends a call with Talk and End, sees the screen go dark on suspend and come
// back on wake, uses the console panel, and checks that requests without the token are refused.
//
//   node --test viewer.test.mjs
//
// Settings (environment):
//   TRAVONA_BUILD_DIR   the build folder (default ../../build/debug)
//   TRAVONA_PHONE       "fake" (the viewer over a stand-in phone, default) or "travona" (`travona start`)
//   TRAVONA_BIN         the phone's program, when it is not where the build folder puts it
//   TRAVONA_KNOB        the knob's drag in screen pixels, "X0,Y0,X1,Y1", for a skin of another size
//   TRAVONA_SCREENSHOT  a PNG file to save the page into, showing the lock screen
//   TRAVONA_SPY_SCREENSHOT  a PNG file to save the page into, showing the Spy panel streaming
//   CHROMIUM            the browser to drive (default: chromium or chromium-browser on PATH)

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.env.TRAVONA_BUILD_DIR || path.join(here, "..", "..", "build", "debug"));
const phoneKind = process.env.TRAVONA_PHONE || "fake";

const BOOT_TIMEOUT_MS = 30000;
const CHANGE_TIMEOUT_MS = 15000;
const EXIT_TIMEOUT_MS = 10000;
const DRAG_STEPS = 20;
const VIEWPORT = { width: 1280, height: 800 };

// How each phone is started and where its knob lies. Both print the address to open as a line.
const PHONES = {
  fake: {
    command: (root) => [path.join(buildDir, "device", "viewer", "viewer_fake_phone"), "--root", root,
      "--listen", "127.0.0.1:0"],
    knob: [30, 295, 238, 295],
  },
  travona: {
    command: (root) => [path.join(buildDir, "device", "travona"), "start", "--root", root, "--listen", "127.0.0.1:0"],
    // From the left end of the default skin's slider strip at 240x320 (SLIDEBAR=10,258,221,44) past its
    // right end.
    knob: [15, 270, 239, 270],
  },
};
const knob = process.env.TRAVONA_KNOB ? process.env.TRAVONA_KNOB.split(",").map(Number) : PHONES[phoneKind]?.knob;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = path.join(dir, name);
      if (existsSync(candidate)) return candidate;
    }
  }
  throw new Error("Chromium is not on PATH; install it (Debian: apt-get install chromium) or set CHROMIUM.");
}

let root;
let phone;
let address;
let browser;
let page;
const pageErrors = [];

function bootPhone(on = root) {
  const spec = PHONES[phoneKind];
  assert.ok(spec, `TRAVONA_PHONE must be one of ${Object.keys(PHONES).join(", ")}`);
  const [built, ...args] = spec.command(on);
  const program = process.env.TRAVONA_BIN || built;
  const child = spawn(program, args, { stdio: ["ignore", "pipe", "pipe"] });
  let output = "";
  child.stderr.on("data", (chunk) => process.stderr.write(chunk));
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the phone printed no address:\n${output}`)), BOOT_TIMEOUT_MS);
    child.on("error", (error) => { clearTimeout(timer); reject(error); });
    child.on("exit", (code) => { clearTimeout(timer); reject(new Error(`the phone ended (${code}):\n${output}`)); });
    child.stdout.on("data", (chunk) => {
      output += chunk;
      const found = output.match(/http:\/\/\S+\/\?token=[0-9a-f]+/);
      if (found) {
        clearTimeout(timer);
        resolve({ child, url: new URL(found[0]) });
      }
    });
  });
}

// One console command through the page's own API, as the page sends it.
async function command(...args) {
  return commandTo(address, ...args);
}

async function commandTo(url, ...args) {
  const response = await fetch(new URL("/api/command", url), {
    method: "POST",
    headers: { "X-Travona-Token": url.searchParams.get("token"), "Content-Type": "application/json" },
    body: JSON.stringify({ args }),
  });
  assert.equal(response.status, 200);
  return response.json();
}

async function stopPhone(child) {
  if (!child || child.exitCode !== null) return;
  const ended = new Promise((resolve) => child.once("exit", resolve));
  child.kill("SIGTERM");
  const timer = setTimeout(() => child.kill("SIGKILL"), EXIT_TIMEOUT_MS);
  await ended;
  clearTimeout(timer);
}

// The pixels of two PNG pictures as the browser decodes them: equal, or where they first differ.
async function samePixels(onPage, first, second) {
  return onPage.evaluate(async ([a, b]) => {
    const pixels = async (base64) => {
      const img = new Image();
      img.src = "data:image/png;base64," + base64;
      await img.decode();
      const canvas = document.createElement("canvas");
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const context = canvas.getContext("2d");
      context.drawImage(img, 0, 0);
      return { width: img.naturalWidth, height: img.naturalHeight, data: context.getImageData(0, 0, canvas.width, canvas.height).data };
    };
    const [x, y] = [await pixels(a), await pixels(b)];
    if (x.width !== y.width || x.height !== y.height) return `sizes ${x.width}x${x.height} and ${y.width}x${y.height}`;
    for (let i = 0; i < x.data.length; i++)
      if (x.data[i] !== y.data[i]) return `pixel ${(i >> 2) % x.width},${Math.floor((i >> 2) / x.width)} differs`;
    return "same";
  }, [first.toString("base64"), second.toString("base64")]);
}

// The lock window is the top-level window of Lockveil.exe (`windows` lists top levels unindented,
// with the program last).
async function lockWindowShown() {
  const answer = await command("windows");
  assert.ok(answer.ok, answer.text);
  const line = answer.text.split("\n").find((l) => /^\S/.test(l) && /\sLockveil\.exe$/i.test(l));
  assert.ok(line, `no lock window in:\n${answer.text}`);
  return /" visible /.test(line);
}

// The picture the page shows: its address, size, a digest of its pixels as the browser decoded them
// and how bright it is.
async function shownScreen() {
  return page.evaluate(async () => {
    const img = document.getElementById("screen");
    // A newer picture may replace the one being decoded, which rejects the decode: take the newer.
    for (;;) {
      const src = img.src;
      try {
        await img.decode();
      } catch (error) {
        if (img.src !== src) continue;
        throw error;
      }
      if (img.src !== src) continue;
      const canvas = document.createElement("canvas");
      canvas.width = img.naturalWidth;
      canvas.height = img.naturalHeight;
      const context = canvas.getContext("2d");
      context.drawImage(img, 0, 0);
      const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
      let digest = 0x811c9dc5;
      let sum = 0;
      for (let i = 0; i < data.length; i++) {
        digest = Math.imul(digest ^ data[i], 0x01000193) >>> 0;
        if (i % 4 !== 3) sum += data[i];
      }
      // The mean of every colour byte, 0 (black) to 255 (white).
      const mean = sum / ((data.length / 4) * 3);
      return { src, width: img.naturalWidth, height: img.naturalHeight, pixels: digest, mean };
    }
  });
}

async function waitForNewScreen(previous) {
  await page.waitForFunction((src) => document.getElementById("screen").src !== src, previous.src,
    { timeout: CHANGE_TIMEOUT_MS });
  return shownScreen();
}

// The element's box lies wholly inside the window.
async function inView(selector) {
  const box = await page.locator(selector).boundingBox();
  assert.ok(box, `${selector} is not shown`);
  return box.x >= 0 && box.y >= 0 && box.x + box.width <= VIEWPORT.width && box.y + box.height <= VIEWPORT.height;
}

async function until(condition, what) {
  const deadline = Date.now() + CHANGE_TIMEOUT_MS;
  while (!(await condition())) {
    assert.ok(Date.now() < deadline, `timed out waiting until ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
}

before(async () => {
  root = mkdtempSync(path.join(tmpdir(), "travona-browser-"));
  ({ child: phone, url: address } = await bootPhone());
  const runningAsRoot = process.getuid?.() === 0;
  browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    // Chromium refuses to start as root inside its sandbox; for everyone else the sandbox stays on.
    chromiumSandbox: !runningAsRoot,
    args: ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync"],
  });
  page = await browser.newPage({ viewport: VIEWPORT, acceptDownloads: true });
  page.on("pageerror", (error) => pageErrors.push(error));
});

after(async () => {
  await browser?.close();
  await stopPhone(phone);
  if (root) rmSync(root, { recursive: true, force: true });
});

test("the page shows the phone's screen at its size", async () => {
  await page.goto(address.href);
  await page.waitForFunction(() => document.getElementById("screen").naturalWidth > 0, null,
    { timeout: CHANGE_TIMEOUT_MS });
  const screen = await shownScreen();
  const status = await page.locator("#connection").textContent();
  assert.equal(status, "live");
  assert.ok(screen.width > 0 && screen.height > 0);
  assert.equal(await page.locator("#screen-size").textContent(), `${screen.width} \u00d7 ${screen.height}`);
  assert.ok(await lockWindowShown(), "the lock screen is not up after boot");
  if (process.env.TRAVONA_SCREENSHOT) await page.screenshot({ path: process.env.TRAVONA_SCREENSHOT });
});

test("Fit shows the whole phone, buttons included, in the window", async () => {
  assert.equal(await page.locator("#zoom").inputValue(), "fit");
  for (const selector of ["#screen", "#bezel", 'button[data-vk="0x73"]']) assert.ok(await inView(selector), selector);
  // Fit is not just any size that fits: half a step more would not.
  const box = await page.locator("#screen").boundingBox();
  const screen = await shownScreen();
  const bezel = await page.locator("#bezel").boundingBox();
  const scale = box.height / screen.height;
  assert.ok(bezel.y + bezel.height + (screen.height * 0.5) > VIEWPORT.height || scale >= 4,
    `the phone fits at ${scale}x with room for more`);
});

test("setting the battery in the controls changes the screen", async () => {
  const before = await shownScreen();
  await page.locator('[data-tab="controls"]').click();
  await page.locator("#battery").fill("81");
  await page.locator("#battery").dispatchEvent("change");
  const after = await waitForNewScreen(before);
  assert.notEqual(after.pixels, before.pixels, "the screen's pixels did not change");
  await until(async () => /^battery 81$/m.test((await command("status")).text), "status reports battery 81");
  await page.waitForFunction(() => document.getElementById("battery-value").textContent === "81 %");
});

test("the phone stays in view while a control further down is used", async () => {
  const before = await shownScreen();
  const set = page.locator("#weather-form").getByRole("button", { name: "Set" });
  await page.locator("#weather-icon").fill("5");
  await page.locator("#weather-min").fill("1");
  await page.locator("#weather-max").fill("9");
  await set.click();
  assert.ok(await inView("#weather-form button[type=submit]"), "the Set button is out of view");
  assert.ok(await inView("#screen"), "the screen scrolled out of view");
  assert.equal(await page.evaluate(() => window.scrollY), 0);
  await until(async () => /\bweather 5 1 9\b/.test(await page.locator("#answer").textContent()), "the answer shows");
  assert.ok(before.src, "the screen was shown");
});

test("a refusal shows its reason first, whole, and the screenshot button saves the picture",
  { skip: phoneKind === "fake" && "the fake phone has no clock" }, async () => {
    await page.locator("#power-flags").fill("not-a-number");
    await page.locator("#power-form").getByRole("button", { name: "Send" }).click();
    const footer = page.locator("#answer");
    await until(async () => (await footer.getAttribute("class"))?.includes("failed"), "the refusal shows");
    assert.match(await footer.textContent(), /^\u2717 power takes .* \u2014 power not-a-number/);
    assert.ok(await footer.evaluate((f) => f.scrollWidth <= f.clientWidth), "the refusal is cut off");
    await page.locator("#power-flags").fill("0x12010000");

    const shown = await shownScreen();
    const [download] = await Promise.all([page.waitForEvent("download"), page.locator("#screenshot").click()]);
    const clock = (await command("clock")).text.trim().slice(0, 13);
    assert.match(download.suggestedFilename(), /^travona-\d{4}-\d\d-\d\dT\d\d-\d\d-\d\d\.png$/);
    assert.ok(download.suggestedFilename().startsWith("travona-" + clock), download.suggestedFilename());
    const png = readFileSync(await download.path());
    assert.equal(png.subarray(1, 4).toString(), "PNG");
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [shown.width, shown.height]);
  });

test("dragging the knob with the mouse unlocks the phone", async () => {
  assert.equal(knob.length, 4, "TRAVONA_KNOB takes X0,Y0,X1,Y1");
  const before = await shownScreen();
  const box = await page.locator("#screen").boundingBox();
  const at = (x, y) => [box.x + ((x + 0.5) * box.width) / before.width, box.y + ((y + 0.5) * box.height) / before.height];
  await page.mouse.move(...at(knob[0], knob[1]));
  await page.mouse.down();
  await page.mouse.move(...at(knob[2], knob[3]), { steps: DRAG_STEPS });
  await page.mouse.up();
  await until(async () => !(await lockWindowShown()), "the lock window is hidden");
  const after = await waitForNewScreen(before);
  assert.notEqual(after.pixels, before.pixels, "the screen's pixels did not change");
});

test("hardware buttons and their keyboard keys press the phone's keys with the same answer", async () => {
  const footer = page.locator("#answer");
  await page.locator('button[data-vk="0xC1"]').click();
  await until(async () => (await footer.textContent()) === "\u2713 key 0xC1", "the button's key is answered");
  await page.locator("#screen").focus();
  await page.keyboard.press("F1");
  await until(async () => (await footer.textContent()) === "\u2713 key 0x70", "F1 is answered as Soft 1 is");
  if (phoneKind === "fake") {
    const received = (await command("received")).text.split("\n");
    assert.ok(received.includes("key 0xC1") && received.includes("key 0x70"), received.join("\n"));
  }
});

test("a program from the device opens from the controls", { skip: phoneKind === "fake" && "the fake phone has none" },
  async () => {
    await page.locator('[data-tab="controls"]').click();
    const program = page.locator("#program");
    await until(async () => (await program.locator("option").count()) > 0, "the programs are listed");
    await program.selectOption("\\Windows\\tmail.exe");
    await page.locator("#program-form").getByRole("button", { name: "Open" }).click();
    await until(async () => /\svisible \S+ tmail\.exe$/m.test((await command("windows")).text), "tmail shows a window");
  });

test("the settings panel writes the lock screen's values", async () => {
  await page.locator('[data-tab="settings"]').click();
  const box = page.locator('[data-setting="PromptAfterWakeUp"]');
  await until(async () => !(await box.isDisabled()), "the phone names the setting");
  await box.check();
  await until(async () => {
    const answer = await command("reg", "get", "HKCU", "Software\\Halvora\\Travona\\Lockveil", "PromptAfterWakeUp");
    return answer.ok && answer.text.trim() === "1";
  }, "PromptAfterWakeUp is 1");
});

test("the settings panel applies and checks a profile and edits the favourite cities",
  { skip: phoneKind === "fake" && "the fake phone has no profiles or city list" }, async () => {
    await page.locator('[data-tab="settings"]').click();
    const silent = page.locator('#profiles-table tr[data-profile="Silent"]');
    const answer = silent.locator('[data-role="answer"]');
    await silent.getByRole("button", { name: "Apply" }).click();
    await until(async () => (await answer.textContent()) === "applied", "Silent is applied");
    const mode = await command("reg", "get", "HKCU", "ControlPanel\\Notifications\\ShellOverrides", "Mode");
    assert.equal(mode.text.trim(), "2");
    await silent.getByRole("button", { name: "Check" }).click();
    await until(async () => (await answer.textContent()) === "matches", "the phone matches Silent");
    await page.locator('[data-tab="messages"]').click();
    await until(async () => (await page.locator("#messages-table td.meaning").allTextContents())
      .includes("Profilix: the phone matches the profile"), "the Messages panel says what 1131 0 0 means");
    await page.locator('[data-tab="settings"]').click();

    await page.locator("#city-title").fill("New York");
    await page.locator("#city-key").fill("27612");
    await page.locator("#city-form").getByRole("button", { name: "Add" }).click();
    await until(async () => (await command("cities")).text === '1 "New York" A 27612\n', "the city is in the list");
    await page.locator('#cities-table tr[data-city="27612"]').getByRole("button", { name: "Remove" }).click();
    await until(async () => (await command("cities")).text === "", "the city is gone from the list");
  });

test("the settings panel adds, flags and removes a task exception",
  { skip: phoneKind === "fake" && "the fake phone has no exception list" }, async () => {
    await page.locator('[data-tab="settings"]').click();
    await page.locator("#exception-title").fill('Say "hi"');
    await page.locator("#exception-hide").check();
    await page.locator("#exception-form").getByRole("button", { name: "Add" }).click();
    await until(async () => (await command("exceptions")).text === '1 "Say ""hi""" 1 0 0\n', "the exception is listed");
    const row = page.locator("#exceptions-table tbody tr").first();
    await until(async () => (await row.getAttribute("data-exception")) === 'Say "hi"', "the panel shows it");
    await row.getByLabel("ignore").check();
    await until(async () => (await command("exceptions")).text === '1 "Say ""hi""" 1 0 1\n', "its flags are set");
    await page.locator("#exceptions-table tbody tr").first().getByRole("button", { name: "Remove" }).click();
    await until(async () => (await command("exceptions")).text === "", "the exception is gone");
  });

test("a new SMS and the charger from the controls", { skip: phoneKind === "fake" && "the fake phone has no inbox" },
  async () => {
    await page.locator('[data-tab="controls"]').click();
    const unread = Number(/^sms (\d+)$/m.exec((await command("status")).text)[1]);
    await page.locator("#sms-number").fill("+15550123");
    await page.locator("#sms-text").fill("Dinner at eight?");
    await page.locator("#sms-form").getByRole("button", { name: "Receive" }).click();
    await until(async () => new RegExp(`^sms ${unread + 1}$`, "m").test((await command("status")).text),
      "the unread count went up");
    await page.locator('#charger [data-value="on"]').click();
    await until(async () => /^ac on$/m.test((await command("status")).text), "the charger is plugged in");
    await until(async () => (await page.locator('#charger [data-value="on"]').getAttribute("class"))?.includes("current"),
      "Plugged in is shown as current");
    await page.locator('#charger [data-value="off"]').click();
    await until(async () => /^ac off$/m.test((await command("status")).text), "the charger is unplugged");
  });

test("Talk answers a ringing call and End ends it", { skip: phoneKind === "fake" && "the fake phone has no calls" },
  async () => {
    assert.ok((await command("call", "+15550100", "Ann Smith")).ok);
    await until(async () => /^call ringing$/m.test((await command("status")).text), "the call rings");
    await page.locator('button[data-vk="0x72"]').click();
    await until(async () => /^call connected$/m.test((await command("status")).text), "Talk answered the call");
    await page.locator("#screen").focus();
    await page.keyboard.press("F4");
    await until(async () => /^call none$/m.test((await command("status")).text), "F4 ended the call");
  });

test("suspend darkens the screen and wake brings it back",
  { skip: phoneKind === "fake" && "the fake phone has no display to turn off" }, async () => {
    await page.locator('[data-tab="controls"]').click();
    const lit = await shownScreen();
    await page.locator('button[data-command="power 0x00200000 suspend"]').click();
    let dark = await waitForNewScreen(lit);
    // The display is off: black, whatever the windows hold.
    await until(async () => (dark = await shownScreen()).mean < 1, "the screen went dark");
    assert.ok(lit.mean > 10, "the screen was lit before");
    await page.locator('button[data-command="power 0x00010000 on"]').click();
    await waitForNewScreen(dark);
    await until(async () => (await shownScreen()).mean > 10, "the screen is lit again");
    // The settings test asked for the lock screen after a wake-up.
    assert.ok(await lockWindowShown(), "the lock screen is not back after the wake-up");
  });

test("the console panel runs typed lines and tells a refusal from an answer",
  { skip: phoneKind === "fake" && "the fake phone has no help" }, async () => {
    await page.locator('[data-tab="console"]').click();
    const input = page.locator("#console-input");
    const log = page.locator("#console-output");
    for (const line of ["help tap", "frobnicate", 'start "unclosed']) {
      await input.fill(line);
      await input.press("Enter");
    }
    await until(async () => (await log.locator(".error").count()) === 2, "both refusals show");
    assert.match(await log.locator(".answer").first().textContent(), /^tap X Y\n/);
    assert.deepEqual(await log.locator(".error").allTextContents(), [
      '\u2717 Unknown console command "frobnicate"; help lists them.',
      "\u2717 A quoted argument is not closed.",
    ]);
  });

test("the Spy panel streams a window's messages, filters, pauses and names the window under the pointer",
  { skip: phoneKind === "fake" && "the fake phone has no windows" }, async () => {
    await page.locator('[data-tab="windows"]').click();
    // The lock screen is shown (the suspend test brought it back): its window repaints on a new battery
    // level.
    const lock = page.locator("#windows-table tbody tr", { hasText: "Lockveil.exe" }).first();
    const handle = (await lock.locator("td").first().textContent()).trim();
    await lock.getByRole("button", { name: "Spy" }).click();
    assert.equal(await page.locator("#panel-spy").isHidden(), false, "the Spy panel is not shown");
    const box0 = await page.locator("#screen").boundingBox();
    const size0 = await shownScreen();
    // Its messages stream in, newest last.
    const rows = page.locator("#spy-table tbody tr");
    const level = 40 + Math.floor(Math.random() * 20);
    assert.ok((await command("battery", String(level))).ok);
    await until(async () => (await rows.allTextContents()).some((t) => t.includes("WM_PAINT")), "WM_PAINT streams in");
    await page.locator("#spy-filter").fill("wm_paint");
    const shown = await rows.evaluateAll((all) => all.filter((r) => !r.hidden).map((r) => r.cells[3].textContent));
    assert.ok(shown.length > 0 && shown.every((name) => name === "WM_PAINT"), shown.join(","));
    if (process.env.TRAVONA_SPY_SCREENSHOT) {
      await page.locator("#spy-filter").fill("");
      await page.mouse.move(box0.x + (100.5 * box0.width) / size0.width, box0.y + (150.5 * box0.height) / size0.height);
      await until(async () => (await page.locator("#spy-hover").textContent()).includes(handle), "the hover line shows");
      await page.screenshot({ path: process.env.TRAVONA_SPY_SCREENSHOT });
      await page.locator("#spy-filter").fill("wm_paint");
    }
    await page.locator("#spy-pause").click();
    const paused = await rows.count();
    assert.ok((await command("battery", String(level + 1))).ok);
    await new Promise((resolve) => setTimeout(resolve, 1000));
    assert.equal(await rows.count(), paused, "rows came in while paused");
    await page.locator("#spy-pause").click();
    await until(async () => (await rows.count()) > paused, "resumed, the new messages come");
    await page.locator("#spy-clear").click();
    await until(async () => (await rows.count()) === 0, "the log is cleared");
    await page.locator("#spy-filter").fill("");
    // Hovering the lock screen names its window.
    const box = await page.locator("#screen").boundingBox();
    const size = await shownScreen();
    await page.mouse.move(box.x + (100.5 * box.width) / size.width, box.y + (100.5 * box.height) / size.height);
    await until(async () => (await page.locator("#spy-hover").textContent()).includes(handle), "the hovered window is named");
    assert.ok((await command("spy", "off", handle)).ok);
  });

test("a session recorded in the page replays with travona script to the last live frame",
  { skip: phoneKind !== "travona" && "recording needs the real phone" }, async () => {
    const liveRoot = mkdtempSync(path.join(tmpdir(), "travona-record-"));
    const replayRoot = mkdtempSync(path.join(tmpdir(), "travona-replay-"));
    const { child, url } = await bootPhone(liveRoot);
    const live = await browser.newPage({ viewport: VIEWPORT, acceptDownloads: true });
    live.on("pageerror", (error) => pageErrors.push(error));
    try {
      await live.goto(url.href);
      await live.waitForFunction(() => document.getElementById("screen").naturalWidth > 0, null,
        { timeout: CHANGE_TIMEOUT_MS });
      const liveStatus = async (pattern) => pattern.test((await commandTo(url, "status")).text);
      await live.locator("#record").click();
      await until(async () => (await commandTo(url, "record")).text === "on\n", "the recording is on");
      // Unlock by dragging the knob.
      const box = await live.locator("#screen").boundingBox();
      const at = (x, y) => [box.x + ((x + 0.5) * box.width) / 240, box.y + ((y + 0.5) * box.height) / 320];
      await live.mouse.move(...at(knob[0], knob[1]));
      await live.mouse.down();
      await live.mouse.move(...at(knob[2], knob[3]), { steps: DRAG_STEPS });
      await live.mouse.up();
      // A call rings from the controls and Talk answers it.
      await live.locator("#call-form").getByRole("button", { name: "Incoming call" }).click();
      await until(() => liveStatus(/^call ringing$/m), "the call rings");
      await live.locator('button[data-vk="0x72"]').click();
      await until(() => liveStatus(/^call connected$/m), "Talk answered the call");
      await live.locator("#rotate").click();
      await live.waitForFunction(() => document.getElementById("screen").naturalWidth === 320, null,
        { timeout: CHANGE_TIMEOUT_MS });
      await commandTo(url, "idle");
      const [download] = await Promise.all([live.waitForEvent("download"), live.locator("#record").click()]);
      const screen = await fetch(new URL("/api/screen", url), { headers: { "X-Travona-Token": url.searchParams.get("token") } });
      const lastLiveFrame = Buffer.from(await screen.arrayBuffer());
      assert.match(download.suggestedFilename(), /^travona-session-.*\.txt$/);
      const recorded = readFileSync(await download.path(), "utf8");
      assert.match(recorded, /^boot 240x320$/m);
      assert.match(recorded, /^down \d+ \d+$/m);
      assert.match(recorded, /^key 0x72$/m);
      assert.match(recorded, /^rotate 320x240$/m);
      const scriptFile = path.join(replayRoot, "session.txt");
      const shotFile = path.join(replayRoot, "replay.png");
      writeFileSync(scriptFile, recorded + `shot ${shotFile}\n`);
      const replay = spawnSync(path.join(buildDir, "device", "travona"), ["script", "--root", path.join(replayRoot, "phone"), scriptFile],
        { encoding: "utf8", timeout: 120000 });
      assert.equal(replay.status, 0, replay.stderr);
      assert.equal(await samePixels(live, lastLiveFrame, readFileSync(shotFile)), "same");
    } finally {
      await live.close();
      await stopPhone(child);
      rmSync(liveRoot, { recursive: true, force: true });
      rmSync(replayRoot, { recursive: true, force: true });
    }
  });

test("requests without the token or from elsewhere are refused", async () => {
  const token = address.searchParams.get("token");
  const bare = new URL(address);
  bare.search = "";
  for (const target of [bare, new URL("/api/screen", address), new URL("/viewer.js", address)]) {
    const response = await fetch(target);
    assert.equal(response.status, 403, target.href);
  }
  const foreign = await fetch(new URL("/api/command", address), {
    method: "POST",
    headers: { "X-Travona-Token": token, "Origin": "http://attacker.example", "Content-Type": "application/json" },
    body: JSON.stringify({ args: ["battery", "5"] }),
  });
  assert.equal(foreign.status, 403);
  // The browser itself, asked for the page without the token, gets the refusal too.
  const refused = await browser.newPage();
  const response = await refused.goto(bare.href);
  assert.equal(response.status(), 403);
  await refused.close();
});

test("the page ran without script errors", () => {
  assert.deepEqual(pageErrors.map(String), []);
});
