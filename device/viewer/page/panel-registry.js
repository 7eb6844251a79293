// The Registry panel: browse HKCU and HKLM, open subkeys, edit, add and delete values, delete a key.
// The keys it offers to open are the ones the phone names in `settings`.

import { $, run, showAnswer, cell, button, onSubmit } from "./phone.js?token=__TRAVONA_TOKEN__";
import { onTabShown } from "./tabs.js?token=__TRAVONA_TOKEN__";
import { offeredSettings } from "./panel-settings.js?token=__TRAVONA_TOKEN__";

const registry = { root: "HKCU", key: "" };

// `reg list`: "[NAME]" per subkey, then "NAME<TAB>TYPE<TAB>VALUE" per value.
function parseList(text) {
  const subkeys = [];
  const values = [];
  for (const line of text.split("\n")) {
    if (!line) continue;
    if (line.startsWith("[") && line.endsWith("]") && !line.includes("\t")) {
      subkeys.push(line.slice(1, -1));
      continue;
    }
    const [name, type, ...rest] = line.split("\t");
    values.push({ name, type: type || "", value: rest.join("\t") });
  }
  return { subkeys, values };
}

async function openKey(root, key) {
  const answer = await run(["reg", "list", root, key], { quiet: true });
  if (!answer.ok) {
    showAnswer(["reg", "list", root, key].join(" "), answer);
    return;
  }
  registry.root = root;
  registry.key = key;
  $("reg-root").value = root;
  $("reg-key").value = key;
  $("reg-path").textContent = root + (key ? "\\" + key : "");
  const { subkeys, values } = parseList(answer.text);
  const list = $("reg-subkeys");
  list.replaceChildren();
  subkeys.forEach((name) => {
    const item = document.createElement("li");
    item.appendChild(button(name + "\\", () => openKey(root, key ? key + "\\" + name : name)));
    list.appendChild(item);
  });
  const body = $("reg-values").tBodies[0];
  body.replaceChildren();
  values.forEach(({ name, type, value }) => {
    const row = body.insertRow();
    cell(row, name || "(default)");
    cell(row, type);
    cell(row, value);
    const actions = cell(row, "", "actions");
    actions.appendChild(button("Edit", () => {
      $("reg-name").value = name;
      $("reg-type").value = ["dword", "sz", "binary"].includes(type) ? type : "binary";
      $("reg-value").value = value;
      $("reg-value").focus();
    }));
    actions.appendChild(button("Delete", async () => {
      if (!confirm("Delete the value " + (name || "(default)") + "?")) return;
      await run(["reg", "delete", root, key, name]);
      openKey(root, key);
    }, "danger"));
  });
}

async function offerKeys() {
  const keys = new Set((await offeredSettings()).map((setting) => setting.key));
  const list = $("reg-keys");
  list.replaceChildren();
  for (const key of keys) {
    const option = document.createElement("option");
    option.value = key;
    list.appendChild(option);
  }
}

export function setUpRegistry() {
  onSubmit("reg-form", () => openKey($("reg-root").value, $("reg-key").value.trim().replace(/^\\+|\\+$/g, "")));
  $("reg-up").addEventListener("click", () => {
    const at = registry.key.lastIndexOf("\\");
    openKey(registry.root, at < 0 ? "" : registry.key.slice(0, at));
  });
  onSubmit("reg-set-form", async () => {
    const answer = await run(["reg", "set", registry.root, registry.key, $("reg-name").value, $("reg-type").value,
      $("reg-value").value]);
    if (answer.ok) openKey(registry.root, registry.key);
  });
  $("reg-delete-key").addEventListener("click", async () => {
    if (!registry.key || !confirm("Delete " + registry.root + "\\" + registry.key + " and everything under it?")) return;
    const answer = await run(["reg", "delete", registry.root, registry.key]);
    if (answer.ok) $("reg-up").click();
  });
  onTabShown("registry", () => {
    offerKeys();
    openKey(registry.root, registry.key);
  });
}
