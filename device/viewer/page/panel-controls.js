// The Controls panel: the phone's extended controls, each one console command, and the status of
// every condition after each of them.

import { $, run, cell, onSubmit } from "./phone.js?token=__TRAVONA_TOKEN__";
import { onTabShown } from "./tabs.js?token=__TRAVONA_TOKEN__";

export async function refreshStatus() {
  const answer = await run(["status"], { quiet: true });
  if (!answer.ok) return;
  const body = $("status-table").tBodies[0];
  body.replaceChildren();
  const values = {};
  for (const line of answer.text.split("\n")) {
    const at = line.indexOf(" ");
    if (at <= 0) continue;
    const name = line.slice(0, at);
    const value = line.slice(at + 1);
    values[name] = value;
    const row = body.insertRow();
    cell(row, name);
    cell(row, value);
  }
  setRange("battery", values.battery, (v) => v + " %");
  for (const name of ["sms", "email", "missed"]) {
    const input = $("count-" + name);
    if (values[name] !== undefined && document.activeElement !== input) input.value = values[name];
  }
  setRange("signal", values.signal, (v) => v);
  markCurrent("network", values.network);
  markCurrent("radio", values.radio);
  markCurrent("bluetooth", values.bluetooth);
  markCurrent("charger", values.ac);
}

function setRange(id, value, format) {
  if (value === undefined || document.activeElement === $(id)) return;
  $(id).value = value;
  $(id + "-value").textContent = format(value);
}

function markCurrent(group, value) {
  document.querySelectorAll("#" + group + " [data-value]").forEach((b) => {
    b.classList.toggle("current", b.dataset.value === value);
  });
}

async function command(args) {
  const answer = await run(args);
  refreshStatus();
  return answer;
}

function range(id, word, format) {
  const input = $(id);
  input.addEventListener("input", () => {
    $(id + "-value").textContent = format(input.value);
  });
  input.addEventListener("change", () => command([word, input.value]));
}

// datetime-local leaves out the seconds when they are zero; the console wants them.
function isoSeconds(value) {
  return value.length === 16 ? value + ":00" : value;
}

// The programs a user could open: the Start menu's shortcuts and the device's programs.
async function refreshPrograms() {
  const answer = await run(["programs"], { quiet: true });
  if (!answer.ok) return;
  const select = $("program");
  const chosen = select.value;
  select.replaceChildren();
  let group = null;
  for (const path of answer.text.split("\n").filter((line) => line)) {
    const label = path.toLowerCase().endsWith(".lnk") ? "Start menu" : "Programs";
    if (!group || group.label !== label) {
      group = document.createElement("optgroup");
      group.label = label;
      select.appendChild(group);
    }
    const option = document.createElement("option");
    option.value = path;
    option.textContent = path.slice(path.lastIndexOf("\\") + 1).replace(/\.(lnk|exe)$/i, "");
    option.title = path;
    group.appendChild(option);
  }
  if (chosen) select.value = chosen;
}

export function setUpControls() {
  document.querySelectorAll("[data-command]").forEach((b) => {
    b.addEventListener("click", () => command(b.dataset.command.split(" ")));
  });
  range("battery", "battery", (v) => v + " %");
  range("signal", "signal", (v) => v);
  onSubmit("power-form", () => command(["power", $("power-flags").value.trim(), $("power-state").value.trim()]));
  onSubmit("counts-form", async () => {
    await run(["sms", $("count-sms").value || "0"]);
    await run(["email", $("count-email").value || "0"]);
    await command(["missed", $("count-missed").value || "0"]);
  });
  onSubmit("sms-form", () => command(["sms", "from", $("sms-number").value.trim(), $("sms-text").value]));
  onSubmit("call-form", () => {
    const name = $("call-name").value.trim();
    command(["call", $("call-number").value.trim(), ...(name ? [name] : [])]);
  });
  onSubmit("clock-form", () => {
    if ($("clock-time").value) command(["clock", isoSeconds($("clock-time").value)]);
  });
  onSubmit("appointment-form", () =>
    command(["appointment", isoSeconds($("appointment-time").value), $("appointment-subject").value]));
  onSubmit("weather-form", () =>
    command(["weather", $("weather-icon").value || "0", $("weather-min").value || "0", $("weather-max").value || "0"]));
  onSubmit("program-form", () => {
    if ($("program").value) command(["start", $("program").value]);
  });
  $("programs-refresh").addEventListener("click", refreshPrograms);
  $("status-refresh").addEventListener("click", refreshStatus);
  onTabShown("controls", () => {
    refreshStatus();
    refreshPrograms();
  });

  const now = new Date();
  now.setMinutes(now.getMinutes() - now.getTimezoneOffset());
  $("clock-time").value = now.toISOString().slice(0, 19);
  $("appointment-time").value = new Date(now.getTime() + 3600 * 1000).toISOString().slice(0, 16) + ":00";
}

export function startControls() {
  refreshStatus();
  refreshPrograms();
}
