// The tabs beside the phone, and panels that refresh themselves while the screen changes.

import { $ } from "./phone.js?token=__TRAVONA_TOKEN__";

const FOLLOW_DELAY_MS = 250;

const shown = {};
const screenListeners = [];
let current = "controls";

export function onTabShown(name, refresh) {
  shown[name] = refresh;
}

export function currentTab() {
  return current;
}

export function selectTab(name) {
  current = name;
  document.querySelectorAll("[data-tab]").forEach((tab) => {
    tab.setAttribute("aria-selected", String(tab.dataset.tab === name));
  });
  document.querySelectorAll(".panel").forEach((panel) => {
    panel.hidden = panel.id !== "panel-" + name;
  });
  if (shown[name]) shown[name]();
}

export function setUpTabs() {
  document.querySelectorAll("[data-tab]").forEach((tab) => {
    tab.addEventListener("click", () => selectTab(tab.dataset.tab));
  });
}

// Called by the screen after each new picture.
export function screenChanged() {
  screenListeners.forEach((listener) => listener());
}

// A panel that follows the screen refreshes shortly after each change while it is in view.
export function follow(tab, checkbox, refresh) {
  let timer = null;
  screenListeners.push(() => {
    if (current !== tab || !$(checkbox).checked || timer) return;
    timer = setTimeout(() => {
      timer = null;
      refresh();
    }, FOLLOW_DELAY_MS);
  });
}
