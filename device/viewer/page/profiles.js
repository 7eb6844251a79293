// The profiles card of the Settings panel: Apply and Check start Profilix with the name (Check with
// "#" before it) and wait for its answer to the Today item stand-in, which the phone puts in words.

import { $, run, sleep, cell, button } from "./phone.js?token=__TRAVONA_TOKEN__";
import { messageLines } from "./panel-messages.js?token=__TRAVONA_TOKEN__";
import { refreshStatus } from "./panel-controls.js?token=__TRAVONA_TOKEN__";

const PROFILE_POLL_MS = 200; // Profilix itself looks at its worker this often
const PROFILE_WAIT_MS = 10000;

// Profilix answers the Today item with WM_USER+107 (1131): wParam 1 after applying, 0 after
// checking, with lParam 0 when the phone matches the profile and 1 when it does not.
const PROFILE_ANSWER = /^lumidesk 1131 (-?\d+) (-?\d+)$/;

function profileAnswerInWords(line) {
  const found = PROFILE_ANSWER.exec(line);
  if (!found) return null;
  const [wParam, lParam] = [found[1], found[2]];
  if (wParam === "1" && lParam === "0") return "applied";
  if (wParam === "0" && lParam === "0") return "matches";
  if (wParam === "0" && lParam === "1") return "does not match";
  return "answered " + wParam + " " + lParam;
}

// The last Profilix answer among the messages that arrived after the first `before` ones.
async function awaitProfileAnswer(before) {
  const deadline = Date.now() + PROFILE_WAIT_MS;
  for (;;) {
    const lines = await messageLines();
    // A log that shrank was cleared: everything in it is new.
    const fresh = lines.length >= before ? lines.slice(before) : lines;
    const answers = fresh.filter((line) => PROFILE_ANSWER.test(line));
    if (answers.length) return profileAnswerInWords(answers[answers.length - 1]);
    if (Date.now() >= deadline) return null;
    await sleep(PROFILE_POLL_MS);
  }
}

// Answers by profile name, so that a refresh of the list while Profilix runs keeps them.
const profileAnswers = new Map();

function paintProfileAnswer(answerCell, name) {
  const shown = profileAnswers.get(name) || { text: "", failed: false };
  answerCell.textContent = shown.text;
  answerCell.classList.toggle("failed", shown.failed);
}

function setProfileAnswer(name, text, failed) {
  profileAnswers.set(name, { text, failed });
  for (const row of $("profiles-table").tBodies[0].rows) {
    if (row.dataset.profile === name) paintProfileAnswer(row.querySelector('[data-role="answer"]'), name);
  }
}

async function profile(name, check) {
  setProfileAnswer(name, check ? "checking\u2026" : "applying\u2026", false);
  const before = (await messageLines()).length;
  const answer = await run(["start", "Profilix.exe", (check ? "#" : "") + name]);
  if (!answer.ok) {
    setProfileAnswer(name, "not started", true);
    return;
  }
  const words = await awaitProfileAnswer(before);
  setProfileAnswer(name, words || "no answer", !words || words === "does not match");
  if (!check) refreshStatus();
}

async function showProfile(name) {
  const answer = await run(["profile", "show", name], { quiet: true });
  const text = $("profile-text");
  text.hidden = false;
  text.textContent = answer.ok ? "# " + name + "\n" + answer.text : answer.text;
}

export async function refreshProfiles() {
  const answer = await run(["profiles"], { quiet: true });
  const body = $("profiles-table").tBodies[0];
  body.replaceChildren();
  const names = answer.ok ? answer.text.split("\n").filter((name) => name) : [];
  $("profiles-empty").hidden = names.length > 0;
  $("profiles-empty").textContent = answer.ok ? "No profiles." : answer.text;
  for (const name of names) {
    const row = body.insertRow();
    row.dataset.profile = name;
    cell(row, name);
    const actions = cell(row, "", "actions");
    const answerCell = cell(row, "");
    answerCell.dataset.role = "answer";
    paintProfileAnswer(answerCell, name);
    actions.appendChild(button("Apply", () => profile(name, false)));
    actions.appendChild(button("Check", () => profile(name, true)));
    actions.appendChild(button("Show", () => showProfile(name)));
  }
}
