// The task exceptions card of the Settings panel: `exceptions`, `exceptions add`, `exceptions flag`,
// `exceptions remove`.

import { $, run, cell, button, onSubmit } from "./phone.js?token=__TRAVONA_TOKEN__";

const FLAGS = ["hide", "minimize", "ignore"];

// The flag words of the boxes that are ticked, in the order the list shows them.
const flagWords = (ticked) => FLAGS.filter((_, i) => ticked[i]);

// An `exceptions` line: number, title, then the three flags as 0 or 1, as the server reads the
// console's words.
export async function refreshExceptions() {
  const answer = await run(["exceptions"], { quiet: true, split: true });
  const body = $("exceptions-table").tBodies[0];
  body.replaceChildren();
  const lines = answer.ok ? (answer.lines || []).filter(({ words }) => words.join("").trim()) : [];
  $("exceptions-empty").hidden = lines.length > 0;
  $("exceptions-empty").textContent = answer.ok ? "No exceptions." : answer.text;
  for (const { words } of lines) {
    const row = body.insertRow();
    if (words.length !== 5) {
      cell(row, words.join(" ")).colSpan = 6;
      continue;
    }
    const [number, title, ...flags] = words;
    row.dataset.exception = title;
    cell(row, number);
    cell(row, title, "wrap");
    const boxes = flags.map((flag, i) => {
      const box = document.createElement("input");
      box.type = "checkbox";
      box.checked = flag === "1";
      box.setAttribute("aria-label", FLAGS[i]);
      cell(row, "").appendChild(box);
      return box;
    });
    // A tick sets all three at once, so the record keeps exactly what the row shows.
    for (const box of boxes) {
      box.addEventListener("change", async () => {
        await run(["exceptions", "flag", number, ...flagWords(boxes.map((b) => b.checked))]);
        refreshExceptions();
      });
    }
    cell(row, "", "actions").appendChild(button("Remove", async () => {
      const removed = await run(["exceptions", "remove", number]);
      if (removed.ok) refreshExceptions();
    }, "danger"));
  }
}

export function setUpExceptions() {
  onSubmit("exception-form", async () => {
    const ticked = FLAGS.map((flag) => $("exception-" + flag).checked);
    const answer = await run(["exceptions", "add", $("exception-title").value, ...flagWords(ticked)]);
    if (!answer.ok) return;
    $("exception-title").value = "";
    for (const flag of FLAGS) $("exception-" + flag).checked = false;
    refreshExceptions();
  });
}
