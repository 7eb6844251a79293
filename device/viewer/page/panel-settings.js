// The Settings panel: the values the suite's own settings screens would write, as the phone lists
// them with `settings` (root, key, name, type and the value in force), the favourite cities and the
// profiles.

import { $, run, onSubmit } from "./phone.js?token=__TRAVONA_TOKEN__";
import { onTabShown } from "./tabs.js?token=__TRAVONA_TOKEN__";
import { refreshCities, setUpCities } from "./cities.js?token=__TRAVONA_TOKEN__";
import { refreshProfiles } from "./profiles.js?token=__TRAVONA_TOKEN__";

// By value name: { root, key, type, value }.
let settings = new Map();

export async function offeredSettings() {
  const answer = await run(["settings"], { quiet: true, split: true });
  const found = [];
  for (const { words } of answer.ok ? answer.lines : []) {
    if (words.length !== 5) continue;
    const [root, key, name, type, value] = words;
    found.push({ root, key, name, type, value });
  }
  return found;
}

function write(name, value) {
  const setting = settings.get(name);
  if (!setting) return Promise.resolve({ ok: false });
  return run(["reg", "set", setting.root, setting.key, name, setting.type, value]);
}

async function refreshSettings() {
  settings = new Map((await offeredSettings()).map((setting) => [setting.name, setting]));
  for (const box of document.querySelectorAll("[data-setting]")) {
    const setting = settings.get(box.dataset.setting);
    box.disabled = !setting;
    if (setting) box.checked = setting.value === "1";
  }
  const interval = settings.get("ValueUpdateAuto");
  // The scheduler reads an index above the list as the first entry.
  $("setting-interval").value = interval && Number(interval.value) <= 8 ? interval.value : "0";
  const pathRes = settings.get("PathRes");
  $("setting-pathres").value = pathRes ? pathRes.value : "";
}

function refreshSettingsPanel() {
  refreshSettings();
  refreshCities();
  refreshProfiles();
}

export function setUpSettings() {
  document.querySelectorAll("[data-setting]").forEach((box) => {
    box.addEventListener("change", () => write(box.dataset.setting, box.checked ? "1" : "0"));
  });
  $("setting-interval").addEventListener("change", () => write("ValueUpdateAuto", $("setting-interval").value));
  onSubmit("setting-pathres-form", () => write("PathRes", $("setting-pathres").value));
  setUpCities();
  $("settings-refresh").addEventListener("click", refreshSettingsPanel);
  onTabShown("settings", refreshSettingsPanel);
}
