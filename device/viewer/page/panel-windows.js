// The Windows panel: the `windows` listing as a table, children indented, hidden windows greyed.

import { $, run, cell, button } from "./phone.js?token=__TRAVONA_TOKEN__";
import { spyOn } from "./panel-spy.js?token=__TRAVONA_TOKEN__";
import { onTabShown, follow } from "./tabs.js?token=__TRAVONA_TOKEN__";

const HEAD = ["Window", "Class", "Title", "Shown", "Rectangle", "Process"];
const COLUMNS = HEAD.length + 1; // and the Spy button

async function refreshWindows() {
  // Each line read as console words by the server: handle, class, quoted title, shown, rectangle,
  // process, after two blanks per level of depth.
  const answer = await run(["windows"], { quiet: true, split: true });
  if (!answer.ok) return;
  const table = $("windows-table");
  table.tHead.replaceChildren();
  const headRow = table.tHead.insertRow();
  [...HEAD, ""].forEach((name) => {
    const th = document.createElement("th");
    th.textContent = name;
    headRow.appendChild(th);
  });
  const body = table.tBodies[0];
  body.replaceChildren();
  for (const { indent, words } of answer.lines || []) {
    if (!words.length || !words.join("").trim()) continue;
    const row = body.insertRow();
    if (words.length === HEAD.length) {
      cell(row, "\u00a0".repeat(indent) + words[0]);
      words.slice(1).forEach((word) => cell(row, word));
      const spy = cell(row, "");
      spy.appendChild(button("Spy", () => spyOn(words[0]), "small"));
      if (words[3] === "hidden") row.className = "hidden-window";
    } else {
      cell(row, words.join(" ")).colSpan = COLUMNS;
    }
  }
}

export function setUpWindows() {
  $("windows-refresh").addEventListener("click", refreshWindows);
  onTabShown("windows", refreshWindows);
  follow("windows", "windows-follow", refreshWindows);
}
