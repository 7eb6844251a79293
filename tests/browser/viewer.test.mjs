// The viewer in a real browser: boots a phone in a fresh root, opens the address it prints in headless
// Chromium, sees the lock screen, uses a control and sees the screen change (the battery, which the
// lock screen shows), unlocks the phone by dragging the knob with the mouse, applies and checks a
// profile and edits the favourite cities in the settings panel, and checks that requests without the
// token are refused.
//
//   node --test viewer.test.mjs
//
// Settings (environment):
//   TRAVONA_BUILD_DIR   the build folder (default ../../build/debug)
//   TRAVONA_PHONE       "fake" (the viewer over a stand-in phone, default) or "travona" (`travona start`)
//   TRAVONA_BIN         the phone's program, when it is not where the build folder puts it
//   TRAVONA_KNOB        the knob's drag in screen pixels, "X0,Y0,X1,Y1", for a skin of another size
//   TRAVONA_SCREENSHOT  a PNG file to save the page into, showing the lock screen
//   CHROMIUM            the browser to drive (default: chromium or chromium-browser on PATH)

import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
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

function bootPhone() {
  const spec = PHONES[phoneKind];
  assert.ok(spec, `TRAVONA_PHONE must be one of ${Object.keys(PHONES).join(", ")}`);
  const [built, ...args] = spec.command(root);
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
  const response = await fetch(new URL("/api/command", address), {
    method: "POST",
    headers: { "X-Travona-Token": address.searchParams.get("token"), "Content-Type": "application/json" },
    body: JSON.stringify({ args }),
  });
  assert.equal(response.status, 200);
  return response.json();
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

// The picture the page shows: its address, size and a digest of its pixels as the browser decoded them.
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
      for (let i = 0; i < data.length; i++) digest = Math.imul(digest ^ data[i], 0x01000193) >>> 0;
      return { src, width: img.naturalWidth, height: img.naturalHeight, pixels: digest };
    }
  });
}

async function waitForNewScreen(previous) {
  await page.waitForFunction((src) => document.getElementById("screen").src !== src, previous.src,
    { timeout: CHANGE_TIMEOUT_MS });
  return shownScreen();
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
  page = await browser.newPage({ viewport: { width: 1280, height: 900 } });
  page.on("pageerror", (error) => pageErrors.push(error));
});

after(async () => {
  await browser?.close();
  if (phone && phone.exitCode === null) {
    const ended = new Promise((resolve) => phone.once("exit", resolve));
    phone.kill("SIGTERM");
    const timer = setTimeout(() => phone.kill("SIGKILL"), EXIT_TIMEOUT_MS);
    await ended;
    clearTimeout(timer);
  }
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

test("a hardware button sends its key", { skip: phoneKind !== "fake" && "the fake phone records keys" },
  async () => {
    await page.locator('button[data-vk="0xC1"]').click();
    await until(async () => (await command("received")).text.split("\n").includes("key 0xC1"), "key 0xC1 arrives");
  });

test("the settings panel writes the lock screen's values", async () => {
  await page.locator('[data-tab="settings"]').click();
  const box = page.locator('[data-setting="Lockveil:PromptAfterWakeUp"]');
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

    await page.locator("#city-title").fill("New York");
    await page.locator("#city-key").fill("27612");
    await page.locator("#city-form").getByRole("button", { name: "Add" }).click();
    await until(async () => (await command("cities")).text === '1 "New York" A 27612\n', "the city is in the list");
    await page.locator('#cities-table tr[data-city="27612"]').getByRole("button", { name: "Remove" }).click();
    await until(async () => (await command("cities")).text === "", "the city is gone from the list");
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
