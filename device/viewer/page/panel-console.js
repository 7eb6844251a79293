// The Console panel: any console command as typed, read into words by the phone itself; an answer
// and a refusal look different, and the arrow keys recall earlier lines.

import { $, run, onSubmit } from "./phone.js?token=__TRAVONA_TOKEN__";

const history = [];
let historyAt = 0;

function append(className, text) {
  const output = $("console-output");
  const entry = document.createElement("div");
  entry.className = className;
  entry.textContent = text;
  output.appendChild(entry);
  output.scrollTop = output.scrollHeight;
}

export function setUpConsole() {
  onSubmit("console-form", async () => {
    const input = $("console-input");
    const line = input.value.trim();
    if (!line) return;
    history.push(line);
    historyAt = history.length;
    input.value = "";
    append("typed", "> " + line);
    const answer = await run({ line }, { quiet: true });
    const text = (answer.text || "").replace(/\n$/, "");
    if (!answer.ok) append("error", "\u2717 " + (text || "failed"));
    else if (text) append("answer", text);
  });
  $("console-input").addEventListener("keydown", (event) => {
    if (event.key !== "ArrowUp" && event.key !== "ArrowDown") return;
    event.preventDefault();
    historyAt = Math.max(0, Math.min(history.length, historyAt + (event.key === "ArrowUp" ? -1 : 1)));
    $("console-input").value = history[historyAt] || "";
  });
}
