// The phone's screen: a long poll that answers only when the screen changed (so an idle phone costs
// the page and the phone nothing), the zoom, the stylus, the hardware buttons and the keyboard keys
// that stand for them, rotation and saving the picture.

import { $, api, run, RefusedError, setConnection, showCover, showAnswer, sleep } from "./phone.js?token=__TRAVONA_TOKEN__";
import { screenChanged } from "./tabs.js?token=__TRAVONA_TOKEN__";

const ZOOM_STEPS_FINE = 2; // below 2x, fit snaps to halves
const FIT_MIN = 0.25;
const FIT_MAX = 4;
const RETRY_FIRST_MS = 500;
const RETRY_LONGEST_MS = 5000;
const PRESSED_MS = 150;
// The controls column keeps at least this much room beside the phone (24rem and the gaps).
const PANELS_MIN_PX = 420;

// Keyboard keys that stand for the phone's hardware buttons while the screen has the focus, as the
// buttons' own virtual-key codes, so that both send the same command.
const KEYBOARD_KEYS = {
  F1: "0x70", F2: "0x71", F3: "0x72", F4: "0x73", F6: "0x75", F7: "0x76", F10: "0x79", Escape: "0x1B",
};

const screen = $("screen");
const size = { width: 0, height: 0 };
let shown = { url: null, blob: null };

export async function watchScreen() {
  let version = null;
  let retry = RETRY_FIRST_MS;
  for (;;) {
    try {
      const response = await api(version === null ? "/api/screen" : "/api/screen?after=" + version);
      if (response.status === 200) {
        const blob = await response.blob();
        version = response.headers.get("X-Screen-Version");
        showScreen(blob, Number(response.headers.get("X-Screen-Width")), Number(response.headers.get("X-Screen-Height")));
      } else if (response.status !== 204) {
        throw new Error("the screen request failed with " + response.status);
      }
      if (!$("connection").classList.contains("live")) {
        setConnection("live", "live");
        $("screen-cover").hidden = true;
      }
      retry = RETRY_FIRST_MS;
    } catch (error) {
      if (error instanceof RefusedError) return;
      setConnection("phone not running", "lost");
      showCover("The phone has stopped. Start it with `travona start` and open the address it prints.");
      await sleep(retry);
      retry = Math.min(retry * 2, RETRY_LONGEST_MS);
    }
  }
}

function showScreen(blob, width, height) {
  const url = URL.createObjectURL(blob);
  const previous = shown.url;
  shown = { url, blob };
  screen.onload = () => {
    if (previous) URL.revokeObjectURL(previous);
  };
  screen.src = url;
  if (width !== size.width || height !== size.height) {
    size.width = width;
    size.height = height;
    $("screen-size").textContent = width + " \u00d7 " + height;
    applyZoom();
  }
  screenChanged();
}

// The largest scale at which the whole phone, bezel and buttons included, fits the room its column
// has, measured from the page as it is laid out now.
function fitScale() {
  const narrow = window.matchMedia("(max-width: 900px)").matches;
  const bezel = $("bezel");
  const chromeHeight = bezel.offsetHeight - screen.offsetHeight;
  const chromeWidth = bezel.offsetWidth - screen.offsetWidth;
  const device = document.querySelector(".device");
  const column = device.getBoundingClientRect();
  const toolbar = document.querySelector(".toolbar").getBoundingClientRect();
  const sideKeys = narrow ? 0 : document.querySelector(".side-keys").offsetWidth + 16;
  const roomWidth = (narrow ? window.innerWidth - 24 : window.innerWidth - PANELS_MIN_PX - sideKeys) - chromeWidth;
  // A narrow page scrolls as one, so there the window's own height (less the line at the bottom) bounds it.
  const bottom = narrow ? window.innerHeight - $("answer").offsetHeight : column.bottom;
  const roomHeight = bottom - toolbar.bottom - 12 - chromeHeight;
  const byWidth = roomWidth / size.width;
  const byHeight = roomHeight / size.height;
  let scale = Math.max(FIT_MIN, Math.min(FIT_MAX, byWidth, byHeight));
  // Whole steps keep the pixels square and sharp; small screens fall back to halves and below.
  if (scale >= 2) scale = Math.floor(scale);
  else if (scale >= 1) scale = Math.floor(scale * ZOOM_STEPS_FINE) / ZOOM_STEPS_FINE;
  return scale;
}

function setScale(scale) {
  screen.style.width = Math.round(size.width * scale) + "px";
  screen.style.height = Math.round(size.height * scale) + "px";
  screen.classList.toggle("pixelated", Number.isInteger(scale) && scale > 1);
}

function applyZoom() {
  if (!size.width) return;
  const choice = $("zoom").value;
  if (choice !== "fit") {
    setScale(Number(choice));
    return;
  }
  // The bezel and buttons around the screen are measured with the screen at its real size, so that
  // nothing else (a picture still loading, the last zoom) is taken for them.
  setScale(1);
  setScale(fitScale());
}

// Stylus: the pointer's place on the picture, in screen pixels.
function toScreen(event) {
  const box = screen.getBoundingClientRect();
  const x = Math.floor(((event.clientX - box.left) * size.width) / box.width);
  const y = Math.floor(((event.clientY - box.top) * size.height) / box.height);
  return [Math.min(Math.max(x, 0), size.width - 1), Math.min(Math.max(y, 0), size.height - 1)];
}

const hoverListeners = [];

// `listener([x, y])` while the pointer moves over the screen without pressing.
export function onScreenHover(listener) {
  hoverListeners.push(listener);
}

function setUpStylus() {
  let activePointer = null;
  let pendingMove = null; // the newest position of a move that has not gone yet

  screen.addEventListener("pointerdown", (event) => {
    if (event.button !== 0 || activePointer !== null || !size.width) return;
    event.preventDefault();
    screen.focus();
    activePointer = event.pointerId;
    screen.setPointerCapture(event.pointerId);
    run(["down", ...toScreen(event)], { quiet: true });
  });
  screen.addEventListener("pointermove", (event) => {
    if (activePointer === null && size.width) {
      const point = toScreen(event);
      hoverListeners.forEach((listener) => listener(point));
    }
    if (event.pointerId !== activePointer) return;
    const point = toScreen(event);
    if (pendingMove) {
      pendingMove = point;
      return;
    }
    pendingMove = point;
    run(() => {
      const [x, y] = pendingMove;
      pendingMove = null;
      return ["move", x, y];
    }, { quiet: true });
  });
  function release(event) {
    if (event.pointerId !== activePointer) return;
    activePointer = null;
    run(["up", ...toScreen(event)], { quiet: true });
  }
  screen.addEventListener("pointerup", release);
  screen.addEventListener("pointercancel", release);
  screen.addEventListener("contextmenu", (event) => event.preventDefault());
}

// A hardware button, from the page or the keyboard: the same command, the same answer at the
// bottom, and the button shown pressed for a moment.
function pressKey(vk) {
  document.querySelectorAll('[data-vk="' + vk + '"]').forEach((b) => {
    b.classList.add("pressed");
    setTimeout(() => b.classList.remove("pressed"), PRESSED_MS);
  });
  return run(["key", vk]);
}

function setUpKeys() {
  screen.tabIndex = 0;
  screen.addEventListener("keydown", (event) => {
    const vk = KEYBOARD_KEYS[event.key];
    if (vk === undefined) return;
    event.preventDefault();
    pressKey(vk);
  });
  document.querySelectorAll("[data-vk]").forEach((b) => {
    b.addEventListener("click", () => pressKey(b.dataset.vk));
  });
}

// The picture the page shows, saved under the device's own time.
async function saveScreenshot() {
  if (!shown.blob) return;
  const blob = shown.blob;
  const clock = await run(["clock"], { quiet: true });
  const time = clock.ok ? clock.text.trim().replace(/:/g, "-") : "unknown-time";
  const name = "travona-" + time + ".png";
  const link = document.createElement("a");
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  showAnswer("screenshot", { ok: true, text: "saved as " + name });
}

// Record: what is done to the phone from now on becomes a console script, offered for download when
// the recording stops.
async function toggleRecording() {
  const button = $("record");
  if (button.getAttribute("aria-pressed") !== "true") {
    const answer = await run(["record", "start"]);
    if (answer.ok) {
      button.setAttribute("aria-pressed", "true");
      button.textContent = "Stop recording";
    }
    return;
  }
  const answer = await run(["record", "stop"], { quiet: true });
  button.setAttribute("aria-pressed", "false");
  button.textContent = "Record session";
  if (!answer.ok) {
    showAnswer("record stop", answer);
    return;
  }
  const clock = await run(["clock"], { quiet: true });
  const time = clock.ok ? clock.text.trim().replace(/:/g, "-") : "unknown-time";
  const name = "travona-session-" + time + ".txt";
  const link = $("record-download");
  if (link.href) URL.revokeObjectURL(link.href);
  link.href = URL.createObjectURL(new Blob([answer.text], { type: "text/plain" }));
  link.download = name;
  link.hidden = false;
  link.textContent = "Download " + name;
  link.click();
  showAnswer("record stop", { ok: true, text: "the session is " + name + "; travona script " + name + " replays it" });
}

export function setUpScreen() {
  setUpStylus();
  setUpKeys();
  $("zoom").addEventListener("change", applyZoom);
  window.addEventListener("resize", () => {
    if ($("zoom").value === "fit") applyZoom();
  });
  $("rotate").addEventListener("click", () => {
    if (size.width) run(["rotate", size.height + "x" + size.width]);
  });
  $("screenshot").addEventListener("click", saveScreenshot);
  $("record").addEventListener("click", toggleRecording);
}
