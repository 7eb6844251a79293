// The Messages panel: what the Today item stand-in and the taskbar received, oldest first, with what
// each message means as the phone explains it (`messages explain`).

import { $, run, cell } from "./phone.js?token=__TRAVONA_TOKEN__";
import { onTabShown, follow } from "./tabs.js?token=__TRAVONA_TOKEN__";

// The lines of `messages`, each "RECEIVER MSG WPARAM LPARAM", without their meanings.
export async function messageLines() {
  const answer = await run(["messages"], { quiet: true });
  return answer.ok ? answer.text.split("\n").filter((line) => line.trim()) : [];
}

async function refreshMessages() {
  const answer = await run(["messages", "explain"], { quiet: true });
  const lines = answer.ok ? answer.text.split("\n").filter((line) => line.trim()) : [];
  const body = $("messages-table").tBodies[0];
  body.replaceChildren();
  lines.forEach((line, index) => {
    const tab = line.indexOf("\t");
    const message = tab < 0 ? line : line.slice(0, tab);
    const meaning = tab < 0 ? "" : line.slice(tab + 1);
    const row = body.insertRow();
    cell(row, String(index + 1));
    const words = message.split(/\s+/);
    for (let i = 0; i < 4; i++) cell(row, words[i] || "");
    cell(row, meaning, "meaning");
  });
}

export function setUpMessages() {
  $("messages-refresh").addEventListener("click", refreshMessages);
  onTabShown("messages", refreshMessages);
  follow("messages", "messages-follow", refreshMessages);
}
