// Talking to the phone. Everything the page does to the phone is one console command sent to
// /api/command; the server reads a typed line into words, so the page never splits one itself.

export const token = new URLSearchParams(location.search).get("token") || "";
export const $ = (id) => document.getElementById(id);

export class RefusedError extends Error {}

export async function api(path, options = {}) {
  const headers = Object.assign({ "X-Travona-Token": token }, options.headers || {});
  const response = await fetch(path, Object.assign({}, options, { headers, cache: "no-store" }));
  if (response.status === 403) {
    showCover("This page's token is not the running phone's. Open the address that `travona start` printed.");
    setConnection("refused", "lost");
    throw new RefusedError(await response.text());
  }
  return response;
}

// Commands go one after another in the order they were given, as a person would type them, so a
// stylus release never overtakes the move before it. `request` is the command's words, a function
// giving them when the command's turn comes (a move then carries the latest position), or
// { line: "..." } for a typed line.
let queue = Promise.resolve();

export function run(request, { quiet = false, split = false } = {}) {
  const job = queue.then(async () => {
    const given = typeof request === "function" ? request() : request;
    const body = Array.isArray(given) ? { args: given.map(String) } : { line: given.line };
    if (split) body.split = true;
    const response = await api("/api/command", {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(body),
    });
    const answer = await response.json();
    const shown = body.args ? body.args.join(" ") : body.line;
    if (!quiet || !answer.ok) showAnswer(shown, answer);
    return answer;
  });
  queue = job.catch(() => {});
  return job.catch((error) => {
    if (!(error instanceof RefusedError)) showAnswer("(phone)", { ok: false, text: "The phone did not answer." });
    return { ok: false, text: String(error.message || error), lines: [] };
  });
}

// The line at the bottom: a refusal's reason comes first and wraps, so nothing of it is cut off; an
// answer shows its first line after the command.
export function showAnswer(command, answer) {
  const footer = $("answer");
  const text = (answer.text || "").trim();
  footer.replaceChildren();
  const mark = document.createElement("span");
  mark.className = "mark";
  mark.textContent = answer.ok ? "\u2713" : "\u2717";
  const what = document.createElement("span");
  what.className = "command";
  what.textContent = command;
  if (answer.ok) {
    footer.append(mark, " ", what);
    if (text) footer.append(" \u2192 " + text.split("\n")[0]);
  } else {
    const reason = document.createElement("span");
    reason.className = "reason";
    reason.textContent = text || "failed";
    footer.append(mark, " ", reason, " \u2014 ", what);
  }
  footer.classList.toggle("failed", !answer.ok);
  footer.title = text;
}

export function setConnection(text, state) {
  const badge = $("connection");
  badge.textContent = text;
  badge.className = "connection " + (state || "");
}

export function showCover(text) {
  const cover = $("screen-cover");
  cover.textContent = text;
  cover.hidden = false;
}

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- Small helpers for the panels' tables and forms ----

export function cell(row, text, className) {
  const td = document.createElement("td");
  td.textContent = text;
  if (className) td.className = className;
  row.appendChild(td);
  return td;
}

export function button(text, onClick, className) {
  const b = document.createElement("button");
  b.type = "button";
  b.textContent = text;
  if (className) b.className = className;
  b.addEventListener("click", onClick);
  return b;
}

export function onSubmit(id, handler) {
  $(id).addEventListener("submit", (event) => {
    event.preventDefault();
    handler();
  });
}
