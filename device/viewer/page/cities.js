// The favourite cities card of the Settings panel: `cities`, `cities add`, `cities remove`.

import { $, run, cell, button, onSubmit } from "./phone.js?token=__TRAVONA_TOKEN__";

// A `cities` line: number, title, provider, key and, when there is one, the page address, as the
// server reads the console's words.
export async function refreshCities() {
  const answer = await run(["cities"], { quiet: true, split: true });
  const body = $("cities-table").tBodies[0];
  body.replaceChildren();
  const lines = answer.ok ? (answer.lines || []).filter(({ words }) => words.join("").trim()) : [];
  $("cities-empty").hidden = lines.length > 0;
  $("cities-empty").textContent = answer.ok ? "No favourite cities." : answer.text;
  for (const { words } of lines) {
    const row = body.insertRow();
    if (words.length < 4) {
      cell(row, words.join(" ")).colSpan = 6;
      continue;
    }
    const [number, title, provider, key, address] = words;
    row.dataset.city = key;
    [number, title, provider, key].forEach((word) => cell(row, word));
    cell(row, address || "", "wrap");
    cell(row, "", "actions").appendChild(button("Remove", async () => {
      const removed = await run(["cities", "remove", number]);
      if (removed.ok) refreshCities();
    }, "danger"));
  }
}

export function setUpCities() {
  onSubmit("city-form", async () => {
    const address = $("city-address").value.trim();
    const answer = await run(["cities", "add", $("city-title").value.trim(), $("city-provider").value,
      $("city-key").value.trim(), ...(address ? [address] : [])]);
    if (!answer.ok) return;
    for (const id of ["city-title", "city-key", "city-address"]) $(id).value = "";
    refreshCities();
  });
}
