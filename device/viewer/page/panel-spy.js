// The Spy panel: the messages one window's procedure receives, streamed while the panel is in view,
// newest at the bottom; and which window is under the pointer while it hovers the screen.

import { $, run, cell } from "./phone.js?token=__TRAVONA_TOKEN__";
import { onTabShown, currentTab, selectTab } from "./tabs.js?token=__TRAVONA_TOKEN__";
import { onScreenHover } from "./screen.js?token=__TRAVONA_TOKEN__";

const POLL_MS = 300;
const HOVER_MS = 150;
const MAX_ROWS = 2000; // the page keeps the newest; the phone keeps 10000 per window

let target = "";
let since = 0;
let paused = false;
let polling = null;

function filterText() {
  return $("spy-filter").value.trim().toUpperCase();
}

function applyFilter(row) {
  const wanted = filterText();
  row.hidden = wanted !== "" && !row.dataset.message.toUpperCase().includes(wanted);
}

// "SEQ TIME WINDOW CLASS MSG WPARAM LPARAM [-> RESULT]"
function addLine(line) {
  const words = line.trim().split(/\s+/);
  if (words.length < 7) return;
  since = Math.max(since, Number(words[0]));
  const row = $("spy-table").tBodies[0].insertRow();
  row.dataset.message = words[4];
  words.slice(1, 7).forEach((word) => cell(row, word));
  cell(row, words[7] === "->" ? words[8] : "");
  applyFilter(row);
}

async function poll() {
  polling = null;
  if (!target || paused || currentTab() !== "spy") return;
  const answer = await run(["spy", "log", target, "--since", String(since)], { quiet: true });
  if (answer.ok) {
    const wrap = $("spy-wrap");
    const atBottom = wrap.scrollTop + wrap.clientHeight >= wrap.scrollHeight - 4;
    answer.text.split("\n").filter((line) => line.trim()).forEach(addLine);
    const body = $("spy-table").tBodies[0];
    while (body.rows.length > MAX_ROWS) body.deleteRow(0);
    if (atBottom) wrap.scrollTop = wrap.scrollHeight;
  }
  schedule();
}

function schedule() {
  if (!polling && target && !paused && currentTab() === "spy") polling = setTimeout(poll, POLL_MS);
}

function clearRows() {
  $("spy-table").tBodies[0].replaceChildren();
}

async function start() {
  const window = $("spy-window").value.trim();
  if (!window) return;
  const args = ["spy", window];
  if ($("spy-children").checked) args.push("--children");
  const answer = await run(args);
  if (!answer.ok) return;
  target = window;
  since = 0;
  clearRows();
  setPaused(false);
  $("spy-state").textContent = "Spying on " + window;
  schedule();
}

async function stop() {
  if (!target) return;
  await run(["spy", "off", target]);
  $("spy-state").textContent = "Stopped; the log stays until cleared";
}

function setPaused(value) {
  paused = value;
  $("spy-pause").textContent = paused ? "Resume" : "Pause";
  if (!paused) schedule();
}

// Called by the Windows panel: spy on the window of a row.
export function spyOn(handle) {
  $("spy-window").value = handle;
  selectTab("spy");
  start();
}

export function setUpSpy() {
  $("spy-form").addEventListener("submit", (event) => {
    event.preventDefault();
    start();
  });
  $("spy-stop").addEventListener("click", stop);
  $("spy-pause").addEventListener("click", () => setPaused(!paused));
  $("spy-clear").addEventListener("click", async () => {
    if (target) await run(["spy", "clear", target], { quiet: true });
    clearRows();
  });
  $("spy-filter").addEventListener("input", () => {
    Array.from($("spy-table").tBodies[0].rows).forEach(applyFilter);
  });
  onTabShown("spy", schedule);
  let hoverTimer = null;
  let hoverPoint = null;
  onScreenHover((point) => {
    if (currentTab() !== "spy") return;
    hoverPoint = point;
    if (hoverTimer) return;
    hoverTimer = setTimeout(async () => {
      hoverTimer = null;
      const [x, y] = hoverPoint;
      const answer = await run(["window", "at", x, y], { quiet: true, split: true });
      const words = answer.ok && answer.lines && answer.lines[0] ? answer.lines[0].words : [];
      $("spy-hover").textContent = words.length
        ? "Under the pointer at " + x + "," + y + ": " + words[0] + " " + words[1] + ' "' + words[2] + '" (' + words[5] + ")"
        : "Under the pointer at " + x + "," + y + ": no window";
      $("spy-hover").dataset.window = words.length ? words[0] : "";
    }, HOVER_MS);
  });
}
